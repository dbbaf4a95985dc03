#include "hid_collections.h"

namespace platform::setupapi {
namespace {

// Item types and tags of the short items the walk needs (HID 1.11, 6.2.2).
enum : uint8_t { kMain = 0, kGlobal = 1, kLocal = 2 };
enum : uint8_t { kCollection = 0xA, kEndCollection = 0xC };
enum : uint8_t { kUsagePage = 0x0, kPush = 0xA, kPop = 0xB };
enum : uint8_t { kUsage = 0x0 };
constexpr uint32_t kApplication = 0x01;
constexpr uint8_t kLongItem = 0xFE;

} // namespace

std::vector<HidCollection> TopLevelCollections(const std::vector<uint8_t>& d) {
    std::vector<HidCollection> found;
    std::vector<uint32_t> pageStack;
    uint32_t page = 0;
    bool haveUsage = false;
    uint32_t usage = 0;
    uint8_t usageSize = 0;
    int depth = 0;

    for (size_t at = 0; at < d.size();) {
        const uint8_t prefix = d[at];
        if (prefix == kLongItem) {
            if (at + 1 >= d.size()) break;
            at += 3 + d[at + 1];
            continue;
        }
        const uint8_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (at + 1 + size > d.size()) break;
        uint32_t data = 0;
        for (uint8_t i = 0; i < size; ++i)
            data |= uint32_t(d[at + 1 + i]) << (8 * i);
        const uint8_t type = (prefix >> 2) & 3, tag = prefix >> 4;
        at += 1 + size;

        if (type == kGlobal) {
            if (tag == kUsagePage) page = data;
            if (tag == kPush) pageStack.push_back(page);
            if (tag == kPop && !pageStack.empty()) {
                page = pageStack.back();
                pageStack.pop_back();
            }
        } else if (type == kLocal) {
            // The collection's usage is the first one given; a 4-byte usage carries its own page.
            if (tag == kUsage && !haveUsage) {
                haveUsage = true;
                usage = data;
                usageSize = size;
            }
        } else if (type == kMain) {
            if (tag == kCollection) {
                if (depth == 0 && data == kApplication) {
                    uint16_t collectionPage = usageSize == 4 ? uint16_t(usage >> 16) : uint16_t(page);
                    found.push_back({collectionPage, uint16_t(usage & 0xFFFF)});
                }
                ++depth;
            } else if (tag == kEndCollection && depth > 0) {
                --depth;
            }
            // Local items apply to the next main item only.
            haveUsage = false;
            usage = 0;
            usageSize = 0;
        }
    }
    return found;
}

} // namespace platform::setupapi
