#pragma once
// The keys of a macro step: macro key codes 0 to 31 (0-7 the left stick's directions clockwise from up,
// 8-15 the right stick's, 16 Menu, 17 View, 18-21 D-pad left, up, down, right, 22 A, 23 B, 24 X, 25 Y,
// 26 LB, 27 LT, 28 RB, 29 RT, 30 L3, 31 R3) and the rule a step's combination follows.
#include <cstdint>
#include <vector>

namespace macrokeys {
constexpr int kMaxStepKeys = 8;
constexpr int kCodeCount = 32;
} // namespace macrokeys

// Whether `code` may join the step: at most eight codes, no code twice, one direction per stick, and
// never two opposite D-pad directions.
bool CanAddMacroKey(const std::vector<int>& keys, int code);
// The macro key codes a controller key report holds: its buttons from bit 0 up, then the one stick
// direction the stick byte names (nothing when both sticks are pushed or the value names no direction).
std::vector<int> MacroKeysOfPadReport(uint32_t mask, uint8_t sticks);
// The comma list of a layout ("22,,23" gives 22, 0, 23; a trailing comma adds nothing).
std::vector<int> ParseMacroKeyList(const wchar_t* value);
