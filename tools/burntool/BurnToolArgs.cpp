#include "BurnToolArgs.h"

#include <cstdlib>

namespace burntool {
namespace {

// "0x" and one to four hexadecimal digits.
bool ReadHex16(const std::string& text, uint16_t& value) {
    if (text.size() < 3 || text.size() > 6 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
    unsigned long parsed = 0;
    for (size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return false;
        parsed = parsed * 16 + unsigned(digit);
    }
    value = uint16_t(parsed);
    return true;
}

} // namespace

std::optional<Arguments> ParseArguments(const std::vector<std::string>& args, std::string& error) {
    const auto fail = [&error](std::string text) -> std::optional<Arguments> {
        error = std::move(text);
        return std::nullopt;
    };
    Arguments parsed;
    bool mode = false, vid = false, pid = false, usage = false, usagePage = false;
    for (const std::string& arg : args) {
        const auto value = [&](const char* option) -> std::optional<std::string> {
            const std::string prefix = option;
            if (arg.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
            return arg.substr(prefix.size());
        };
        if (arg == "-bs25dfu") {
            mode = true;
        } else if (auto v = value("-vid:")) {
            vid = ReadHex16(*v, parsed.vendorId);
            if (!vid) return fail("bad vendor id " + *v);
        } else if (auto p = value("-pid:")) {
            pid = ReadHex16(*p, parsed.productId);
            if (!pid) return fail("bad product id " + *p);
        } else if (auto up = value("-usagepage:")) {
            usagePage = ReadHex16(*up, parsed.usagePage);
            if (!usagePage) return fail("bad usage page " + *up);
        } else if (auto u = value("-usage:")) {
            usage = ReadHex16(*u, parsed.usage);
            if (!usage) return fail("bad usage " + *u);
        } else if (auto b = value("-bin:")) {
            parsed.image = *b;
        } else {
            return fail("unknown argument " + arg);
        }
    }
    if (!mode) return fail("no transfer mode (-bs25dfu)");
    if (!vid || !pid || !usage || !usagePage) return fail("device not named (-vid, -pid, -usage, -usagepage)");
    if (parsed.image.empty()) return fail("no image (-bin:)");
    return parsed;
}

} // namespace burntool
