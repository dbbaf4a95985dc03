// The editor's key-mapping section: the turbo check boxes beside the key buttons.
// A box learns its key only from the button its user data names, so a box whose button is missing
// (or whose name gives no key) changes nothing.
#include <skinkit/option.h>

#include <string>

#include "Log.h"
#include "config/ConfigUIMgr.h"
#include "core/Global.h"
#include "keymap/KeyCodes.h"

namespace {

constexpr const wchar_t* kTurboPrefix = L"checkbox_turbo_";

// Whether the sender is one of the turbo boxes ("checkbox_turbo_m1" … "checkbox_turbo_view", any case).
bool IsTurboBox(const DuiLib::CDuiString& name) {
    const std::wstring text = name.GetData(), prefix = kTurboPrefix;
    if (text.size() <= prefix.size()) return false;
    if (DuiLib::CDuiString(text.substr(0, prefix.size()).c_str()).CompareNoCase(kTurboPrefix) != 0) return false;
    const int index = GetKeyIndexByName((L"key_" + text.substr(prefix.size())).c_str());
    return index >= 0 && index < 21;
}

} // namespace

bool CConfigUIMgr::KeymapSelectChanged(DuiLib::TNotifyUI& msg) {
    if (!msg.pSender) return false;
    const DuiLib::CDuiString& name = msg.pSender->GetName();
    if (!IsTurboBox(name)) return false;
    ToggleTurbo(msg);
    return true;
}

void CConfigUIMgr::ToggleTurbo(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CConfigUIMgr::ToggleTurbo");
    auto* box = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
    if (!box) return;
    LogPrintfW(L"pTurbo->GetName(%s)", box->GetName().GetData());
    const bool capture = CGlobal::GetInstance()->IsSupportPressKeyCmd();
    std::wstring buttonName = box->GetUserData().GetData();
    if (!capture) buttonName += L"_sel";
    DuiLib::CControlUI* button = FindConfigControl(buttonName.c_str());
    if (!button) return;
    const int index = capture ? GetKeyIndexByName(button->GetName().GetData())
                              : GetKeyIndexBySelName(button->GetName().GetData());
    if (index < 0 || index >= kEditorKeyCount) return;
    stProfile* profile = EditedProfile();
    if (!profile) return;
    profile->keymap[index].bTurbo = box->IsSelected() ? 1 : 0;
    ApplyEdited(false);
}
