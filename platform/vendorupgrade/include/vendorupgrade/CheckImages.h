#pragma once
// The five check images the device library carries (resources "UFWFILE" 1001 to 1005) and the product
// codes each accepts. The identification tries 1005, 1004 and 1002 with the first library and 1003 and
// 1001 with the second, so a device is found in the first pass whose image lists its code: "KQ7R" disks
// of family 1 by 1004, those of family 2 only by 1001.
#include <cstdint>
#include <string>
#include <vector>

namespace vendorupgrade {

struct CheckImageSpec {
    int resourceId;
    uint8_t family;
    std::vector<std::string> accepted;
};

inline const std::vector<CheckImageSpec>& CheckImageSpecs() {
    static const std::vector<CheckImageSpec> specs = {
        {1005, 1, {"NV4R", "NV4D", "FENK", "T217", "OWMK", "EMQ6", "W58", "KQ7L", "WQZ8", "HJ94", "TOLK", "KW35"}},
        {1004, 1, {"KQ7H", "KQ7R", "KQ7I"}},
        {1002, 1, {"JPL5", "YH38", "0.01"}},
        {1003, 2, {"JL5-", "JP5-", "JPD-"}},
        {1001, 2, {"KQ7R"}},
    };
    return specs;
}

} // namespace vendorupgrade
