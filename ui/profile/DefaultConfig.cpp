// Default configurations: per model, size and protocol a byte-array text in DefaultConfig.ini beside
// the program, with a "Default" entry per size and protocol for models without their own.
#include "Ini.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "profile/JsonSupport.h"
#include "profile/PadSetForms.h"
#include "profile/ProfileAdaptor.h"

using namespace profile_json;

namespace {

constexpr size_t kKeyLength = 260;
constexpr DWORD kValueLength = 2600; // a longer value is cut and then fails as JSON

std::wstring DefaultConfigKey(const wchar_t* pszModel, const stGlobalParam& param) {
    wchar_t key[kKeyLength];
    _snwprintf_s(key, _TRUNCATE, L"%s_%d_0x%02X", pszModel, param.nBaseProfileSize, param.nProtocolCode);
    return key;
}

} // namespace

std::wstring CProfileAdaptor::GetDefaultConfigJsonByte() {
    CScopeLog trace("CProfileAdaptor::GetDefaultConfigJsonByte");
    CGlobal* pGlobal = CGlobal::GetInstance();
    const stGlobalParam& param = *pGlobal->GetGlobalParam();
    std::wstring value = GetDefaultConfigJsonByte(DefaultConfigKey(pGlobal->GetDeviceWebName(), param));
    if (value.empty()) value = GetDefaultConfigJsonByte(DefaultConfigKey(L"Default", param));
    return value;
}

std::wstring CProfileAdaptor::GetDefaultConfigJsonByte(std::wstring key) {
    CScopeLog trace("CProfileAdaptor::GetDefaultConfigJsonByte");
    std::wstring path = CStaticPubFunc::GetExeDirectory() + L"DefaultConfig.ini";
    LogPrintfW(L"ini file: %s", path);
    std::wstring buffer(kValueLength, L'\0');
    CIni ini(path.c_str());
    int nLength = ini.GetString(L"DefaultConfig", key.c_str(), buffer.data(), kValueLength, L"");
    buffer.resize(size_t(std::max(nLength, 0)));
    LogPrintfW(L"Default Config Key(%s), Default Config: %s", key, buffer);
    return CStaticPubFunc::TrimWString(buffer);
}

template <PadSetImage T> bool CProfileAdaptor::GetDefaultProfile(T* image) {
    CScopeLog trace("CProfileAdaptor::GetDefaultProfile");
    std::wstring value = GetDefaultConfigJsonByte();
    if (value.empty()) return true;
    if (!image || !IsConnectedForm<T>(m_pParams)) return false;

    std::string text = Trimmed(UnicodeToAnsi(value));
    if (text.empty()) return false;
    std::vector<uint8_t> bytes;
    try {
        bytes = BytesOf(Parse(text), SIZE_MAX);
    } catch (const nlohmann::json::exception& e) {
        LogException("CProfileAdaptor::GetDefaultProfile", __LINE__, e);
        return false;
    }
    T scratch;
    if (!padset::FromArrayOrder(bytes, scratch)) return false;
    *image = scratch;
    KeepDeviceBytes(*image, BackupPadSet<T>());
    return true;
}

template bool CProfileAdaptor::GetDefaultProfile(gamepad_set_240_v34_t*);
template bool CProfileAdaptor::GetDefaultProfile(gamepad_set_240_v35_t*);
template bool CProfileAdaptor::GetDefaultProfile(gamepad_set_280_v36_t*);
template bool CProfileAdaptor::GetDefaultProfile(gamepad_set_484_v37_t*);

stProfile& CProfileAdaptor::GetDefaultProfile() {
    CScopeLog trace("CProfileAdaptor::GetDefaultProfile");
    m_profileDefault.Clear();
    stProfile profile;
    if (m_pParams)
        DispatchPadSetForm(m_pParams->nBaseProfileSize, m_pParams->nProtocolCode,
                           [&]<class T>(std::type_identity<T>) {
                               // Without a loadable default the scratch image holds the profile defaults
                               // themselves.
                               T scratch;
                               ImplantProfile(*this, profile, scratch);
                               GetDefaultProfile(&scratch);
                               ExtractProfile(scratch, profile);
                           });
    profile.nId = -1;
    m_profileDefault = profile;
    return m_profileDefault;
}
