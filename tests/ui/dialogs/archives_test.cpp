// Every dialog is built from every archive in every language: each control its code looks up is
// found, each language id it shows has a text, and it closes.
#include <skinkit/container.h>
#include <skinkit/resources.h>
#include <skinkit/text_extent.h>

#include <functional>
#include <string>
#include <tuple>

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
#include "core/ControlLookup.h"
#include "dialog_fixture.h"
#include "win32/text.h"

using namespace dialog_test;

namespace {

template <class Dialog> void RunCreated(HWND owner) {
    Dialog dialog;
    if (!dialog.Create(owner, L"", WS_POPUP | WS_VISIBLE, 0)) {
        ADD_FAILURE() << "cannot be created";
        return;
    }
    dialog.CenterWindow();
    dialog.ShowModal();
}

struct stDialog {
    const char* name;
    std::function<void(HWND)> open;
};

const stDialog kDialogs[] = {
    {"MsgBox", [](HWND o) { CMsgBox::ShowMsgBox(o, L"tip_text", L"tip_text", 0x23, 0, L"archive_check", kMsgBoxNoPreset); }},
    {"MsgWnd", [](HWND o) { CMsgWnd::ShowMsgWnd(o, L"tip_text", L"tip_text", L"", L""); }},
    {"NotifyWnd", [](HWND o) { CNotifyWnd::ShowNotifyWnd(o, L"", L"tip_text", L""); }},
    {"Toast", [](HWND o) { CToast::ShowToast(o, L"tip_text", L"tip_text", 0x40, 1500); }},
    {"EditWnd",
     [](HWND o) {
         std::wstring text;
         CNormalEditWnd::ShowEditWndWithTip(o, text, L"save_text", L"tip_text", L"", L"", true);
     }},
    {"MenuProfileWnd", [](HWND o) { CMenuProfileWnd::ShowMenuProfileWnd(o); }},
    {"InputBox", [](HWND o) { CInputBox::ShowInputBox(o, L"Name", L"tip_text", L"", 0, true); }},
    {"DigitalBox", [](HWND o) { CDigitalBox::ShowDigitalBox(o, L"Value", L"tip_text", 50, 0, 100); }},
    {"CurveKeySelectDlg", RunCreated<CCurveKeySelectDlg>},
    {"FirmwareUpgradeTipDlg", RunCreated<CFirmwareUpgradeTipDlg>},
};

void CollectTextIds(DuiLib::CControlUI* control, std::vector<std::wstring>& out) {
    if (!control) return;
    if (control->IsResourceText()) out.push_back(control->GetText().GetData());
    if (auto* container = dynamic_cast<DuiLib::IContainerUI*>(control))
        for (int i = 0; i < container->GetCount(); ++i) CollectTextIds(container->GetItemAt(i), out);
}

class EveryArchive : public ::testing::TestWithParam<std::tuple<std::string, int>>, public DialogFixture {
protected:
    void SetUp() override { SetUpDialogs(std::get<0>(GetParam()), std::get<1>(GetParam())); }
    void TearDown() override { TearDownDialogs(); }
};

TEST_P(EveryArchive, BuildsEachDialogWithoutALookupMissAndWithEveryText) {
    for (const stDialog& dialog : kDialogs) {
        bool opened = false;
        WhenOpen([&](HWND hwnd) {
            opened = true;
            const std::vector<std::wstring> misses = TakeSkinLookupMisses();
            EXPECT_TRUE(misses.empty()) << dialog.name << " lacks " << ::testing::PrintToString(misses);
            std::vector<std::wstring> ids;
            CollectTextIds(WindowOf(hwnd)->m_PaintManager.GetRoot(), ids);
            for (const std::wstring& id : ids)
                EXPECT_NE(DuiLib::CResourceManager::GetInstance()->GetText(id.c_str()), id.c_str())
                    << dialog.name << ": " << platform::win32::WideToUtf8(id);
            DestroyWindow(hwnd);
        });
        dialog.open(ownerHwnd);
        EXPECT_TRUE(opened) << dialog.name;
    }
}

// The text window's prompt is one line: in every language each prompt fits it whole.
TEST_P(EveryArchive, EveryPromptOfTheTextWindowFitsItsLine) {
    for (const wchar_t* title : {L"save_text", L"new_macro_text", L"rename_text", L"import_config_text",
                                 L"import_macro_text", L"share_text"}) {
        WhenOpen([&](HWND hwnd) {
            DuiLib::CPaintManagerUI& pm = WindowOf(hwnd)->m_PaintManager;
            DuiLib::CControlUI* prompt = pm.FindControl(L"labelPrompt");
            ASSERT_NE(prompt, nullptr);
            const std::wstring text = prompt->GetText().GetData();
            SIZE extent{0, 0};
            ASSERT_TRUE(GetTextExtentPoint32W(pm.GetPaintDC(), text.c_str(), static_cast<int>(text.size()), &extent));
            const RECT box = prompt->GetPos();
            EXPECT_LE(extent.cx, box.right - box.left) << platform::win32::WideToUtf8(title) << ": "
                                                       << platform::win32::WideToUtf8(text);
            EXPECT_GE(box.bottom - box.top, extent.cy) << platform::win32::WideToUtf8(title);
            DestroyWindow(hwnd);
        });
        std::wstring text;
        CNormalEditWnd::ShowEditWndWithTip(ownerHwnd, text, title, L"custom_text", L"confirm_text", L"cancel_text",
                                           true);
    }
}

INSTANTIATE_TEST_SUITE_P(ArchivesAndLanguages, EveryArchive,
                         ::testing::Combine(::testing::ValuesIn(ArchiveNames()), ::testing::Range(1, 6)),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, int>>& info) {
                             std::string name = std::get<0>(info.param);
                             name = name.substr(0, name.size() - 4);
                             return name + "_" + std::to_string(std::get<1>(info.param));
                         });

} // namespace
