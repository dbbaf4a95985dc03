#pragma once
// The burn tool's command line: "-bs25dfu -pid:0x2104 -vid:0x413d -usage:0x01 -usagepage:0xffb1
// -bin:<path>".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace burntool {

struct Arguments {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    std::string image;  // the file to write
};

// The arguments, or nothing with the reason in `error`.
std::optional<Arguments> ParseArguments(const std::vector<std::string>& args, std::string& error);

} // namespace burntool
