#pragma once
// Top-level application collections of a HID report descriptor.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::setupapi {

struct HidCollection {
    uint16_t usagePage;
    uint16_t usage;
    bool operator==(const HidCollection&) const = default;
};

// In descriptor order. Reading stops at a malformed item, keeping the collections complete so far.
std::vector<HidCollection> TopLevelCollections(const std::vector<uint8_t>& descriptor);

} // namespace platform::setupapi
