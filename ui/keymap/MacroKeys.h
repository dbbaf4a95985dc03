#pragma once
// The keys of a macro step as the controller reports and the layouts write them; the codes and the
// rule a step's combination follows are those of the macro records.
#include <cstdint>
#include <vector>

#include "profile/MacroRecords.h"
// The macro key codes a controller key report holds: its buttons from bit 0 up, then the one stick
// direction the stick byte names (nothing when both sticks are pushed or the value names no direction).
std::vector<int> MacroKeysOfPadReport(uint32_t mask, uint8_t sticks);
// The comma list of a layout ("22,,23" gives 22, 0, 23; a trailing comma adds nothing).
std::vector<int> ParseMacroKeyList(const wchar_t* value);
