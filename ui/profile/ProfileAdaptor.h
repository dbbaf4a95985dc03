#pragma once
// The process-wide bridge between the configuration pages and the connected controller's profile: it
// keeps the current and backup image of each profile protocol, and hosts the conversions between
// stProfile and the images and the key numberings they share.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/Global.h"
#include "profile/MacroFrame.h"
#include "profile/PadSetImages.h"
#include "profile/Profile.h"

class CProfileAdaptor {
public:
    // The one adaptor of the process, built on first use; never null.
    static CProfileAdaptor* GetInstance();

    CProfileAdaptor();
    ~CProfileAdaptor();
    CProfileAdaptor(const CProfileAdaptor&) = delete;
    CProfileAdaptor& operator=(const CProfileAdaptor&) = delete;

    // ---- key numberings. An application key index (stKeyMap::nKey) stands for one device key bit of
    // the controller's 32-bit key mask; -1 (no key) has bit 2.

    // The mask of an application key index; 0 for an index that names no key.
    static uint32_t Transform2HWkey(int nAppKey);
    // The application key index of a single-bit mask; -1 for 0x4; -2 for anything else.
    static int Transform2AppKey(uint32_t dwMask);
    // The number of the lowest set bit; -1 when none is set.
    static int GetHWkeyShiftBit(uint32_t dwMask);
    // Appends the single bits of the mask, LB, LT and L3 before RB, RT and R3.
    static void SplitHWkeyBits(uint32_t dwMask, std::vector<uint32_t>& vecBits);

    // ---- the device key record of a key map
    // 2 for a keyboard binding; 1 for controller keys other than the key's own; 0 when the key keeps
    // its own function. A controller binding with an empty list is type 1 (no keys), which reads back
    // empty again.
    static int GetKeymapType(const stKeyMap& keymap);
    // Fills the three key bytes from the list by the type already in the record's type byte.
    static void ImplantKeymap(gamepad_keymap_t& record, const std::vector<int>& vecKeys);
    // Rebuilds the key map's list from the record; keys without a code are dropped.
    static void ExtractKeymap(const gamepad_keymap_t& record, stKeyMap& keymap);

    // ---- keyboard keys: virtual-key codes here, HID usages and modifier bits on the controller
    // A modifier key gives its modifier bit, any other key its usage; 0 when it has none.
    static uint8_t Transform2HWKeyboard(int nVirtualKey, int nUnused = 0);
    // The virtual-key code of a usage; 0 when none.
    static int Transform2AppKeyboardNormal(uint8_t byUsage);
    // The virtual-key code of a modifier byte with exactly one known bit; 0 otherwise.
    static int Transform2AppKeyboardControl(uint8_t byModifiers);
    // Counts the list's modifier keys and other keys. Always true.
    static bool CountKeyboardKeys(int& nModifierCount, int& nOtherCount, const std::vector<int>& vecKeys);

    // The stick curve preset 0 to 3 that control points A and B stand for (points as signed bytes).
    static int GetJoystickCurveType(int8_t ax, int8_t ay, int8_t bx, int8_t by);

    // ---- macro keys: codes 0 to 31 of the macro editor
    // The mask of macro trigger key 0 to 3 (M1 to M4); 0 otherwise.
    static uint32_t Transform2HWkey_triggerKey(int nTriggerKey);
    // The key word bits of a macro key code; 0 for codes outside 0 to 31.
    static uint32_t Transform2HWkey_macroKey(int nMacroKey);
    // Writes the stick position of codes 0 to 15 into the frame; other codes change nothing.
    static void Transform2JoystickAnalog_macroKey(gamepad_def_frame_v35_t& frame, int nMacroKey);
    // Appends the codes of the frame's buttons and stick positions. Always true.
    static bool HWkey2MacroKeys(gamepad_def_frame_v35_t frame, std::vector<uint8_t>& vecMacroKeys);

    // ---- images
    // CRC-16/MODBUS (reflected 0xA001, initial 0xFFFF, no final XOR); a null pointer counts as no bytes.
    static uint16_t crc16_1021(const uint8_t* pData, size_t nCount);

    // Writers: the profile's carried fields into a complete image, in place; every byte and bit the
    // profile does not carry keeps its value.
    void Implant2PadSet_v34(const stProfile& profile, gamepad_set_240_v34_t& image) const;
    void Implant2PadSet_v35(const stProfile& profile, gamepad_set_240_v35_t& image) const;
    void Implant2PadSet_v36(const stProfile& profile, gamepad_set_280_v36_t& image) const;
    void Implant2PadSet_v37(const stProfile& profile, gamepad_set_484_v37_t& image) const;

    // Readers: the image's carried fields into the profile; every other field keeps its value. The key
    // maps find their records through their nKey (as stProfile::Clear leaves them).
    static void ExtractFromPadSet_240_v34(const gamepad_set_240_v34_t& image, stProfile& profile);
    static void ExtractFromPadSet_240_v35(const gamepad_set_240_v35_t& image, stProfile& profile);
    static void ExtractFromPadSet_280_v36(const gamepad_set_280_v36_t& image, stProfile& profile);
    static void ExtractFromPadSet_484_v37(const gamepad_set_484_v37_t& image, stProfile& profile);

    // The current image of a form: the image last sent to or received from the controller.
    template <PadSetImage T> T& CurrentPadSet();
    template <PadSetImage T> const T& CurrentPadSet() const {
        return const_cast<CProfileAdaptor*>(this)->CurrentPadSet<T>();
    }

private:
    stProfile m_profileDefault;
    stProfile m_profileCurrent;
    stGlobalParam* m_pParams = nullptr;
    gamepad_set_240_v34_t m_pad_set_v34_backup;
    gamepad_set_240_v35_t m_pad_set_v35_backup;
    gamepad_set_280_v36_t m_pad_set_v36_backup;
    gamepad_set_484_v37_t m_pad_set_v37_backup;
    gamepad_set_240_v34_t m_pad_set_v34;
    gamepad_set_240_v35_t m_pad_set_v35;
    gamepad_set_280_v36_t m_pad_set_v36;
    gamepad_set_484_v37_t m_pad_set_v37;
};

template <PadSetImage T> T& CProfileAdaptor::CurrentPadSet() {
    if constexpr (std::is_same_v<T, gamepad_set_240_v34_t>)
        return m_pad_set_v34;
    else if constexpr (std::is_same_v<T, gamepad_set_240_v35_t>)
        return m_pad_set_v35;
    else if constexpr (std::is_same_v<T, gamepad_set_280_v36_t>)
        return m_pad_set_v36;
    else
        return m_pad_set_v37;
}
