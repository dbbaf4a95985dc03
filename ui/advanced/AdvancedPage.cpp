#include "advanced/AdvancedPage.h"

#include <skinkit/resources.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "DeviceTypes.h"
#include "IDevice.h"
#include "Log.h"
#include "win32/format.h"
#include "win32/text.h"
#include "controls/Toast.h"
#include "core/ControlLookup.h"
#include "core/Global.h"
#include "core/PageControlLookup.h"
#include "keymap/KeyCodes.h"
#include "profile/ProfileAdaptor.h"
#include "web/StoredConfigs.h"
#include "win32/text.h"

namespace {

constexpr const wchar_t* kKeySeparator = L"[||||]";
constexpr const wchar_t* kTurboPicture = L"file='UI\\Turbo.png' dest='2,2,12,18' ";

int g_captures = 0;

IDevice* ConnectedVorbo() {
    stGlobalParam* params = CGlobal::GetInstance()->GetGlobalParam();
    return params->pDevice && params->nDeviceType == DT_VORBO_SERIES ? params->pDevice : nullptr;
}

std::wstring Decimal(int value) {
    return std::to_wstring(value);
}

} // namespace

namespace advanced {

void RecordPluggedDevice(LPARAM lParam) {
    auto* device = reinterpret_cast<IDevice*>(lParam);
    if (!device) return;
    stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    record.pDevice = device;
    record.nDeviceType = device->GetDevType();
    record.nDeviceSubType = device->GetVexoDevType();
}

std::wstring Trim(const std::wstring& text) {
    size_t first = 0, last = text.size();
    while (first < last && std::iswspace(text[first])) ++first;
    while (last > first && std::iswspace(text[last - 1])) --last;
    return text.substr(first, last - first);
}

bool ParseInteger(const std::wstring& text, int& value) {
    const std::wstring trimmed = Trim(text);
    size_t at = 0;
    if (at < trimmed.size() && (trimmed[at] == L'+' || trimmed[at] == L'-')) ++at;
    if (at == trimmed.size()) return false;
    for (size_t i = at; i < trimmed.size(); ++i)
        if (trimmed[i] < L'0' || trimmed[i] > L'9') return false;
    // Too many digits for an int is out of every range the pages use.
    const long long parsed = std::wcstoll(trimmed.c_str(), nullptr, 10);
    value = int(std::clamp<long long>(parsed, INT32_MIN, INT32_MAX));
    return true;
}

int ReadInt(const std::wstring& text) {
    return int(std::wcstol(text.c_str(), nullptr, 10));
}

} // namespace advanced

CAdvancedPage::CAdvancedPage() = default;
CAdvancedPage::~CAdvancedPage() = default;

DuiLib::CControlUI* CAdvancedPage::FindPageControl(const std::wstring& name) {
    if (!m_pPaintManager) return nullptr;
    DuiLib::CControlUI* control = CPageControlLookup(*m_pPaintManager).FindPageControl(name.c_str());
    if (!control) NoteSkinLookupMiss(name.c_str());
    return control;
}

void CAdvancedPage::SetControlVisible(const std::wstring& name, bool visible) {
    if (DuiLib::CControlUI* control = FindPageControl(name)) control->SetVisible(visible);
}

bool CAdvancedPage::IsControlVisible(const std::wstring& name) {
    DuiLib::CControlUI* control = FindPageControl(name);
    return control && control->IsVisible();
}

void CAdvancedPage::SetControlFocus(const std::wstring& name) {
    if (DuiLib::CControlUI* control = FindPageControl(name)) control->SetFocus();
}

void CAdvancedPage::SetControlText(const std::wstring& name, const std::wstring& text) {
    if (DuiLib::CControlUI* control = FindPageControl(name)) {
        control->SetResourceText(false);
        control->SetText(text.c_str());
    }
}

std::wstring CAdvancedPage::GetControlText(const std::wstring& name) {
    DuiLib::CControlUI* control = FindPageControl(name);
    return control ? std::wstring(control->GetText().GetData()) : std::wstring();
}

void CAdvancedPage::SetControlToolTip(const std::wstring& name, const std::wstring& text) {
    if (DuiLib::CControlUI* control = FindPageControl(name)) control->SetToolTip(text.c_str());
}

void CAdvancedPage::SetControlAttribute(const std::wstring& name, const std::wstring& attribute,
                                        const std::wstring& value, bool custom) {
    CPageControlLookup::SetAttributeOf(FindPageControl(name), attribute.c_str(), value.c_str(), custom);
}

std::wstring CAdvancedPage::GetControlCustomAttribute(const std::wstring& name, const std::wstring& attribute) {
    DuiLib::CControlUI* control = FindPageControl(name);
    const wchar_t* value = control ? control->GetCustomAttribute(attribute.c_str()) : nullptr;
    return value ? std::wstring(value) : std::wstring();
}

int CAdvancedPage::GetControlCustomInt(const std::wstring& name, const std::wstring& attribute) {
    return advanced::ReadInt(GetControlCustomAttribute(name, attribute));
}

void CAdvancedPage::RemoveControlCustomAttribute(const std::wstring& name, const std::wstring& attribute) {
    if (DuiLib::CControlUI* control = FindPageControl(name)) control->RemoveCustomAttribute(attribute.c_str());
}

void CAdvancedPage::UnselectCheckBox(const std::wstring& name) {
    if (m_pPaintManager && FindPageControl(name)) CPageControlLookup(*m_pPaintManager).UnselectCheckBox(name.c_str());
}

void CAdvancedPage::SetControlKeymap(const std::wstring& name, int nKey, int nMapType, std::vector<int> keys,
                                     bool bTurbo) {
    DuiLib::CControlUI* control = FindPageControl(name);
    if (!control) return;
    const std::wstring shown = WriteKeymapAttributes(name, nKey, nMapType, keys, bTurbo);
    control->SetResourceText(false);
    control->SetText(shown.c_str());
    control->SetToolTip(shown.c_str());
}

std::wstring CAdvancedPage::WriteKeymapAttributes(const std::wstring& name, int nKey, int nMapType,
                                                  const std::vector<int>& keys, bool bTurbo) {
    DuiLib::CControlUI* control = FindPageControl(name);
    if (!control) return {};
    SetControlAttribute(name, L"bTurbo", bTurbo ? L"1" : L"0", true);
    control->SetBkImage(bTurbo ? kTurboPicture : L"");
    std::wstring indexes, names;
    for (int key : keys) {
        indexes += Decimal(key) + kKeySeparator;
        if (nMapType == 0) names += GetPadKeyName(key) + kKeySeparator;
        else if (nMapType == 1) names += GetKeyboardKeyName(key & 0xFFFF) + kKeySeparator;
    }
    const size_t separator = std::wcslen(kKeySeparator);
    if (!indexes.empty()) indexes.resize(indexes.size() - separator);
    if (!names.empty()) names.resize(names.size() - separator);
    SetControlAttribute(name, L"iDefaultKey", Decimal(nKey), true);
    SetControlAttribute(name, L"KeyType", Decimal(nMapType), true);
    SetControlAttribute(name, L"KeyIndexs", indexes, true);
    SetControlAttribute(name, L"Keys", names, true);
    std::wstring shown;
    for (size_t at = 0;;) {
        const size_t next = names.find(kKeySeparator, at);
        shown += names.substr(at, next == std::wstring::npos ? std::wstring::npos : next - at);
        if (next == std::wstring::npos) break;
        shown += L"+";
        at = next + separator;
    }
    return shown;
}

void CAdvancedPage::GetControlKeymap(const std::wstring& name, int& nKey, int& nMapType, std::vector<int>& keys,
                                     bool& bTurbo) {
    DuiLib::CControlUI* control = FindPageControl(name);
    if (!control) return;
    nKey = 0;
    nMapType = 0;
    bTurbo = false;
    if (const wchar_t* value = control->GetCustomAttribute(L"iDefaultKey")) nKey = advanced::ReadInt(value);
    if (const wchar_t* value = control->GetCustomAttribute(L"KeyIndexs")) {
        keys.clear();
        const std::wstring text = value;
        const size_t separator = std::wcslen(kKeySeparator);
        for (size_t at = 0; at <= text.size();) {
            size_t next = text.find(kKeySeparator, at);
            if (next == std::wstring::npos) next = text.size();
            if (next > at) keys.push_back(advanced::ReadInt(text.substr(at, next - at)));
            at = next + separator;
        }
    }
    if (const wchar_t* value = control->GetCustomAttribute(L"KeyType")) nMapType = advanced::ReadInt(value);
    if (const wchar_t* value = control->GetCustomAttribute(L"bTurbo")) bTurbo = advanced::ReadInt(value) != 0;
}

void CAdvancedPage::WriteBack(const std::function<void(stProfile&)>& edit, bool readBack) {
    CProfileAdaptor* adaptor = CProfileAdaptor::GetInstance();
    stProfile profile = adaptor->GetCurrentProfile();
    edit(profile);
    adaptor->Apply2Gamepad(&profile, false);
    if (!ConnectedVorbo()) return;
    // A write behind an unanswered report makes that report stale: ask again behind the write.
    if (readBack || adaptor->ReportsOutstanding()) adaptor->RequestReport();
}

bool CAdvancedPage::SenderIs(const DuiLib::TNotifyUI& msg, const std::wstring& name) {
    return msg.pSender && wcscasecmp(msg.pSender->GetName().GetData(), name.c_str()) == 0;
}

void CAdvancedPage::LogNotifyAs(const std::string& trace, const DuiLib::TNotifyUI& msg, bool withWParam) {
    const std::wstring method = platform::win32::Utf8ToWide(trace);
    const wchar_t* cls = msg.pSender ? msg.pSender->GetClass() : L"";
    const wchar_t* name = msg.pSender ? msg.pSender->GetName().GetData() : L"";
    if (withWParam)
        LogPrintfW(L"%s, msg.sType(%s), msg.pSender->GetClass(%s), msg.pSender->GetName(%s), msg.wParam(%d)",
                   method.c_str(), msg.sType.GetData(), cls, name, int(msg.wParam));
    else
        LogPrintfW(L"%s, msg.sType(%s), msg.pSender->GetClass(%s), msg.pSender->GetName(%s)", method.c_str(),
                   msg.sType.GetData(), cls, name);
}

bool CAdvancedPage::TakeReportedProfile(const std::string& className, WPARAM wParam, LPARAM lParam,
                                        stProfile& profile) {
    const int code = int(lParam & 0xFF);
    if (!wParam || code < 0x36 || code > 0x37) return false;
    if (!IsCurrentReport()) return false;
    CScopeLog load(className + (code == 0x36 ? "::LoadProfile_v36" : "::LoadProfile_v37"));
    return DecodeReportedProfile(reinterpret_cast<const void*>(wParam), code, profile);
}

bool CAdvancedPage::IsCurrentReport() {
    return CProfileAdaptor::GetInstance()->IsLatestReport();
}

void CAdvancedPage::AskForReport() {
    if (ConnectedVorbo()) CProfileAdaptor::GetInstance()->RequestReport();
}

void CAdvancedPage::ForgetOutstandingReports() {
    CProfileAdaptor::GetInstance()->ForgetOutstandingReports();
}

bool CAdvancedPage::LoadReportedProfile(WPARAM wParam, LPARAM lParam, const std::string& className,
                                        stProfile& profile) {
    const int code = int(lParam & 0xFF);
    const auto* block = reinterpret_cast<const uint8_t*>(wParam);
    if (!block || code < 0x35 || code > 0x37) return false;
    // The image follows the reply's 4-byte head.
    const uint8_t* image = block + 4;
    const char* form = code == 0x35 ? "240_v35" : code == 0x36 ? "280_v36" : "484_v37";
    const size_t sensorAt = code == 0x35   ? offsetof(gamepad_set_240_v35_t, sensorRightKey0)
                            : code == 0x36 ? offsetof(gamepad_set_280_v36_t, sensorRightKey0)
                                           : offsetof(gamepad_set_484_v37_t, sensorRightKey0);
    for (int i = 0; i < 2; ++i)
        LogPrintfA("pstruct_DEV_PROTOCOL_GET_BASE_PROFILE_%s_RESP->set.pa.sensor_r_key[%d] (%d)", form, i,
                   int(image[sensorAt + i]));
    if (code == 0x35 || !IsCurrentReport()) return false;
    CScopeLog load(className + (code == 0x36 ? "::LoadProfile_v36" : "::LoadProfile_v37"));
    if (code == 0x36) {
        gamepad_set_280_v36_t set{};
        std::memcpy(&set, image, sizeof(set));
        CProfileAdaptor::ExtractFromPadSet_280_v36(set, profile);
        CProfileAdaptor::GetInstance()->Set_gamepad_set_t(&set);
    } else {
        gamepad_set_484_v37_t set{};
        std::memcpy(&set, image, sizeof(set));
        CProfileAdaptor::ExtractFromPadSet_484_v37(set, profile);
        CProfileAdaptor::GetInstance()->Set_gamepad_set_t(&set);
    }
    return true;
}

void CAdvancedPage::LogNotification(const std::string& handler, const DuiLib::TNotifyUI& msg) {
    const std::wstring name = platform::win32::Utf8ToWide(handler.c_str());
    LogPrintfW(L"%s, msg.sType(%s), msg.pSender->GetClass(%s), msg.pSender->GetName(%s), msg.wParam(%d)", name.c_str(),
               msg.sType.GetData(), msg.pSender ? msg.pSender->GetClass() : L"",
               msg.pSender ? msg.pSender->GetName().GetData() : L"", int(msg.wParam));
}

std::wstring CAdvancedPage::LanguageText(const wchar_t* id) {
    return DuiLib::CResourceManager::GetInstance()->GetText(id).GetData();
}

std::wstring CAdvancedPage::RangeText(const wchar_t* id, int minimum, int maximum) {
    return platform::win32::FormatW(LanguageText(id).c_str(), minimum, maximum);
}

void CAdvancedPage::ShowRangeToast(const wchar_t* id, int minimum, int maximum) {
    CToast::ShowToast(m_hWnd, RangeText(id, minimum, maximum).c_str(), L"", 0x40, 3000);
}

void CAdvancedPage::BeginCaptureTestMode() {
    if (++g_captures == 1)
        if (IDevice* device = ConnectedVorbo()) device->SetTestMode(1);
}

void CAdvancedPage::EndCaptureTestMode() {
    if (g_captures == 0) return;
    if (--g_captures == 0)
        if (IDevice* device = ConnectedVorbo()) device->SetTestMode(0);
}
