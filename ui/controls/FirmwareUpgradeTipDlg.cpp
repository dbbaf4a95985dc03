#include "controls/FirmwareUpgradeTipDlg.h"

#include <skinkit/resources.h>

#include <algorithm>
#include <initializer_list>

#include "Ini.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "core/ControlLookup.h"
#include "core/Global.h"

namespace {

struct stLanguagePage {
    const wchar_t* language;
    stFirmwareTipPage page;
};

const stLanguagePage kControllerPages[] = {
    {L"chs", {L"/FirmwareUpgradeTip_zh_cn.html", 630, 446}}, {L"cht", {L"/FirmwareUpgradeTip_en_us.html", 630, 544}},
    {L"en", {L"/FirmwareUpgradeTip_en_us.html", 630, 544}},  {L"jp", {L"/FirmwareUpgradeTip_ja_JP.html", 630, 518}},
    {L"kr", {L"/FirmwareUpgradeTip_ko_KR.html", 630, 489}},
};
const stLanguagePage kReceiverPages[] = {
    {L"chs", {L"/DongleFirmwareUpgradeTip_zh_cn.html", 630, 314}},
    {L"en", {L"/DongleFirmwareUpgradeTip_en_us.html", 630, 338}},
    {L"jp", {L"/DongleFirmwareUpgradeTip_ja_JP.html", 630, 339}},
    {L"kr", {L"/DongleFirmwareUpgradeTip_ko_KR.html", 630, 346}},
};

bool IsController(int deviceType, int model) {
    if (deviceType == 0) return model >= 5 && model <= 13;
    for (int type : {11, 13, 15, 19, 21, 23, 24})
        if (deviceType == type) return true;
    return false;
}

bool IsReceiver(int deviceType) {
    for (int type : {12, 14, 16, 18, 20, 25})
        if (deviceType == type) return true;
    return false;
}

template <size_t N> stFirmwareTipPage PageIn(const stLanguagePage (&table)[N], const std::wstring& language) {
    for (const stLanguagePage& row : table)
        if (language == row.language) return row.page;
    for (const stLanguagePage& row : table)
        if (std::wstring(row.language) == L"en") return row.page;
    return table[0].page;
}

} // namespace

stFirmwareTipPage FirmwareTipPage(int deviceType, int model, const std::wstring& language) {
    if (IsReceiver(deviceType)) return PageIn(kReceiverPages, language);
    // A device the tables do not name gets the English controller notes rather than a folder listing.
    return PageIn(kControllerPages, IsController(deviceType, model) ? language : std::wstring(L"en"));
}

std::wstring FirmwareTipAddress(const std::wstring& programFolder, int skin, const stFirmwareTipPage& page) {
    std::wstring address = L"file://" + programFolder + (skin == 1 ? L"html_Morvessa" : L"html") + page.page;
    std::replace(address.begin(), address.end(), L'\\', L'/');
    return address;
}

SKIN_BEGIN_NOTIFY_MAP(CFirmwareUpgradeTipDlg, CModalDialog)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInitialized)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"mouseenter", OnIgnore)
SKIN_ON_NOTIFY(L"mouseleave", OnIgnore)
SKIN_END_NOTIFY_MAP()

CFirmwareUpgradeTipDlg::CFirmwareUpgradeTipDlg() {
    CScopeLog trace("CFirmwareUpgradeTipDlg::CFirmwareUpgradeTipDlg");
}

CFirmwareUpgradeTipDlg::~CFirmwareUpgradeTipDlg() {
    CScopeLog trace("CFirmwareUpgradeTipDlg::~CFirmwareUpgradeTipDlg");
}

void CFirmwareUpgradeTipDlg::InitWindow() {
    CScopeLog trace("CFirmwareUpgradeTipDlg::InitWindow");
}

DuiLib::CControlUI* CFirmwareUpgradeTipDlg::CreateControl(LPCTSTR pstrClass) {
    CScopeLog trace("CFirmwareUpgradeTipDlg::CreateControl");
    LogPrintfW(L"pstrClass : %s", pstrClass ? pstrClass : L"");
    if (!pstrClass || DuiLib::CDuiString(pstrClass).CompareNoCase(L"WebBrowserEx") != 0) return nullptr;
    m_pBrowser = new CWebBrowserEx();
    m_pBrowser->SetWebBrowserEventHandler(&m_eventHandler);
    return m_pBrowser;
}

void CFirmwareUpgradeTipDlg::OnWindowInitialized(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CFirmwareUpgradeTipDlg::OnWindowInitialized");
    LogPrintfW(L"msg.pSender->GetName() : %s", msg.pSender ? msg.pSender->GetName().GetData() : L"");
    SetWindowTextW(m_hWnd, DuiLib::CResourceManager::GetInstance()->GetText(L"zhu_yi_shi_xiang_text"));
    CenterWindow();
    m_pBtnOK = FindSkinControl(m_PaintManager, L"btnOK");
    // Enter activates the focused control: with OK focused, Enter closes the notes as a click does.
    if (m_pBtnOK) m_pBtnOK->SetFocus();
    if (m_pBrowser) {
        m_pBrowser->SetOwnerWnd(m_hWnd);
        m_pBrowser->SetBorderSize(0);
    } else {
        NoteSkinLookupMiss(L"WebBrowserEx");
    }
    LoadTipPage();
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, GetWindowLongW(m_hWnd, GWL_EXSTYLE) ^ WS_EX_TOOLWINDOW);
}

void CFirmwareUpgradeTipDlg::LoadTipPage() {
    CScopeLog trace("CFirmwareUpgradeTipDlg::LoadTipPage");
    const std::wstring folder = CStaticPubFunc::GetExeDirectory();
    const std::wstring iniPath = folder + L"Skin.ini";
    LogPrintfW(L"ini file: %s", iniPath.c_str());
    const int skin = CIni(iniPath.c_str()).GetInt(L"General", L"Skin", 0, 10);
    const stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    const stFirmwareTipPage page = FirmwareTipPage(record.nDeviceType, record.nDeviceSubType,
                                                   DuiLib::CResourceManager::GetInstance()->GetLanguage().GetData());
    ResizeClient(page.cx, page.cy);
    const std::wstring address = FirmwareTipAddress(folder, skin, page);
    LogPrintfW(L"tip page: %s", address.c_str());
    if (m_pBrowser) m_pBrowser->Navigate2(address.c_str());
}

void CFirmwareUpgradeTipDlg::OnClick(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CFirmwareUpgradeTipDlg::OnClick");
    LogPrintfW(L"msg.pSender->GetName() : %s", msg.pSender->GetName().GetData());
    if (msg.pSender == m_pBtnOK) Close(1);
    CModalDialog::OnClick(msg);
}
