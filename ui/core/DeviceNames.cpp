// The names a device type and model stand for: picture folder inside the skin, language text ids,
// the model id of the web service and the model name of shared configurations.
#include <span>

#include "Log.h"
#include "core/Global.h"

namespace {

struct stDeviceNames {
    int nKey; // model number for device type 0, else the device type
    const wchar_t* pszImgDir;
    const wchar_t* pszName;
    const wchar_t* pszNameWithSlash;
    const wchar_t* pszWebName;
    const wchar_t* pszShareName;
};

// Anything the tables do not list shows as the Fenk, with no web or share name.
constexpr stDeviceNames kFallback = {-1, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"", L""};

constexpr stDeviceNames kByModel[] = {
    {1, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"", L"Ambriel"},
    {2, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"", L"Ambriel S"},
    {VEXO_AMBRIEL2_PRO, L"UI/device/ambriel2_pro", L"ambriel2_pro_text", L"ambriel2_pro_slash_text",
     L"Ambriel2-Pro", L"Ambriel2 PRO"},
    {VEXO_FENK, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"FENK", L"Fenk"},
    {VEXO_AMBRIEL2_SE, L"UI/device/ambriel2_se", L"ambriel2_se_text", L"ambriel2_se_slash_text",
     L"Ambriel2-SE", L"Ambriel2 SE"},
    {VEXO_PRILL, L"UI/device/prill", L"prill_text", L"prill_slash_text", L"PRILL", L"Prill"},
    {VEXO_TOLK, L"UI/device/tolk", L"tolk_text", L"tolk_slash_text", L"TOLK", L"Tolk"},
    {VEXO_FENK_HALL, L"UI/device/fenk", L"fenk_hall_text", L"fenk_hall_slash_text", L"Fenk-H", L"Fenk Hall"},
    {VEXO_TORVY2, L"UI/device/torvy2", L"torvy2_text", L"torvy2_slash_text", L"TORVY2", L"Torvy2"},
    {VEXO_TORVY2_DONGLE, L"UI/device/torvy2_dongle", L"torvy2_dongle_text", L"torvy2_dongle_slash_text",
     L"HJ83", L"HJ83"},
    {VEXO_VANDREL, L"UI/device/vandrel", L"vandrel_text", L"vandrel_slash_text", L"Solvex", L"Solvex"},
};

constexpr stDeviceNames kByDeviceType[] = {
    {DT_AMBRIEL2_PRO_UDISK, L"UI/device/ambriel2_pro", L"ambriel2_pro_text", L"ambriel2_pro_slash_text",
     L"Ambriel2-Pro", L"Ambriel2 PRO"},
    {DT_AMBRIEL2_PRO_DONGLE, L"UI/device/ambriel2_pro_dongle", L"ambriel2_pro_dongle_text",
     L"ambriel2_pro_dongle_slash_text", L"NV4D", L"NV4D Dongle"},
    {DT_FENK_UDISK, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"FENK", L"Fenk"},
    {DT_FENK_DONGLE, L"UI/device/fenk_dongle", L"2_4_g_dongle_text", L"2_4_g_dongle_slash_text", L"T217",
     L"T217 Dongle"},
    {DT_AMBRIEL2_SE_UDISK, L"UI/device/ambriel2_se", L"ambriel2_se_text", L"ambriel2_se_slash_text",
     L"Ambriel2-SE", L"Ambriel2 SE"},
    {DT_AMBRIEL2_SE_DONGLE, L"UI/device/ambriel2_se_dongle", L"2_4_g_dongle_text", L"2_4_g_dongle_slash_text",
     L"T217", L"T217 Dongle"},
    {18, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"Prill Dongle", L"Prill Dongle"},
    {DT_TOLK_UDISK, L"UI/device/tolk", L"tolk_text", L"tolk_slash_text", L"TOLK", L"Tolk"},
    {DT_TOLK_DONGLE, L"UI/device/tolk_dongle", L"tolk_dongle_text", L"tolk_dongle_slash_text", L"KW35",
     L"KW35 Dongle"},
    {DT_FENK_HALL_UDISK, L"UI/device/fenk", L"fenk_hall_text", L"fenk_hall_slash_text", L"Fenk-H",
     L"Fenk Hall"},
    {DT_FENK_HALL_DONGLE, L"UI/device/fenk_dongle", L"fenk_text", L"fenk_slash_text", L"", L""},
    {DT_TORVY2_UDISK, L"UI/device/torvy2", L"torvy2_text", L"torvy2_slash_text", L"TORVY2", L"Torvy2"},
    {DT_VANDREL_UDISK, L"UI/device/vandrel", L"vandrel_text", L"vandrel_slash_text", L"Solvex", L"Solvex"},
    {DT_VANDREL_DONGLE, L"UI/device/Vandrel_dongle", L"vandrel_dongle_text", L"vandrel_dongle_slash_text",
     L"HJ94", L"Vandrel Dongle"},
};

const stDeviceNames& Find(std::span<const stDeviceNames> table, int nKey) {
    for (const stDeviceNames& row : table)
        if (row.nKey == nKey) return row;
    return kFallback;
}

const stDeviceNames& NamesOf(const stGlobalParam& param) {
    if (param.nDeviceType == DT_VORBO_SERIES) return Find(kByModel, param.nDeviceSubType);
    return Find(kByDeviceType, param.nDeviceType);
}

template <size_t N> const wchar_t* Fill(wchar_t (&buffer)[N], const wchar_t* pszText) {
    wcsncpy_s(buffer, pszText, _TRUNCATE);
    return buffer;
}

} // namespace

const wchar_t* CGlobal::GetDeviceImgDir() {
    CScopeLog trace("CGlobal::GetDeviceImgDir");
    Fill(m_strDeviceImgDir, NamesOf(m_gParam).pszImgDir);
    LogPrintfW(L"m_strDeviceImgDir(%s)", m_strDeviceImgDir);
    return m_strDeviceImgDir;
}

const wchar_t* CGlobal::GetDeviceName() {
    CScopeLog trace("CGlobal::GetDeviceName");
    Fill(m_strDeviceName, NamesOf(m_gParam).pszName);
    LogPrintfW(L"m_strDeviceName(%s)", m_strDeviceName);
    return m_strDeviceName;
}

const wchar_t* CGlobal::GetDeviceNameWithSlash() {
    CScopeLog trace("CGlobal::GetDeviceNameWithSlash");
    Fill(m_strDeviceNameWithSlash, NamesOf(m_gParam).pszNameWithSlash);
    LogPrintfW(L"m_strDeviceNameWithSlash(%s)", m_strDeviceNameWithSlash);
    return m_strDeviceNameWithSlash;
}

const wchar_t* CGlobal::GetDeviceWebName() {
    CScopeLog trace("CGlobal::GetDeviceWebName");
    Fill(m_strDeviceWebName, NamesOf(m_gParam).pszWebName);
    LogPrintfW(L"m_strDeviceWebName(%s)", m_strDeviceWebName);
    return m_strDeviceWebName;
}

const wchar_t* CGlobal::GetDeviceShareName() {
    CScopeLog trace("CGlobal::GetDeviceShareName");
    Fill(m_strDeviceShareName, NamesOf(m_gParam).pszShareName);
    LogPrintfW(L"m_strDeviceShareName(%s)", m_strDeviceShareName);
    return m_strDeviceShareName;
}
