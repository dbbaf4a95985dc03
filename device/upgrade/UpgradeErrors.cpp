#include "upgrade/UpgradeErrors.h"

std::wstring UpgradeErrorText(uint32_t code) {
    static const wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring text(8, L'0');
    for (int i = 7; i >= 0; --i, code >>= 4)
        text[size_t(i)] = kDigits[code & 0xF];
    return text;
}

uint32_t UfwUpgradeErrorCode(int32_t result) {
    struct Row {
        int32_t result;
        uint32_t code;
    };
    static constexpr Row kTable[] = {
        {-27, 0x80000015}, {-26, 0x80000014}, {-25, 0x8000000C}, {-24, 0x8000000D}, {-23, 0x8000000B},
        {-22, 0x80000012}, {-21, 0x8000000F}, {-20, 0x8000000E}, {-18, 0x80000009}, {-10, 0x80000013},
        {-9, 0x80000011},  {-6, 0x80000008},  {-5, 0x8000000A},  {-3, 0x80000010},
    };
    for (const Row& row : kTable)
        if (row.result == result) return row.code;
    return UPGRADE_ERR_UFW_OTHER;
}
