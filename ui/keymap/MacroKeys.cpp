#include "keymap/MacroKeys.h"

#include <cwchar>
#include <string>

#include "keymap/KeyCodes.h"

namespace {

struct stBitCode {
    int bit;
    int code;
};
// Controller key bits in bit order.
constexpr stBitCode kButtonCodes[] = {
    {0, 22},  {1, 23},  {3, 24},  {4, 25},  {6, 26},  {7, 28},  {8, 27},  {9, 29},
    {10, 17}, {11, 16}, {13, 30}, {14, 31}, {16, 19}, {17, 20}, {18, 18}, {19, 21},
};
// Stick byte values (low four bits left stick, high four right; 1 up, 2 down, 4 left, 8 right).
constexpr stBitCode kStickCodes[] = {
    {1, 0},   {9, 1},    {8, 2},   {10, 3},  {2, 4},   {6, 5},   {4, 6},   {5, 7},
    {16, 8},  {144, 9},  {128, 10}, {160, 11}, {32, 12}, {96, 13}, {64, 14}, {80, 15},
};

} // namespace

std::vector<int> MacroKeysOfPadReport(uint32_t mask, uint8_t sticks) {
    std::vector<int> codes;
    for (const stBitCode& button : kButtonCodes)
        if (mask & (1u << button.bit)) codes.push_back(button.code);
    for (const stBitCode& stick : kStickCodes)
        if (sticks == stick.bit) codes.push_back(stick.code);
    return codes;
}

std::vector<int> ParseMacroKeyList(const wchar_t* value) {
    std::vector<std::wstring> parts;
    SplitStringByChar(value ? value : L"", L',', parts);
    std::vector<int> keys;
    for (const std::wstring& part : parts)
        keys.push_back(int(wcstol(part.c_str(), nullptr, 10)));
    return keys;
}
