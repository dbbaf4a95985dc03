// Writers and readers of the two 240-byte image forms (protocols 0x34 and 0x35).
#include <array>
#include <type_traits>

#include "Log.h"
#include "profile/PadSetRules.h"
#include "profile/ProfileAdaptor.h"

namespace {

using namespace padset;

template <class Image>
constexpr bool kIsV35 = std::is_same_v<std::remove_const_t<Image>, gamepad_set_240_v35_t>;

// The curve bytes of one stick (of a const image or not): point A x, y, point B x, y.
template <class Image> auto CurvePoints(Image& image, int nStick) {
    using Pointer = decltype(&image.stickLeftCurveSpeedORpt1x);
    if (nStick == 0)
        return std::array<Pointer, 4>{&image.stickLeftCurveSpeedORpt1x, &image.stickLeftCurveSmootORpt1y,
                                      &image.stickLeftCurveCurveORpt2x, &image.stickLeftCurveRes0ORpt2y};
    return std::array<Pointer, 4>{&image.stickRightCurveSpeedORpt1x, &image.stickRightCurveSmootORpt1y,
                                  &image.stickRightCurveCurveORpt2x, &image.stickRightCurveRes0ORpt2y};
}

template <class Image> auto& StickDeadzone(Image& image, int nStick) {
    return nStick == 0 ? image.stickLeftDZCenter : image.stickRightDZCenter;
}

// sensorDir by the motion mode: mode 1 keeps the axes in bits 1 and 2; modes 2 and 3 keep the simulated
// axis in bit 0 and the axes in bits 3 and 4.
void WriteSensorDir(const stMotion& m, uint8_t& sensorDir) {
    if (m.nSensorMode == 1) {
        SetBit(sensorDir, 1, m.bAxisReversal_x);
        SetBit(sensorDir, 2, m.bAxisReversal_y);
    } else if (m.nSensorMode == 2 || m.nSensorMode == 3) {
        SetBit(sensorDir, 0, m.nAxialSimulation);
        SetBit(sensorDir, 3, m.bAxisReversal_x);
        SetBit(sensorDir, 4, m.bAxisReversal_y);
    }
}

template <class Image> void Write240(const stProfile& profile, Image& image, const Image& current) {
    const stMotion& m = profile.motion;

    image.sensorRightCurve0YDivx = uint8_t(m.nHVRatio);
    image.sensorRightCurve0SpeedORpt1x = int8_t(m.nSensitivity);
    image.sensorRightCurve0CurveORpt2x = int8_t(m.nResponse);
    image.sensorMin = uint8_t(m.nDeadzone);
    image.sensorMode = uint8_t(m.nSensorMode);
    WriteSensorDir(m, image.sensorDir);
    StoreU32(image.sensorRightKeyBit, m.nSensorMode == 3 ? MotionKeyMaskOf(m.vecTriggerKeys) : 0);

    // Vibration: the Tolk takes its grade from the profile, the other models keep the controller's own.
    if (IsSeriesModel({VEXO_TOLK}))
        image.motorSpeedIdx = uint8_t((m.nShockGrade & 0x0F) * 0x11);
    else if (IsSeriesModel(
                 {VEXO_AMBRIEL2_PRO, VEXO_FENK, VEXO_AMBRIEL2_SE, VEXO_PRILL, VEXO_FENK_HALL, VEXO_VANDREL}))
        image.motorSpeedIdx = current.motorSpeedIdx;
    if constexpr (kIsV35<Image>) {
        LogPrintfA("pad_set->pa.motor_speed_idx(%d - 0x%08X), profile->motion.nShockGrade(%d)",
                   image.motorSpeedIdx, image.motorSpeedIdx, m.nShockGrade);
        for (uint8_t& b : image.motorMin)
            b = uint8_t(m.nMotorMin);
        for (uint8_t& b : image.motorMax)
            b = uint8_t(m.nMotorMax);
    }

    for (int nStick = 0; nStick < 2; ++nStick) {
        const stJoystick& stick = profile.joystick[nStick];
        StickDeadzone(image, nStick) = uint8_t(stick.nDeadzone);
        int t = stick.nCurveType;
        if (t >= 0 && t < 4) { // a preset index outside 0 to 3 names no points: the bytes stay
            auto points = CurvePoints(image, nStick);
            *points[0] = int8_t(stick.ptCurveA[t].x);
            *points[1] = int8_t(stick.ptCurveA[t].y);
            *points[2] = int8_t(stick.ptCurveB[t].x);
            *points[3] = int8_t(stick.ptCurveB[t].y);
        }
        WriteStickBits(stick, nStick, image);
        if (!kIsV35<Image> && nStick == 0)
            LogPrintfA("pad_set->pa.joystick_circle_limit(%d)", image.joystickCircleLimit);
        WriteStickAxes(stick, nStick, image);
    }

    WriteTriggers(profile, image);
    WriteKeyMaps(profile, image.mapKeys, image.turboKey);
}

template <class Image> void Read240(const Image& image, stProfile& profile) {
    stMotion& m = profile.motion;

    m.nHVRatio = image.sensorRightCurve0YDivx;
    m.nSensitivity = uint8_t(image.sensorRightCurve0SpeedORpt1x);
    m.nResponse = uint8_t(image.sensorRightCurve0CurveORpt2x);
    m.nDeadzone = image.sensorMin;
    m.nSensorMode = image.sensorMode;
    if constexpr (kIsV35<Image>) m.nAxialSimulation = BitOf(image.sensorDir, 0);
    if (m.nSensorMode == 1) {
        m.bAxisReversal_x = BitOf(image.sensorDir, 1);
        m.bAxisReversal_y = BitOf(image.sensorDir, 2);
    } else if (m.nSensorMode == 2 || m.nSensorMode == 3) {
        if constexpr (!kIsV35<Image>) m.nAxialSimulation = BitOf(image.sensorDir, 0);
        m.bAxisReversal_x = BitOf(image.sensorDir, 3);
        m.bAxisReversal_y = BitOf(image.sensorDir, 4);
    }
    if (m.nSensorMode == 3) m.vecTriggerKeys = MotionKeysOf(LoadU32(image.sensorRightKeyBit));

    m.nShockGrade = image.motorSpeedIdx & 0x0F;
    if constexpr (kIsV35<Image>) {
        LogPrintfA("profile->motion.nShockGrade(%d), pad_set->pa.motor_speed_idx(%d - 0x%08X)", m.nShockGrade,
                   image.motorSpeedIdx, image.motorSpeedIdx);
        m.nMotorMin = image.motorMin[0];
        m.nMotorMax = image.motorMax[0];
    }

    for (int nStick = 0; nStick < 2; ++nStick) {
        stJoystick& stick = profile.joystick[nStick];
        stick.nDeadzone = StickDeadzone(image, nStick);
        auto points = CurvePoints(image, nStick);
        int t = CProfileAdaptor::GetJoystickCurveType(*points[0], *points[1], *points[2], *points[3]);
        stick.nCurveType = t;
        stick.ptCurveA[t] = {*points[0], *points[1]};
        stick.ptCurveB[t] = {*points[2], *points[3]};
        if (!kIsV35<Image> && nStick == 0)
            LogPrintfA("pad_set->pa.joystick_circle_limit(%d)", image.joystickCircleLimit);
        ReadStickBits(image, nStick, stick);
    }

    ReadTriggers(image, profile);
    ReadKeyMaps(image.mapKeys, image.turboKey, profile, kIsV35<Image>);
}

} // namespace

void CProfileAdaptor::Implant2PadSet_v34(const stProfile& profile, gamepad_set_240_v34_t& image) const {
    CScopeLog trace("CProfileAdaptor::Implant2PadSet_v34");
    Write240(profile, image, m_pad_set_v34);
}

void CProfileAdaptor::Implant2PadSet_v35(const stProfile& profile, gamepad_set_240_v35_t& image) const {
    CScopeLog trace("CProfileAdaptor::Implant2PadSet_v35");
    Write240(profile, image, m_pad_set_v35);
}

void CProfileAdaptor::ExtractFromPadSet_240_v34(const gamepad_set_240_v34_t& image, stProfile& profile) {
    CScopeLog trace("CProfileAdaptor::ExtractFromPadSet_240_v34");
    Read240(image, profile);
}

void CProfileAdaptor::ExtractFromPadSet_240_v35(const gamepad_set_240_v35_t& image, stProfile& profile) {
    CScopeLog trace("CProfileAdaptor::ExtractFromPadSet_240_v35");
    Read240(image, profile);
}
