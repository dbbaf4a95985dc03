// Macro definitions from macros: the header, then a key frame per step and a pause frame per step that
// pauses, up to the frame limit of the controller's macro area.
#include <algorithm>

#include "Log.h"
#include "core/Global.h"
#include "profile/ProfileAdaptor.h"

namespace {

constexpr int kMaxRepeatTime = 32760; // ms; 4095 units of 8 ms

// (8 ms units AND 0x0FFF) x 16, little-endian. A negative time lasts nothing.
void StoreFrameTime(uint8_t (&time)[2], int nMilliseconds) {
    int units = nMilliseconds > 0 ? nMilliseconds / 8 : 0;
    uint16_t value = uint16_t((units & 0x0FFF) << 4);
    time[0] = uint8_t(value);
    time[1] = uint8_t(value >> 8);
}

uint8_t ModeBits(int nTriggerMode) {
    switch (nTriggerMode) {
    case 0:
        return kMacroModeTap;
    case 2:
        return kMacroModeTap | kMacroModeLoop;
    case 3:
        return kMacroModeLoop;
    default:
        return 0;
    }
}

void FillHead(stMacroProfile& macro, gamepad_def_head_t& head) {
    head.lead = 0;
    head.triggerKey = uint8_t(macro.nTriggerKey);
    int nBit =
        CProfileAdaptor::GetHWkeyShiftBit(CProfileAdaptor::Transform2HWkey_triggerKey(macro.nTriggerKey));
    head.triggerKeyBit = nBit < 0 ? 0xFF : uint8_t(nBit);
    head.modeBits = ModeBits(macro.nTriggerMode);
    if (macro.nRepeatTime > kMaxRepeatTime) macro.nRepeatTime = kMaxRepeatTime;
    StoreU16(head.loopTime, uint16_t(std::max(macro.nRepeatTime, 0) / 8));
}

int KeyCountOf(const stMacroStep& step) {
    return std::min<int>(step.nKeyCount, kMacroStepKeyCount);
}

// Appends the step's frames while there is room: the key frame, then the pause frame.
template <class Frame, class FillKeys>
void AppendSteps(const stMacroProfile& macro, std::vector<Frame>& frames, FillKeys fillKeys) {
    int nLimit = CProfileAdaptor::GetMacroFrameLimit();
    int nCount = 0;
    for (const stMacroStep& step : macro.lstSteps) {
        if (nCount >= nLimit) break;
        Frame key{};
        StoreFrameTime(key.time, step.nDuration);
        fillKeys(step, key);
        frames.push_back(key);
        ++nCount;
        if (nCount < nLimit && step.nInterval > 0) {
            Frame pause{};
            StoreFrameTime(pause.time, step.nInterval);
            frames.push_back(pause);
            ++nCount;
        }
    }
}

} // namespace

int CProfileAdaptor::GetMacroFrameLimit() {
    int idef_len = 0;
    CGlobal::GetInstance()->GetProfileSize(nullptr, nullptr, &idef_len);
    return idef_len / 10 - 1;
}

int CProfileAdaptor::GetMacroFrameCount(const stMacroProfile* macro) {
    CScopeLog trace("CProfileAdaptor::GetMacroFrameCount");
    if (!macro) return -1;
    int nCount = 0;
    for (const stMacroStep& step : macro->lstSteps)
        nCount += step.nInterval > 0 ? 2 : 1;
    return nCount;
}

void CProfileAdaptor::Implant2PadDef(stMacroProfile& macro, gamepad_def_t& def) {
    CScopeLog trace("CProfileAdaptor::Implant2PadDef");
    FillHead(macro, def.head);
    AppendSteps(macro, def.frames_220, [](const stMacroStep& step, gamepad_def_frame_220_t& frame) {
        uint32_t dwKeyWord = 0;
        for (int k = 0; k < KeyCountOf(step); ++k)
            dwKeyWord |= Transform2HWkey_macroKey(step.keys[k]);
        StoreU32(frame.keyWord, dwKeyWord);
    });
}

void CProfileAdaptor::Implant2PadDef_v35(stMacroProfile& macro, gamepad_def_t& def) {
    CScopeLog trace("CProfileAdaptor::Implant2PadDef_v35");
    FillHead(macro, def.head);
    AppendSteps(macro, def.frames_v35, [](const stMacroStep& step, gamepad_def_frame_v35_t& frame) {
        uint32_t dwKeyWord = 0;
        for (int k = 0; k < KeyCountOf(step); ++k) {
            int code = step.keys[k];
            if (code < 16)
                Transform2JoystickAnalog_macroKey(frame, code); // a later direction of a stick wins
            else
                dwKeyWord |= Transform2HWkey_macroKey(code);
        }
        StoreU32(frame.keyWord, dwKeyWord);
    });
}
