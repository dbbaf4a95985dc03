// Writers and readers of the 280-byte (protocol 0x36) and 484-byte (0x37) image forms: three curve slots
// per stick, a two-nibble motion mode and vibration bounds per grip; the 484-byte form adds per slot a
// stabilization, two auxiliary values, a centre offset and four directional triggers.
#include <type_traits>

#include "Log.h"
#include "profile/PadSetRules.h"
#include "profile/ProfileAdaptor.h"

namespace {

using namespace padset;

template <class Image>
constexpr bool kIsV37 = std::is_same_v<std::remove_const_t<Image>, gamepad_set_484_v37_t>;

template <class Block> void WriteCurveBlock(const stJoystickCurve& c, Block& block) {
    block.nSlotState = c.nSlotState;
    block.nSwitchKey = c.nSwitchKey;
    for (int k = 0; k < 4; ++k) {
        block.ptCurve[2 * k] = int8_t(c.ptCurve[k].x);
        block.ptCurve[2 * k + 1] = int8_t(c.ptCurve[k].y);
    }
    if constexpr (std::is_same_v<Block, gamepad_curve_v37_t>) {
        block.nStabilization = c.nStabilization;
        StoreS16(block.ptAuxX, c.ptAux.x);
        StoreS16(block.ptAuxY, c.ptAux.y);
        StoreS16(block.ptCenterOffsetX, c.ptCenterOffset.x);
        StoreS16(block.ptCenterOffsetY, c.ptCenterOffset.y);
        for (int d = 0; d < 4; ++d) {
            const stDirectionalTrigger& trigger = c.directional[d];
            gamepad_directional_v37_t& out = block.directional[d];
            out.nPercent = uint8_t(trigger.nPercent);
            // The directional key's turbo flag has no place in the image.
            out.key.type = uint8_t(CProfileAdaptor::GetKeymapType(trigger.key));
            CProfileAdaptor::ImplantKeymap(out.key, trigger.key.vecKeys);
        }
    }
}

template <class Block> void ReadCurveBlock(const Block& block, stJoystickCurve& c) {
    c.nSlotState = block.nSlotState;
    c.nSwitchKey = block.nSwitchKey;
    for (int k = 0; k < 4; ++k)
        c.ptCurve[k] = {block.ptCurve[2 * k], block.ptCurve[2 * k + 1]};
    if constexpr (std::is_same_v<Block, gamepad_curve_v37_t>) {
        c.nStabilization = block.nStabilization;
        c.ptAux = {LoadS16(block.ptAuxX), LoadS16(block.ptAuxY)};
        c.ptCenterOffset = {LoadS16(block.ptCenterOffsetX), LoadS16(block.ptCenterOffsetY)};
        for (int d = 0; d < 4; ++d) {
            stDirectionalTrigger& trigger = c.directional[d];
            const gamepad_directional_v37_t& in = block.directional[d];
            trigger.nPercent = in.nPercent;
            trigger.key.nMapType = in.key.type == 2 ? 1 : 0;
            CProfileAdaptor::ExtractKeymap(in.key, trigger.key);
        }
    }
}

// sensorDir by the low nibble of the mode: 1 keeps the axes in bits 1 and 2; 2 keeps the simulated axis
// in bit 0 and the axes in bits 3 and 4.
void WriteSensorDir(const stMotion& m, uint8_t& sensorDir) {
    if (m.enumSensorModeThis == 1) {
        SetBit(sensorDir, 1, m.bAxisReversal_x);
        SetBit(sensorDir, 2, m.bAxisReversal_y);
    } else if (m.enumSensorModeThis == 2) {
        SetBit(sensorDir, 0, m.nAxialSimulation);
        SetBit(sensorDir, 3, m.bAxisReversal_x);
        SetBit(sensorDir, 4, m.bAxisReversal_y);
    }
}

// A trigger key list applies while the motion drives a stick and a trigger key switches it.
bool UsesTriggerKeys(int nSensorModeThis, int nResponseMode) {
    return (nSensorModeThis == 1 || nSensorModeThis == 2) && (nResponseMode == 1 || nResponseMode == 2);
}

template <class Image> void WriteLarge(const stProfile& profile, Image& image, const Image& current) {
    const stMotion& m = profile.motion;
    LogPrintfW(L"profile->motion.enumSensorModeThis(%d), profile->motion.bAxisReversal_x(%s), "
               L"profile->motion.bAxisReversal_y(%s)",
               m.enumSensorModeThis, m.bAxisReversal_x ? L"true" : L"false",
               m.bAxisReversal_y ? L"true" : L"false");

    image.sensorRightCurve0YDivx = uint8_t(m.nHVRatio);
    image.sensorRightCurve0SpeedORpt1x = int8_t(m.nSensitivity);
    image.sensorRightCurve0CurveORpt2x = int8_t(m.nResponse);
    image.sensorMin = uint8_t(m.nDeadzone);
    image.sensorMode = uint8_t(m.enumResponseMode * 16 + m.enumSensorModeThis);
    WriteSensorDir(m, image.sensorDir);
    StoreU32(image.sensorSwitch, UsesTriggerKeys(m.enumSensorModeThis, m.enumResponseMode)
                                     ? MotionKeyMaskOf(m.vecTriggerKeys)
                                     : 0);

    // These forms never take the grade from the profile; most models keep the controller's own.
    if (IsSeriesModel({VEXO_AMBRIEL2_PRO, VEXO_FENK, VEXO_AMBRIEL2_SE, VEXO_PRILL, VEXO_TOLK, VEXO_FENK_HALL,
                       VEXO_VANDREL}))
        image.motorSpeedIdx = current.motorSpeedIdx;
    LogPrintfA("pad_set->pa.motor_speed_idx(%d - 0x%08X), profile->motion.nShockGrade(%d)",
               image.motorSpeedIdx, image.motorSpeedIdx, m.nShockGrade);
    image.motorMin[0] = uint8_t(m.nMotorMinLeft);
    image.motorMax[0] = uint8_t(m.nMotorMaxLeft);
    image.motorMin[1] = uint8_t(m.nMotorMinRight);
    image.motorMax[1] = uint8_t(m.nMotorMaxRight);

    for (int nStick = 0; nStick < 2; ++nStick) {
        const stJoystick& stick = profile.joystick[nStick];
        WriteStickBits(stick, nStick, image);
        WriteStickAxes(stick, nStick, image);
        for (int nSlot = 0; nSlot < 3; ++nSlot)
            WriteCurveBlock(stick.curve[nSlot], image.curve[PadSetCurveIndex(nStick, nSlot)]);
    }

    WriteTriggers(profile, image);
    WriteKeyMaps(profile, image.mapKeys, image.turboKey);
}

template <class Image> void ReadLarge(const Image& image, stProfile& profile) {
    stMotion& m = profile.motion;
    m.nHVRatio = image.sensorRightCurve0YDivx;
    m.nSensitivity = uint8_t(image.sensorRightCurve0SpeedORpt1x);
    m.nResponse = uint8_t(image.sensorRightCurve0CurveORpt2x);
    m.nDeadzone = image.sensorMin;
    m.enumSensorModeThis = image.sensorMode & 0x0F;
    m.enumResponseMode = image.sensorMode >> 4;
    m.nSensorMode = image.sensorMode;
    m.nAxialSimulation = BitOf(image.sensorDir, 0);
    if (m.enumSensorModeThis == 1) {
        m.bAxisReversal_x = BitOf(image.sensorDir, 1);
        m.bAxisReversal_y = BitOf(image.sensorDir, 2);
    } else if (m.enumSensorModeThis == 2) {
        m.bAxisReversal_x = BitOf(image.sensorDir, 3);
        m.bAxisReversal_y = BitOf(image.sensorDir, 4);
    }
    if (UsesTriggerKeys(m.enumSensorModeThis, m.enumResponseMode))
        m.vecTriggerKeys = MotionKeysOf(LoadU32(image.sensorSwitch));

    m.nShockGrade = image.motorSpeedIdx & 0x0F;
    LogPrintfA("profile->motion.nShockGrade(%d), pad_set->pa.motor_speed_idx(%d - 0x%08X)", m.nShockGrade,
               image.motorSpeedIdx, image.motorSpeedIdx);
    m.nMotorMinLeft = image.motorMin[0];
    m.nMotorMaxLeft = image.motorMax[0];
    m.nMotorMinRight = image.motorMin[1];
    m.nMotorMaxRight = image.motorMax[1];

    for (int nStick = 0; nStick < 2; ++nStick) {
        stJoystick& stick = profile.joystick[nStick];
        // The preset fields mirror points A and B of the Curve1 slot.
        const auto& curve1 = image.curve[PadSetCurveIndex(nStick, 1)];
        int t = CProfileAdaptor::GetJoystickCurveType(curve1.ptCurve[2], curve1.ptCurve[3], curve1.ptCurve[4],
                                                      curve1.ptCurve[5]);
        stick.nCurveType = t;
        stick.ptCurveA[t] = {curve1.ptCurve[2], curve1.ptCurve[3]};
        stick.ptCurveB[t] = {curve1.ptCurve[4], curve1.ptCurve[5]};
        ReadStickBits(image, nStick, stick);
        for (int nSlot = 0; nSlot < 3; ++nSlot)
            ReadCurveBlock(image.curve[PadSetCurveIndex(nStick, nSlot)], stick.curve[nSlot]);
    }

    ReadTriggers(image, profile);
    ReadKeyMaps(image.mapKeys, image.turboKey, profile, true);
}

} // namespace

void CProfileAdaptor::Implant2PadSet_v36(const stProfile& profile, gamepad_set_280_v36_t& image) const {
    CScopeLog trace("CProfileAdaptor::Implant2PadSet_v36");
    WriteLarge(profile, image, m_pad_set_v36);
}

void CProfileAdaptor::Implant2PadSet_v37(const stProfile& profile, gamepad_set_484_v37_t& image) const {
    CScopeLog trace("CProfileAdaptor::Implant2PadSet_v37");
    WriteLarge(profile, image, m_pad_set_v37);
}

void CProfileAdaptor::ExtractFromPadSet_280_v36(const gamepad_set_280_v36_t& image, stProfile& profile) {
    CScopeLog trace("CProfileAdaptor::ExtractFromPadSet_280_v36");
    ReadLarge(image, profile);
}

void CProfileAdaptor::ExtractFromPadSet_484_v37(const gamepad_set_484_v37_t& image, stProfile& profile) {
    CScopeLog trace("CProfileAdaptor::ExtractFromPadSet_484_v37");
    ReadLarge(image, profile);
}
