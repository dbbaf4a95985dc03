#pragma once
// The process-wide bridge between the configuration pages and the connected controller's profile: it
// keeps the current and backup image of each profile protocol, and hosts the conversions between
// stProfile and the images and the key numberings they share.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "MacroDef.h"
#include "PadSetImages.h"
#include "core/Global.h"
#include "profile/ConfigRecords.h"
#include "profile/MacroRecords.h"
#include "profile/Profile.h"

class CProfileAdaptor {
public:
    // The one adaptor of the process, built on first use; never null.
    static CProfileAdaptor* GetInstance();

    CProfileAdaptor();
    ~CProfileAdaptor();
    CProfileAdaptor(const CProfileAdaptor&) = delete;
    CProfileAdaptor& operator=(const CProfileAdaptor&) = delete;

    // The parameter block of the connected controller (size, protocol, model), not owned. Until it is
    // set every operation that picks an image form finds none.
    void SetGlobalParam(stGlobalParam* params);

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

    // ---- macro definitions
    // Fill the header of a new definition and append its frames: 6-byte frames for protocol 0x34,
    // 10-byte frames for 0x35 to 0x37. Steps beyond the frame limit are dropped; a loop time above
    // 32760 ms is lowered to 32760 in the macro itself.
    static void Implant2PadDef(stMacroProfile& macro, gamepad_def_t& def);
    static void Implant2PadDef_v35(stMacroProfile& macro, gamepad_def_t& def);
    // The frames the builders make without the limit: one per step, one more per step with a pause;
    // -1 for null.
    static int GetMacroFrameCount(const stMacroProfile* macro);
    // Frames the controller's macro area holds: its reported length / 10 - 1 (below 1 when unknown).
    static int GetMacroFrameLimit();

    // ---- macro keys, trigger keys and trigger modes as the web service numbers them
    // Code of an application macro key -1 to 31; -1 outside.
    static int AppMacroKey2Json(int key);
    // Application macro key of a code; -1 for "no key" (2) and for codes without a key.
    static int Json2AppMacroKey(int code);
    // Name (UTF-8) of an application macro key; "Empty" outside -1 to 31.
    static std::string Translate2JsonKeyName(int key);
    // 23 to 26 for trigger keys 0 to 3; -1 otherwise.
    static int AppTriggerKey2Json(int key);
    static int Json2AppTriggerKey(int code);
    // "M1" to "M4"; "NULL" otherwise.
    static std::string Translate2JsonTriggerKeyName(int key);
    // The two numberings swap tap and hold; anything outside 0 to 3 becomes 0.
    static unsigned char AppTriggerMode2Json(int mode);
    static int Json2AppTriggerMode(unsigned char value);

    // ---- default configurations: byte-array texts in section DefaultConfig of DefaultConfig.ini
    // The connected model's text, else the fallback "Default_<size>_0x<code>"; empty when neither.
    std::wstring GetDefaultConfigJsonByte();
    // The key's value, trimmed; empty when the file, the section or the key is missing.
    std::wstring GetDefaultConfigJsonByte(std::wstring key);
    // The default image of the connected form (T must be that form) with the controller's own speed
    // bytes from the backup image. True and the image untouched when there is no default text; false
    // and the image untouched for another form or a text that is not a valid image.
    template <PadSetImage T> bool GetDefaultProfile(T* image);
    // Rebuilds the default profile from the default image of the connected form (the profile defaults
    // when there is none) and returns it.
    stProfile& GetDefaultProfile();

    // ---- the byte-array configuration text: the image as a JSON array of bytes, with its CRC, length
    // and 32-bit fields big-endian. The readers fill the profile only on success (name and id from the
    // record included) and leave it untouched otherwise.
    bool Convert2BaseProfileBytesJson(const stProfile* profile, std::string* json);
    bool Convert2AppBaseProfile(stConfigInfo config, stProfile* profile);
    bool Convert2AppBaseProfile(const stConfigData& config, stProfile* profile);
    // The text's first four bytes as CRC and length in host order; the header is untouched on failure.
    bool GetGamepadSettingHeaderFromDigitalSettingJson(std::string json, stGamepadSettingHeader* header);

    // ---- the named-key configuration text: one JSON object with a member per image field
    bool Convert2BaseProfileJson(const stProfile* profile, std::string* json);
    bool Convert2AppBaseProfile(const stNetSharedConfig& config, stProfile* profile);

    // ---- macro texts: the steps text (an array of step texts) and the macro profile text
    static bool Convert2MacroJson(const stMacroProfile* macro, std::string* json);
    static bool Convert2MacroProfileJson(const stMacroProfile* macro, std::string* json);
    // Every field but the two UUIDs, which the caller fills.
    static bool Convert2AddMacro(const stMacroProfile* macro, stAddMacroData* data);
    static bool Convert2ChangeMacro(const stMacroProfile* macro, stChangeMacroData* data);
    // The readers fill the macro only on success and leave it untouched otherwise.
    static bool Convert2AppMacroProfile(const stNetSharedConfig* shared, stMacroProfile* macro);
    static bool Convert2AppMacroProfile(stMacroInfo info, stMacroProfile* macro);
    static bool Convert2AppMacroProfile(const stMacroData& item, stMacroProfile* macro);
    // Whether a macro list row shows its macro as in use (its "option_macro_selected" is selected). The
    // macro list, which owns the row layout, installs it; without it every macro counts as not in use.
    using MacroRowInUseQuery = bool (*)(DuiLib::CControlUI* pRow);
    static void SetMacroRowInUseQuery(MacroRowInUseQuery query);

    // ---- the connected controller's images. Each operation works on the form that the parameter
    // block names (size and protocol code) and does nothing, with ERROR_NOT_SUPPORTED, for any other.

    // Puts the default image into the current image, keeping the controller's own speed bytes of the
    // backup image. Always false.
    bool Set_gamepad_set_t_ToDefault();
    // Stores an image the controller reported as the current image; the backup image stays. A null
    // image or one whose length field is not the form's size is refused (ERROR_INVALID_PARAMETER,
    // ERROR_INVALID_DATA). Always false.
    bool Set_gamepad_set_t(const void* image);
    // Reads the controller's image synchronously; on success it becomes the current and the backup
    // image and is decoded into the current profile. A failed read, or an image whose length field
    // is not the form's size (ERROR_INVALID_DATA), changes nothing. The answer also reaches the window
    // as a report, counted as one asked for. Returns the current profile.
    stProfile GetCurrentProfileFromDevice();
    // The current image decoded into a new profile (the profile defaults for no form).
    stProfile GetCurrentProfile();
    // Writes the profile into the current image and sends it to the controller's working memory,
    // where it lasts until a restart unless saved. With bRequestReport the controller is then asked
    // for its configuration report, also when there is no profile. Without a controller nothing
    // changes (ERROR_DEVICE_NOT_CONNECTED). Always false: the send is not answered. The report asked
    // for is counted (RequestReport).
    bool Apply2Gamepad(const stProfile* profile, bool bRequestReport);
    // Writes the macro's definition to its trigger key's slot (0 to 3; any other is refused with
    // ERROR_INVALID_PARAMETER): synchronously on protocol 0x34, send-only on the later ones. The
    // write's result. Nothing is written while the controller's macro area is not known
    // (ERROR_NOT_READY).
    bool Apply2Gamepad(const stMacroProfile* macro);
    // ---- the controller's profile reports. It answers in the order it was asked, so while more than
    // one report is out, the one arriving was asked for before a later write and shows the controller
    // without that write.
    // Asks the connected controller for its report, counted; false when nothing could be asked.
    bool RequestReport();
    // Judges a report as it arrives, once, before anything reads it; the verdict holds until the next
    // report. A report nobody counted is taken as the latest.
    void JudgeArrivingReport();
    // Whether the report being handled is the latest one asked for.
    bool IsLatestReport() const { return m_bLatestReport; }
    // Whether a report asked for has not come yet.
    bool ReportsOutstanding() const { return m_nReportsOutstanding > 0; }
    // A plug starts afresh: what the last controller left unanswered never comes.
    void ForgetOutstandingReports() { m_nReportsOutstanding = 0; }
    // The backup image back as the current image, keeping the current image's controller-own speed
    // bytes. Nothing is sent. Always false.
    bool RestorePadSetBeforeEdit();
    // The pages call it when they start from the default profile; GetDefaultProfile already holds
    // that profile, so there is nothing to copy.
    void CopyDefaultProfile();

    // The current image of a form: the image last sent to or received from the controller.
    template <PadSetImage T> T& CurrentPadSet();
    template <PadSetImage T> const T& CurrentPadSet() const {
        return const_cast<CProfileAdaptor*>(this)->CurrentPadSet<T>();
    }

private:
    // The backup image of a form: the image last read from the controller.
    template <PadSetImage T> T& BackupPadSet();

    int m_nReportsOutstanding = 0; // user-interface thread only
    bool m_bLatestReport = true;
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

extern template bool CProfileAdaptor::GetDefaultProfile(gamepad_set_240_v34_t*);
extern template bool CProfileAdaptor::GetDefaultProfile(gamepad_set_240_v35_t*);
extern template bool CProfileAdaptor::GetDefaultProfile(gamepad_set_280_v36_t*);
extern template bool CProfileAdaptor::GetDefaultProfile(gamepad_set_484_v37_t*);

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

template <PadSetImage T> T& CProfileAdaptor::BackupPadSet() {
    if constexpr (std::is_same_v<T, gamepad_set_240_v34_t>)
        return m_pad_set_v34_backup;
    else if constexpr (std::is_same_v<T, gamepad_set_240_v35_t>)
        return m_pad_set_v35_backup;
    else if constexpr (std::is_same_v<T, gamepad_set_280_v36_t>)
        return m_pad_set_v36_backup;
    else
        return m_pad_set_v37_backup;
}
