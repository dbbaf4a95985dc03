// Renders every dialog of one skin archive in one language to PNG, on the offscreen host:
//   dialog_gallery <program folder> <archive> <language 1-5> <out prefix>
// writes <out prefix>_<dialog>.png for each dialog. Used by scripts/gallery.sh.
#include <skinkit/edit.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/option.h>
#include <skinkit/paint_manager.h>
#include <skinkit/resources.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "Ini.h"
#include "StaticPubFunc.h"
#include "app/LanguageSetup.h"
#include "controls/CurveKeySelectDlg.h"
#include "controls/DigitalBox.h"
#include "controls/FirmwareUpgradeTipDlg.h"
#include "controls/InputBox.h"
#include "controls/MenuProfileWnd.h"
#include "controls/MsgBox.h"
#include "controls/MsgWnd.h"
#include "controls/NormalEditWnd.h"
#include "controls/NotifyWnd.h"
#include "controls/Toast.h"
#include "core/Global.h"
#include "keymap/ControlRegistry.h"
#include "keymap/KeymapBtnUI.h"
#include "keymap/KeymapSelBtnUI.h"
#include "keymap/KeymapSelkeyWnd.h"
#include "win32/text.h"
#include <skinkit/builder.h>
#include <skinkit/container.h>

namespace {

// What the program passes: the tip in the current language.
std::wstring LanguageText(const wchar_t* id) {
    return DuiLib::CResourceManager::GetInstance()->GetText(id).GetData();
}

// The owner the dialogs centre on.
class GalleryOwner : public DuiLib::WindowImplBase {
public:
    LPCTSTR GetWindowClassName() const override { return L"DialogGalleryOwner"; }
    DuiLib::CDuiString GetSkinFile() override { return L"<Window size=\"1280,720\"><VerticalLayout/></Window>"; }
};

template <class Dialog> void RunCreated(HWND owner, const std::function<void(Dialog&)>& fill = nullptr) {
    Dialog dialog;
    if (!dialog.Create(owner, L"", WS_POPUP | WS_VISIBLE, 0)) return;
    dialog.CenterWindow();
    if (fill) fill(dialog);
    dialog.ShowModal();
}

// The key buttons as the editing pages show them: bound to their own key, remapped to two keys, to no
// key, to keyboard keys, and waiting for keys; placed in the picker window so they take its theme.
void ShowKeyButtons(DuiLib::CPaintManagerUI& pm) {
    auto* root = dynamic_cast<DuiLib::CContainerUI*>(pm.FindControl(L"root"));
    DuiLib::CControlUI* tab = pm.FindControl(L"key_sel_tab");
    if (!root || !tab) return;
    tab->SetVisible(false);
    const std::wstring look =
        L" height=\"44\" width=\"168\" font=\"1\" "
        L"normalimage=\"file='UI/key_strip.png' size='32,32'\" "
        L"selectedimage=\"file='UI/key_strip_remapped.png' size='32,32'\" plusimage=\"file='UI/key_plus.png'\" "
        L"nullimage=\"file='UI/key_null.png' size='32,32'\" bordercolor=\"#40808080\" bordersize=\"1\" "
        L"borderround=\"8,8\" ";
    const std::wstring xml =
        L"<VerticalLayout height=\"120\" inset=\"24,12,24,0\" childpadding=\"12\">"
        L"<HorizontalLayout height=\"44\" childpadding=\"12\">"
        L"<KeymapBtn name=\"key_a\" group=\"gr_gallery\" defaultmap=\"0:4\"" + look + L"/>"
        L"<KeymapBtn name=\"key_b\" group=\"gr_gallery\" defaultmap=\"0:4,5\"" + look + L"/>"
        L"<KeymapBtn name=\"key_x\" group=\"gr_gallery\" defaultmap=\"0:-1\"" + look + L"/>"
        L"<KeymapBtn name=\"key_y\" group=\"gr_gallery\" selectedbordercolor=\"#FF5B9BFF\" bordersize=\"2\"" +
        look + L"/></HorizontalLayout>"
        L"<HorizontalLayout height=\"44\" childpadding=\"12\">"
        L"<KeymapSelBtn name=\"key_lb_sel\" defaultmap=\"0:12\"" + look + L"/>"
        L"<KeymapSelBtn name=\"key_rb_sel\" defaultmap=\"0:4,5,6\"" + look + L"/>"
        L"<KeymapSelBtn name=\"key_m1_sel\" defaultmap=\"1:162,67\"" + look + L"/>"
        L"<KeymapSelBtn name=\"key_m2_sel\" defaultmap=\"1:27\"" + look + L"/>"
        L"</HorizontalLayout></VerticalLayout>";
    DuiLib::CDialogBuilder builder;
    DuiLib::CControlUI* rows = builder.Create(xml.c_str(), nullptr, nullptr, &pm);
    if (!rows || !root->AddAt(rows, root->GetItemIndex(tab) + 1)) return;
    // One button waits for keys, as after a click.
    if (auto* waiting = dynamic_cast<CKeymapBtnUI*>(pm.FindControl(L"key_y"))) waiting->Activate();
}

struct stShot {
    const char* name;
    std::function<void(HWND)> open;
    // Runs in the open dialog before the picture is taken.
    std::function<void(DuiLib::CPaintManagerUI&)> prepare;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <program folder> <archive> <language> <out prefix>\n", argv[0]);
        return 2;
    }
    const std::wstring folder = std::filesystem::absolute(argv[1]).wstring() + L"/";
    const std::string prefix = argv[4];
    DuiLib::COffscreenHost host;
    DuiLib::CPaintManagerUI::SetResourceType(2);
    DuiLib::CPaintManagerUI::SetResourcePath(folder.c_str());
    if (!DuiLib::CPaintManagerUI::SetResourceZip(platform::win32::Utf8ToWide(argv[2]).c_str(), true, nullptr)) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return 1;
    }
    RegisterCustomControls();
    const int language = std::atoi(argv[3]);
    if (!ApplyLanguage(language)) return 2;
    // The settings window shows the stored language as chosen.
    CIni(GetProgramIniPath().c_str()).WriteInt(L"General", L"Language", language, 10);
    CGlobal::GetInstance()->GetGlobalParam()->nDeviceType = 0;
    CGlobal::GetInstance()->GetGlobalParam()->nDeviceSubType = 6;

    GalleryOwner owner;
    const HWND ownerHwnd = owner.Create(nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT);
    host.PumpUntilIdle();

    const stShot shots[] = {
        {"msgbox", [](HWND o) {
             CMsgBox::ShowMsgBox(o, L"are_you_sure_reset_device_text", L"tip_text", 0x24, 0, L"gallery", kMsgBoxNoPreset);
         }, nullptr},
        {"msgwnd", [](HWND o) {
             CMsgWnd::ShowMsgWnd(o, L"tip_text", L"are_you_sure_reset_device_text", L"yes_text", L"no_text");
         }, nullptr},
        {"notifywnd", [](HWND o) { CNotifyWnd::ShowNotifyWnd(o, L"tip_text", L"download_failed_text", L"confirm_text"); },
         nullptr},
        {"toast", [](HWND o) { CToast::ShowToast(o, L"RegisterGlobalHotkeyFailed_tips_text", L"", 0x40, 1500); }, nullptr},
        {"toast_download_failed", [](HWND o) { CToast::ShowToast(o, L"download_failed_text", L"", 0x40, 1500); },
         nullptr},
        {"editwnd", [](HWND o) {
             std::wstring text;
             CNormalEditWnd::ShowEditWndWithTip(o, text, L"save_text", L"custom_text", L"confirm_text", L"cancel_text", true);
         }, [](DuiLib::CPaintManagerUI& pm) {
             if (auto* edit = dynamic_cast<DuiLib::CEditUI*>(pm.FindControl(L"editInput"))) edit->SetText(L"Racing setup 2");
             if (DuiLib::CControlUI* ok = pm.FindControl(L"btnConfirm")) ok->Activate();
         }},
        {"menuprofile", [](HWND o) { CMenuProfileWnd::ShowMenuProfileWnd(o); }, nullptr},
        {"inputbox", [](HWND o) {
             CInputBox::ShowInputBox(o, LanguageText(L"Pls_input_config_name_text"), L"tip_text", L"Racing", 1, true);
         }, nullptr},
        {"digitalbox", [](HWND o) {
             CDigitalBox::ShowDigitalBox(o, LanguageText(L"Trigger_the_trip_text_percent_input_tips_text"), L"tip_text", 35, 0,
                                       100);
         }, nullptr},
        {"curvekey", [](HWND o) {
             RunCreated<CCurveKeySelectDlg>(o, [](CCurveKeySelectDlg& d) { d.SetSelectedKeys(L"LT"); });
         }, nullptr},
        // Where the controller's D-pad has moved the focus.
        {"curvekey_focus", [](HWND o) {
             RunCreated<CCurveKeySelectDlg>(o, [](CCurveKeySelectDlg& d) { d.SetSelectedKeys(L"LT"); });
         }, [](DuiLib::CPaintManagerUI& pm) {
             if (DuiLib::CControlUI* key = pm.FindControl(L"option_B")) key->SetFocus();
         }},
        {"keymap_pad", [](HWND o) {
             CKeymapSelkeyWnd picker;
             CKeymapSelkeyWnd::ShowSelWnd(o, &picker, 4, 0, {4, 5}, CKeymapSelkeyWnd::kTurboOn);
         }, [](DuiLib::CPaintManagerUI& pm) {
             if (DuiLib::CControlUI* key = pm.FindControl(L"btn_key_x")) key->SetFocus();
         }},
        {"keymap_keyboard", [](HWND o) {
             CKeymapSelkeyWnd picker;
             CKeymapSelkeyWnd::ShowSelWnd(o, &picker, 4, 1, {0xA2, 0x43}, CKeymapSelkeyWnd::kTurboHidden);
         }, nullptr},
        {"keymap_buttons", [](HWND o) {
             CKeymapSelkeyWnd picker;
             CKeymapSelkeyWnd::ShowSelWnd(o, &picker, 4, 0, {4}, CKeymapSelkeyWnd::kTurboHidden);
         }, ShowKeyButtons},
        // The gallery runs outside the program folder: the notes are shown from there.
        {"firmwaretip", [](HWND o) { RunCreated<CFirmwareUpgradeTipDlg>(o); }, [&folder](DuiLib::CPaintManagerUI& pm) {
             const stFirmwareTipPage page =
                 FirmwareTipPage(0, 6, DuiLib::CResourceManager::GetInstance()->GetLanguage().GetData());
             if (auto* browser = dynamic_cast<DuiLib::CWebBrowserUI*>(pm.FindControl(L"wbFirmwareTip")))
                 browser->Navigate2(FirmwareTipAddress(folder, 0, page).c_str());
         }},
    };
    int status = 0;
    for (const stShot& shot : shots) {
        const std::string png = prefix + "_" + shot.name + ".png";
        host.SetModalLoopHook([&](HWND hwnd) {
            host.PumpUntilIdle();
            auto* wnd = dynamic_cast<DuiLib::WindowImplBase*>(
                reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
            if (shot.prepare && wnd) shot.prepare(wnd->m_PaintManager);
            host.PumpUntilIdle();
            if (IsWindow(hwnd) && !host.WritePng(hwnd, png)) status = 1;
            if (IsWindow(hwnd)) DestroyWindow(hwnd);
        });
        shot.open(ownerHwnd);
        std::printf("%s\n", png.c_str());
    }
    host.SetModalLoopHook(nullptr);
    DestroyWindow(ownerHwnd);
    host.PumpUntilIdle();
    return status;
}
