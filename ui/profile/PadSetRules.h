#pragma once
// Rules the four image forms share: the motion key mask, key maps with the turbo mask, the stick option
// and axis bits, and the triggers. Fields with the same name sit at different offsets in each form, so
// the form-independent rules are templates over the image type.
#include <initializer_list>
#include <vector>

#include "PadSetImages.h"
#include "profile/Profile.h"

namespace padset {

constexpr int kMotionKeyCount = 21;

// The device key mask of a motion key index (0 LB ... 20 Menu); 0 for an index that names none.
uint32_t MotionKeyMask(int nMotionKey);
// The motion key index of a device key bit; -1 when the bit has none.
int MotionKeyOfBit(int nBit);
// OR of the masks of the list's indices (indices without a mask add nothing).
uint32_t MotionKeyMaskOf(const std::vector<int>& vecMotionKeys);
// The indices of the set bits that have one, by ascending bit.
std::vector<int> MotionKeysOf(uint32_t dwMask);

// Every record rewritten from the key maps (records without a key map become 0) and the turbo bits of
// the keys the key maps name.
void WriteKeyMaps(const stProfile& profile, gamepad_keymap_t (&mapKeys)[kPadSetKeyRecordCount],
                  uint8_t (&turboKey)[4]);
// The key maps (all but those marked -2) rebuilt from their records and the turbo mask; bLog writes the
// two lines per key map that the larger forms log.
void ReadKeyMaps(const gamepad_keymap_t (&mapKeys)[kPadSetKeyRecordCount], const uint8_t (&turboKey)[4],
                 stProfile& profile, bool bLog);

// The connected controller as the global record has it.
bool IsSeriesModel(std::initializer_list<int> models);

inline void SetBit(uint8_t& byte, int nBit, int nValue) {
    byte = nValue ? uint8_t(byte | (1u << nBit)) : uint8_t(byte & ~(1u << nBit));
}
inline int BitOf(uint8_t byte, int nBit) {
    return (byte >> nBit) & 1;
}

// Stick options and axes of one stick; the right stick's bits are the left's moved up by four.
template <class Image> void WriteStickBits(const stJoystick& stick, int nStick, Image& image) {
    int base = nStick * 4;
    SetBit(image.joystickCircleLimit, base + 0, stick.bRectangularBoundary);
    SetBit(image.joystickCircleLimit, base + 2, stick.bDynamicFilter);
    SetBit(image.joystickCircleLimit, base + 1, stick.bDynamicCalibration);
}
template <class Image> void WriteStickAxes(const stJoystick& stick, int nStick, Image& image) {
    int base = nStick * 4;
    SetBit(image.stickTurn, base + 0, stick.bAxisReversal_x);
    SetBit(image.stickTurn, base + 1, stick.bAxisReversal_y);
}
// Options come back as 0 or 1, the axes as their masked bits (0 or 1, 2, 16, 32).
template <class Image> void ReadStickBits(const Image& image, int nStick, stJoystick& stick) {
    int base = nStick * 4;
    stick.bRectangularBoundary = BitOf(image.joystickCircleLimit, base + 0);
    stick.bDynamicFilter = BitOf(image.joystickCircleLimit, base + 2);
    stick.bDynamicCalibration = BitOf(image.joystickCircleLimit, base + 1);
    stick.bAxisReversal_x = image.stickTurn & (0x01 << base);
    stick.bAxisReversal_y = image.stickTurn & (0x02 << base);
}

// The trigger bytes: rest-end dead zone, 100 minus the far end, one mode bit per trigger.
template <class Image> void WriteTriggers(const stProfile& profile, Image& image) {
    const stTrigger& left = profile.trigger[0];
    const stTrigger& right = profile.trigger[1];
    image.triggerLeftDZCenter = uint8_t(left.nDeadzoneMin);
    image.triggerLeftDZSide = uint8_t(100 - left.nDeadzoneMax);
    image.triggerRightDZCenter = uint8_t(right.nDeadzoneMin);
    image.triggerRightDZSide = uint8_t(100 - right.nDeadzoneMax);
    SetBit(image.triggerMode, 0, left.bMode);
    SetBit(image.triggerMode, 1, right.bMode);
}
template <class Image> void ReadTriggers(const Image& image, stProfile& profile) {
    stTrigger& left = profile.trigger[0];
    stTrigger& right = profile.trigger[1];
    left.nDeadzoneMin = image.triggerLeftDZCenter;
    left.nDeadzoneMax = 100 - image.triggerLeftDZSide;
    right.nDeadzoneMin = image.triggerRightDZCenter;
    right.nDeadzoneMax = 100 - image.triggerRightDZSide;
    left.bMode = BitOf(image.triggerMode, 0);
    right.bMode = BitOf(image.triggerMode, 1);
}

} // namespace padset
