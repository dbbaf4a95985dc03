#include "profile/Profile.h"

#include "Log.h"
#include "core/Global.h"

void stKeyMap::Clear() {
    nKey = -1;
    nMapType = 0;
    bTurbo = 0;
    vecKeys.assign(1, -1);
}

void stJoystickCurve::Reset() {
    stDirectionalTrigger kept[4];
    for (int d = 0; d < 4; ++d)
        kept[d] = directional[d];
    *this = stJoystickCurve();
    for (int d = 0; d < 4; ++d)
        directional[d] = kept[d];
}

void stJoystick::Reset() {
    stJoystickCurve slots[3];
    for (int i = 0; i < 3; ++i)
        slots[i] = curve[i];
    *this = stJoystick();
    for (int i = 0; i < 3; ++i) {
        curve[i] = slots[i];
        curve[i].Reset();
    }
}

void stTrigger::Reset() {
    *this = stTrigger();
}

void stMotion::Reset() {
    *this = stMotion();
}

bool stMotion::operator==(const stMotion& other) const {
    const stGlobalParam& param = *CGlobal::GetInstance()->GetGlobalParam();
    bool bGradeCounts = param.nDeviceType == DT_VORBO_SERIES && param.nDeviceSubType == VEXO_TOLK &&
                        param.nProtocolCode != KVZR_VERSION_36;
    return nSensitivity == other.nSensitivity && nHVRatio == other.nHVRatio && nResponse == other.nResponse &&
           nDeadzone == other.nDeadzone && nSensorMode == other.nSensorMode &&
           nAxialSimulation == other.nAxialSimulation && vecTriggerKeys == other.vecTriggerKeys &&
           bAxisReversal_x == other.bAxisReversal_x && bAxisReversal_y == other.bAxisReversal_y &&
           (!bGradeCounts || nShockGrade == other.nShockGrade) && nMotorMin == other.nMotorMin &&
           nMotorMax == other.nMotorMax && nMotorMinLeft == other.nMotorMinLeft &&
           nMotorMaxLeft == other.nMotorMaxLeft && nMotorMinRight == other.nMotorMinRight &&
           nMotorMaxRight == other.nMotorMaxRight && enumSensorModeThis == other.enumSensorModeThis &&
           enumResponseMode == other.enumResponseMode;
}

stProfile::stProfile(const wchar_t* lpstrName) {
    CScopeLog trace("stProfile::stProfile");
    Clear();
    if (lpstrName) wcsncpy_s(sName, lpstrName, _TRUNCATE);
}

stProfile& stProfile::operator=(const stProfile& other) {
    CScopeLog trace("stProfile::operator =");
    if (this == &other) return *this;
    wcsncpy_s(sName, other.sName, kProfileNameLength - 1); // never reads past the other buffer
    nId = other.nId;
    motion = other.motion;
    for (int i = 0; i < 2; ++i)
        joystick[i] = other.joystick[i];
    for (int i = 0; i < 2; ++i)
        trigger[i] = other.trigger[i];
    for (int i = 0; i < kProfileKeyMapCount; ++i)
        keymap[i] = other.keymap[i];
    return *this;
}

void stProfile::Clear() {
    CScopeLog trace("stProfile::Clear");
    nId = -1;
    sName[0] = L'\0';
    motion.Reset();
    for (stJoystick& stick : joystick)
        stick.Reset();
    for (stTrigger& t : trigger)
        t.Reset();
    for (int i = 0; i < kProfileKeyMapCount; ++i) {
        keymap[i].Clear();
        keymap[i].nKey = i;
        keymap[i].vecKeys.assign(1, i);
    }
}

bool stProfile::operator==(const stProfile& other) const {
    CScopeLog trace("stProfile::operator ==");
    if (!(motion == other.motion)) return false;
    for (int i = 0; i < 2; ++i)
        if (!(joystick[i] == other.joystick[i])) return false;
    for (int i = 0; i < 2; ++i)
        if (!(trigger[i] == other.trigger[i])) return false;
    for (int i = 0; i < kProfileKeyMapCount; ++i)
        if (!(keymap[i] == other.keymap[i])) return false;
    return true;
}

bool stProfile::operator!=(const stProfile& other) const {
    CScopeLog trace("stProfile::operator !=");
    return !(*this == other);
}

stConfigCombination::stConfigCombination(const wchar_t* lpstrName) : profile(lpstrName), shadow(lpstrName) {
    CScopeLog trace("stConfigCombination::stConfigCombination");
    LogPrintfW(L"lpstrName(%s)", lpstrName ? lpstrName : L"");
}
