#pragma once
// The application's macro and the macro records of the web-service requests and lists that the macro
// conversions read and fill. Narrow texts are in the ANSI code page unless a field says otherwise.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace DuiLib {
class CControlUI;
}

// Macro key codes 0 to 31: 0-7 the left stick's directions clockwise from up, 8-15 the right stick's,
// 16 Menu, 17 View, 18-21 D-pad left, up, down, right, 22 A, 23 B, 24 X, 25 Y, 26 LB, 27 LT, 28 RB,
// 29 RT, 30 L3, 31 R3.
constexpr int kMacroStepKeyCount = 8;
constexpr int kMacroKeyCodeCount = 32;
// Trigger keys 0 to 3 (M1 to M4); the controller names them by the bits 23 to 26 of its key mask.
constexpr int kMacroTriggerKeyCount = 4;
constexpr int kMacroTriggerKeyFirstBit = 23;
// The most macros the classic list keeps.
constexpr int kMaxStoredMacros = 15;

// Whether `code` may join a step's keys: at most eight codes, no code twice, one direction per stick,
// and never two opposite D-pad directions.
bool CanAddMacroKey(const std::vector<int>& keys, int code);
constexpr int kMacroNameLength = 128; // wide characters with the terminating zero

// One step: up to eight macro key codes held for nDuration ms, then a pause of nInterval ms.
struct stMacroStep {
    uint8_t nKeyCount = 0; // valid codes in keys, at most 8
    uint8_t keys[kMacroStepKeyCount] = {};
    int nDuration = 200;
    int nInterval = 100;
    bool operator==(const stMacroStep&) const = default;
};

struct stMacroProfile {
    int64_t nId = -1; // id on the web service; -1 when not stored
    wchar_t sName[kMacroNameLength] = {};
    DuiLib::CControlUI* pElement = nullptr; // the macro list row that shows it
    int nTriggerKey = 0;                    // 0 to 3 for M1 to M4
    int nTriggerMode = 1;                   // 0 tap, 1 hold, 2 tap with loop, 3 hold with loop
    int nRepeatTime = 100;                  // loop time, ms
    std::list<stMacroStep> lstSteps{stMacroStep()};

    // The defaults with one new step; a name longer than 127 characters is cut.
    explicit stMacroProfile(const wchar_t* lpstrName = nullptr);
    // Every field back to its default, with one new step.
    void Reset();
    // Name, id, row, trigger, mode, repeat time and steps all equal.
    bool operator==(const stMacroProfile& other) const;
    // The steps alone are equal.
    bool SameSteps(const stMacroProfile& other) const { return this == &other || lstSteps == other.lstSteps; }
};

// One row of the classic macro list: the working copy the editor changes and the copy last loaded
// from or saved to the web service; they differ while the row has unsaved changes.
struct stMacroCombination {
    DuiLib::CControlUI* pElement = nullptr;
    stMacroProfile macro;
    stMacroProfile shadow;
    explicit stMacroCombination(const wchar_t* lpstrName = nullptr) : macro(lpstrName), shadow(lpstrName) {}
};

// The bytes that start a recording on the controller and head its macro definition.
#pragma pack(push, 1)
struct stMacroTriggerParam {
    uint8_t lead = 0;
    uint8_t triggerKey = 0;    // 0 to 3
    uint8_t triggerBit = 24;   // the key's bit in the controller's key mask, 23 to 26
    uint8_t modeBits = 0;      // bit 0 tap, bit 1 loop
    uint16_t cycle = 10;       // repeat cycle in units of 8 ms
};
#pragma pack(pop)
static_assert(sizeof(stMacroTriggerParam) == 6);

// The repeat cycle of a repeat time in ms: at most 32760 ms, in units of 8 ms.
constexpr uint16_t MacroRepeatCycle(int repeatTimeMs) {
    return uint16_t((repeatTimeMs > 32760 ? 32760 : repeatTimeMs < 0 ? 0 : repeatTimeMs) / 8);
}

// The language id of a trigger mode's text on a list row (0 for modes outside 0 to 3); the looping
// modes' texts take the repeat time in ms.
const wchar_t* MacroModeTextId(int triggerMode);

// One stored macro of the web service's macro list.
struct stMacroInfo {
    int64_t id = 0; // ids are 64-bit wherever they are stored
    int inUse = 0;
    int runKey = 0;
    int isRepeat = 0;
    int repeatTime = 0;
    std::string runKeyName;
    std::string macroName;
    std::string macroJson; // the steps text
    DuiLib::CControlUI* listRow = nullptr;
};

// One stored macro of the classic window's macro list.
struct stMacroData {
    int64_t id = 0;
    int64_t userId = 0;
    int inUse = 0;
    int runKey = 0;
    int isRepeat = 0;
    int repeatTime = 0;
    std::string runKeyName;
    std::string phoneUuid;
    std::string devUuid;
    std::string macroName;
    std::string macroJson; // the steps text
};

// The fields of an add-macro request; texts in UTF-8.
struct stAddMacroData {
    int inUse = 0;
    int runKey = 0;
    int isRepeat = 0;
    int repeatTime = 0;
    std::string runKeyName;
    std::string phoneUuid;
    std::string devUuid;
    std::string macroName;
    std::string macroJson;
};

// The fields of a change-macro request; texts in UTF-8.
struct stChangeMacroData {
    int64_t id = 0;
    int inUse = 0;
    int runKey = 0;
    int isRepeat = 0;
    int repeatTime = 0;
    std::string runKeyName;
    std::string macroName;
    std::string macroJson;
};
