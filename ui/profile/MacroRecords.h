#pragma once
// The application's macro and the macro records of the web-service requests and lists that the macro
// conversions read and fill. Narrow texts are in the ANSI code page unless a field says otherwise.
#include <cstdint>
#include <list>
#include <string>

namespace DuiLib {
class CControlUI;
}

constexpr int kMacroStepKeyCount = 8;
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
};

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
