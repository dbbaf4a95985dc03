#include "profile/MacroRecords.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

#include "Log.h"

stMacroProfile::stMacroProfile(const wchar_t* lpstrName) {
    CScopeLog trace("stMacroProfile::stMacroProfile");
    if (lpstrName) wcsncpy_s(sName, lpstrName, _TRUNCATE);
}

void stMacroProfile::Reset() {
    *this = stMacroProfile();
}

bool stMacroProfile::operator==(const stMacroProfile& other) const {
    return wcscmp(sName, other.sName) == 0 && nId == other.nId && pElement == other.pElement &&
           nTriggerKey == other.nTriggerKey && nTriggerMode == other.nTriggerMode &&
           nRepeatTime == other.nRepeatTime && lstSteps == other.lstSteps;
}

const wchar_t* MacroModeTextId(int triggerMode) {
    static const wchar_t* const ids[] = {L"macro_mode_tap_once_text", L"macro_mode_hold_once_text",
                                         L"macro_mode_tap_loop_text", L"macro_mode_hold_loop_text"};
    return ids[triggerMode >= 0 && triggerMode < 4 ? triggerMode : 0];
}

namespace {

constexpr int kDpadLeft = 18, kDpadUp = 19, kDpadDown = 20, kDpadRight = 21;

int StickOf(int code) {
    if (code >= 0 && code <= 7) return 0;
    if (code >= 8 && code <= 15) return 1;
    return -1;
}

int OppositeOf(int code) {
    switch (code) {
    case kDpadLeft:
        return kDpadRight;
    case kDpadRight:
        return kDpadLeft;
    case kDpadUp:
        return kDpadDown;
    case kDpadDown:
        return kDpadUp;
    default:
        return -1;
    }
}

} // namespace

bool CanAddMacroKey(const std::vector<int>& keys, int code) {
    if (int(keys.size()) >= kMacroStepKeyCount) return false;
    if (std::find(keys.begin(), keys.end(), code) != keys.end()) return false;
    const int stick = StickOf(code);
    if (stick >= 0 && std::any_of(keys.begin(), keys.end(), [&](int k) { return StickOf(k) == stick; }))
        return false;
    const int opposite = OppositeOf(code);
    return opposite < 0 || std::find(keys.begin(), keys.end(), opposite) == keys.end();
}
