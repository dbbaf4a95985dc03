#include "controls/MenuProfileWnd.h"

#include <skinkit/option.h>

#include "Ini.h"
#include "StaticPubFunc.h"
#include "core/ControlLookup.h"

namespace {

// One table for reading and writing, so what is saved is what is shown next time.
struct stLanguageOption {
    int value;
    LPCTSTR option;
};
const stLanguageOption kLanguageOptions[] = {
    {1, L"opt_lang_chs"}, {2, L"opt_lang_en"}, {3, L"opt_lang_jp"}, {4, L"opt_lang_kr"}, {5, L"opt_lang_cht"},
};

} // namespace

SKIN_BEGIN_NOTIFY_MAP(CMenuProfileWnd, CModalDialog)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInitialized)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_END_NOTIFY_MAP()

int CMenuProfileWnd::ShowMenuProfileWnd(HWND owner) {
    CMenuProfileWnd wnd;
    wnd.RunModal(owner, kPopupWindowStyle, WS_EX_TOOLWINDOW, L"MenuProfileWnd");
    return wnd.m_nResult;
}

void CMenuProfileWnd::InitWindow() {
    const CIni ini(GetProgramIniPath().c_str());
    const int stored = ini.GetInt(L"General", L"Language", 0, 10);
    for (const stLanguageOption& entry : kLanguageOptions) {
        auto* option = FindSkinControlAs<DuiLib::COptionUI>(m_PaintManager, entry.option);
        if (option && entry.value == stored) option->Selected(true, false);
    }
}

void CMenuProfileWnd::Save() {
    for (const stLanguageOption& entry : kLanguageOptions) {
        auto* option = dynamic_cast<DuiLib::COptionUI*>(m_PaintManager.FindControl(entry.option));
        if (!option || !option->IsSelected()) continue;
        const CIni ini(GetProgramIniPath().c_str());
        ini.WriteInt(L"General", L"Language", entry.value, 10);
        break;
    }
    Finish(1);
}

void CMenuProfileWnd::OnClick(DuiLib::TNotifyUI& msg) {
    if (msg.pSender->GetName() == L"btn_save_profile") return Save();
    CModalDialog::OnClick(msg);
}
