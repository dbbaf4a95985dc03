#pragma once
// The user-interface library's process-wide state: the application record, the connected
// controller's facts and the names that its device type and model stand for.
#include <string>

#include <windows.h>

#include "DeviceTypes.h"
#include "Lumisk.h"

class CGlobal {
public:
    // The one object, built on first use by whichever thread comes first; never null.
    static CGlobal* GetInstance();

    stGlobalParam* GetGlobalParam() { return &m_gParam; }
    int GetProtocolCode() const { return m_gParam.nProtocolCode; }

    // After a removal: no version text, not wireless, connection mode back to XInput (6), no profile
    // part lengths.
    void ResetDeviceState();

    // Each fills its member buffer from the record's device type and model and returns it; the text
    // stays valid until the next call of the same getter.
    const wchar_t* GetDeviceImgDir();        // picture folder inside the skin
    const wchar_t* GetDeviceName();          // language text id of the name
    const wchar_t* GetDeviceNameWithSlash(); // language text id of the name with a slash
    const wchar_t* GetDeviceWebName();       // model id used with the web service; may be empty
    const wchar_t* GetDeviceShareName();     // model name in shared configurations; may be empty

    const wchar_t* GetDeviceVer();
    bool IsSupportPressKeyCmd();
    // No controller answers key-press commands yet; tests turn the capture road on.
    void SetSupportPressKeyCmd(bool bSupport) { m_bSupportPressKeyCmd = bSupport; }

    void SetWirelessFlag(bool bWireless) { m_bWireless = bWireless; }
    bool GetWirelessFlag() const { return m_bWireless; }
    void SetDeviceUUID(std::string strUUID) { m_strDeviceUUID = std::move(strUUID); }
    std::string GetDeviceUUID() const { return m_strDeviceUUID; }

    // The three part lengths of the controller's profile-size reply; 0 until the first one.
    void SetProfileSize(int iboard_len, int ipa_len, int idef_len);
    void GetProfileSize(int* iboard_len, int* ipa_len, int* idef_len) const;

    // 6 is the XInput mode, the value before any controller and after a removal.
    int GetConnectionMode() const { return m_nConnectionMode; }
    void SetConnectionMode(int nMode) { m_nConnectionMode = nMode; }

    static constexpr int kXInputConnectionMode = 6;

private:
    CGlobal() = default;
    ~CGlobal();
    CGlobal(const CGlobal&) = delete;
    CGlobal& operator=(const CGlobal&) = delete;
    static void InitInstance();

    int m_nConnectionMode = kXInputConnectionMode;

public:
    stGlobalParam m_gParam;

private:
    wchar_t m_strDeviceImgDir[260] = {};
    wchar_t m_strDeviceName[64] = {};
    wchar_t m_strDeviceNameWithSlash[64] = {};
    wchar_t m_strDeviceWebName[64] = {};
    wchar_t m_strDeviceShareName[64] = {};
    std::string m_strDeviceUUID;
    bool m_bWireless = false;
    bool m_bSupportPressKeyCmd = false;
    int m_iboard_len = 0;
    int m_ipa_len = 0;
    int m_idef_len = 0;
};
