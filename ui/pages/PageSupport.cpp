#include "pages/PageSupport.h"

#include <skinkit/layouts.h>
#include <skinkit/resources.h>

#include "core/Global.h"

namespace pages {

IDevice* Device() {
    return CGlobal::GetInstance()->GetGlobalParam()->pDevice;
}

DuiLib::CControlUI* Find(DuiLib::CPaintManagerUI* pm, const wchar_t* name) {
    return pm ? FindSkinControl(*pm, name) : nullptr;
}

std::wstring Text(const wchar_t* id) {
    return DuiLib::CResourceManager::GetInstance()->GetText(id).GetData();
}

void SetPlainText(DuiLib::CControlUI* control, const std::wstring& text) {
    if (!control) return;
    control->SetResourceText(false);
    control->SetText(text.c_str());
}

void SetCustom(DuiLib::CControlUI* control, const wchar_t* name, const wchar_t* value) {
    if (!control) return;
    control->RemoveCustomAttribute(name);
    control->AddCustomAttribute(name, value);
}

void SelectTab(DuiLib::CPaintManagerUI* pm, const wchar_t* tabName, int index) {
    if (auto* tab = FindAs<DuiLib::CTabLayoutUI>(pm, tabName)) tab->SelectItem(index);
}

bool SenderIs(const DuiLib::TNotifyUI& msg, const wchar_t* name) {
    return msg.pSender && msg.pSender->GetName().CompareNoCase(name) == 0;
}

} // namespace pages
