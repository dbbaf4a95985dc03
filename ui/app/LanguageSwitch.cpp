#include "app/LanguageSwitch.h"

#include <skinkit/resources.h>

#include "Ini.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "app/LanguageSetup.h"
#include "controls/MenuProfileWnd.h"

namespace language_switch {

bool OnMenuClicked_Setting(DuiLib::WindowImplBase& window, IMainWnd& mainWnd) {
    CScopeLog trace("OnMenuClicked_Setting");
    if (CMenuProfileWnd::ShowMenuProfileWnd(mainWnd.GetHWND()) != 1) return true;
    ApplyStoredLanguage(window, mainWnd);
    return true;
}

void ApplyStoredLanguage(DuiLib::WindowImplBase& window, IMainWnd& mainWnd) {
    const std::wstring path = GetProgramIniPath();
    LogPrintfW(L"ini file: %s", path.c_str());
    const int nLanguage = CIni(path.c_str()).GetInt(L"General", L"Language", 1, 10);
    ApplyLanguage(nLanguage);
    DuiLib::CResourceManager::GetInstance()->ReloadText();
    InvalidateRect(mainWnd.GetHWND(), nullptr, TRUE);
    window.m_PaintManager.NeedUpdate();
    window.m_PaintManager.Invalidate();
    mainWnd.UpdateLanguage();
}

} // namespace language_switch
