#include "app/AnalysisBrowser.h"

#include "Ini.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "core/SupportUrls.h"
#include "korvane_hosts.h"
#include "web/WebRequestRecords.h"

namespace main_wnd {

CWebBrowserEx* CreateBrowserControl(const char* method, LPCTSTR pstrClass,
                                    CWebBrowserEventHandlerEx& events) {
    CScopeLog trace(method);
    LogPrintfW(L"%s: pstrClassName(%s)", AnsiToUnicode(method).c_str(), pstrClass ? pstrClass : L"");
    if (!pstrClass || DuiLib::CDuiString(pstrClass).CompareNoCase(L"WebBrowserEx") != 0) return nullptr;
    auto* browser = new CWebBrowserEx();
    browser->SetWebBrowserEventHandler(&events);
    return browser;
}

std::wstring AnalysisPageAddress(Layout layout, int edition, int themeMode) {
    const bool partner = edition == 1;
    std::string address =
        ReadSupportUrl(partner ? "Morvessa_URLs" : "Quelvar_URLs", "Analysis",
                       partner ? KORVANE_ANALYSIS_URL_MORVESSA : KORVANE_ANALYSIS_URL_QUELVAR);
    address += std::string("?Version=") + kApplicationVersion;
    address += "&UIType=";
    address += layout == Layout::Classic ? "Common" : "Modern";
    if (layout == Layout::Modern && (themeMode == 0 || themeMode == 1))
        address += std::string("&ThemeMode=") + (themeMode == 0 ? "Light" : "Dark");
    return AnsiToUnicode(address);
}

void ShowAnalysisPage(CWebBrowserEx* browser, Layout layout) {
    const std::wstring skinIni = CStaticPubFunc::GetExeDirectory() + L"Skin.ini";
    LogPrintfW(L"ini file: %s", skinIni.c_str());
    const CIni ini(skinIni.c_str());
    const int edition = ini.GetInt(L"General", L"Skin", 0, 10);
    const int themeMode = layout == Layout::Modern ? ini.GetInt(L"General", L"ThemeMode", 0, 10) : 0;
    const std::wstring address = AnalysisPageAddress(layout, edition, themeMode);
    LogPrintfW(L"analysis page: %s", address.c_str());
    if (browser) browser->Navigate2(address.c_str());
}

} // namespace main_wnd
