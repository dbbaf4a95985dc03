// What the modern window shows of the connected device: its pictures from the skin, its names and
// version, the device list, the connection mode with the charging indicator or the battery bar, and
// the start page's background while the connect view is showing.
#include <skinkit/combo.h>
#include <skinkit/label.h>
#include <skinkit/list.h>
#include <skinkit/progress.h>
#include <skinkit/resources.h>

#include <cstdio>

#include "Log.h"
#include "app/DeviceViewText.h"
#include "app/MainWndModern.h"
#include "core/ControlLookup.h"
#include "core/Global.h"

namespace {

constexpr int kDeviceListRowHeight = 26;

} // namespace

void CMainWndModern::SetRequiredText(const wchar_t* name, const wchar_t* text) {
    if (DuiLib::CControlUI* control = FindSkinControl(m_PaintManager, name)) control->SetText(text);
}

void CMainWndModern::SetDeviceNameText(DuiLib::CControlUI* label, const wchar_t* name) {
    if (!label) return;
    // The name is a language text id, shown in the current language.
    label->SetResourceText(true);
    label->SetText(name);
}

void CMainWndModern::SwitchDeviceUI() {
    CScopeLog trace("CMainWndModern::SwitchDeviceUI");
    CGlobal& global = *CGlobal::GetInstance();
    const std::wstring folder = global.GetDeviceImgDir();
    const struct {
        const wchar_t* control;
        const wchar_t* file;
    } pictures[] = {{L"labelCurrentDeviceImage", L"device_enable.png"},
                    {L"labelDeviceImageInConfigWindow", L"device.png"},
                    {L"label_upgrade_device", L"device_upgrade.png"}};
    for (const auto& picture : pictures)
        if (DuiLib::CControlUI* control = FindSkinControl(m_PaintManager, picture.control))
            control->SetBkImage(device_view::PictureOf(folder.c_str(), picture.file).GetData());

    const std::wstring name = global.GetDeviceName();
    const DuiLib::CDuiString version = device_view::ShownVersion();
    SetDeviceNameText(FindSkinControl(m_PaintManager, L"labelCurrentDeviceName"), name.c_str());
    SetRequiredText(L"labelCurrentDeviceVersion", version.GetData());
    AddDeviceListEntry(name.c_str());
    // The start page stops asking for a controller once one is there.
    SetRequiredText(L"labelStartHeading", L"device_ready_heading_text");
    SetRequiredText(L"labelStartHint", L"device_ready_hint_text");

    for (const wchar_t* label : {L"labelDeviceNameInAdvanceConfig", L"labelDeviceNameInMainFunction",
                                 L"labelDeviceNameInConfigWindow"})
        SetDeviceNameText(FindControl(label), name.c_str());
    SetControlText(L"labelDeviceVersionInConfigWindow", version.GetData());

    const DuiLib::CDuiString versionText = device_view::VersionText();
    SetControlText(L"labelCurrentConfigDescription", version.GetData());
    SetDeviceNameText(FindSkinControl(m_PaintManager, L"label_upgrade_device_name"), name.c_str());
    SetRequiredText(L"label_upgrade_device_version", versionText.GetData());

    if (global.IsSupportPressKeyCmd()) ShowKeyGroups();
}

void CMainWndModern::AddDeviceListEntry(const wchar_t* name) {
    auto* list = FindSkinControlAs<DuiLib::CComboUI>(m_PaintManager, L"comboDeviceList");
    if (!list) return;
    auto* row = new DuiLib::CListContainerElementUI;
    auto* label = new DuiLib::CLabelUI;
    label->SetFont(list->GetItemFont());
    label->SetTextStyle(list->GetItemTextStyle());
    label->SetTextPadding(list->GetItemTextPadding());
    label->SetTextColor(list->GetItemTextColor());
    label->SetResourceText(true);
    label->SetText(name);
    row->Add(label);
    row->SetResourceText(true);
    row->SetName(name);
    row->SetText(name);
    row->SetFixedHeight(kDeviceListRowHeight);
    list->Add(row);
    list->SelectItem(1, false);
}

void CMainWndModern::ShowKeyGroups() {
    // Only the command's own group is switched; without it both groups stay as the skin has them.
    for (auto [group, visible] : {std::pair{L"gr_keymap", true}, std::pair{L"gr_keymap_sel", false}}) {
        if (const std::vector<DuiLib::CControlUI*>* options = m_PaintManager.GetOptionGroup(group))
            for (DuiLib::CControlUI* option : *options)
                option->SetVisible(visible);
    }
}

void CMainWndModern::ShowConnectionMode(bool wireless) {
    if (DuiLib::CControlUI* mode = FindControl(L"labelConnectionMode"))
        mode->SetBkImage(wireless ? L"file='UI\\ConnectionMode_Wireless.png' dest='15,5,35,25' "
                                  : L"file='UI\\ConnectionMode_Wire.png' dest='15,5,35,25' ");
    SetControlVisible(L"labelPowerCharging", !wireless);
    SetControlVisible(L"progressPower", wireless);
}

void CMainWndModern::ShowBatteryLevel(int percent) {
    if (auto* bar = dynamic_cast<DuiLib::CProgressUI*>(FindControl(L"progressPower"))) bar->SetValue(percent);
    wchar_t text[16];
    swprintf_s(text, L"%d%%", percent);
    SetControlText(L"labelPowerPercent", text);
}

void CMainWndModern::OnPageSwitch() {
    if (IsControlVisible(L"btn_connect_device")) {
        SetControlText(L"labelOperationTips", L"");
        SetControlFocus(L"btn_connect_device");
        SetControlBkImage(L"MainWnd", L"UI\\bk.Main.png");
    } else {
        SetControlBkImage(L"MainWnd", L"");
    }
}
