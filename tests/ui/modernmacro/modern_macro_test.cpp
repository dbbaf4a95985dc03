// The modern window's macro page as the user works it: the real window over a modern archive on the
// offscreen host, the controller simulated under umockdev behind libTarnox, and the stand-in web
// service on free loopback ports, handing out ids above 2^32. Dialogs are answered from the modal-loop
// hook.
#include <gtest/gtest.h>

#include <skinkit/combo.h>
#include <skinkit/container.h>
#include <skinkit/label.h>
#include <skinkit/option.h>
#include <skinkit/list.h>
#include <skinkit/menu.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/resources.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <functional>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "StaticPubFunc.h"
#include "TarnoxLibrary.h"
#include "TempDir.h"
#include "WindowMessages.h"
#include "app/DeviceBlocks.h"
#include "app/MainWndModern.h"
#include "control_fit.h"
#include "controls/InputBox.h"
#include "controls/MsgBox.h"
#include "controls/NormalEditWnd.h"
#include "controls/NotifyWnd.h"
#include "controls/Toast.h"
#include "core/Global.h"
#include "keymap/MacroPage.h"
#include "keymap/MacromapBtnUI.h"
#include "macro_account.h"
#include "macro_slots.h"
#include "main_window.h"
#include "profile/ProfileAdaptor.h"
#include "simcontroller/SimController.h"
#include "stand_in.h"
#include "test_window.h"
#include "web/MacAddress.h"
#include "web/WebServiceAccessCenter.h"
#include "win32/format.h"

namespace {

using simcontroller::ModelByUsbId;
using simcontroller::SimController;
using simcontroller::Testbed;

// Long enough that only a fault makes a test wait for it.
constexpr int kPatienceMs = 90000;
constexpr const char* kListPath = "/dev/queryMacroList";
constexpr int64_t kAbove32Bits = int64_t(1) << 32;

device_test::TarnoxLibrary* g_library = nullptr;
// The recording frames the window has handled and freed.
std::atomic<int> g_recordFramesFreed{0};
void FreeThroughLibrary(void* block) {
    if (block && static_cast<const uint8_t*>(block)[2] == 0xFD) ++g_recordFramesFreed;
    g_library->Free(block);
}

std::wstring Text(const wchar_t* id) {
    return DuiLib::CResourceManager::GetInstance()->GetText(id).GetData();
}

// A dialog the test expects, and how it answers it.
struct stAnswer {
    enum class Kind { Input, MsgBox, Toast, Notify, Text } kind;
    std::wstring input;    // typed into an input box
    const wchar_t* button; // clicked (none for a toast)
    std::wstring shown;    // a part of the text it must show; empty: any
};
using Kind = stAnswer::Kind;

class ModernMacroPage : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(Testbed::PreloadActive()) << "run with LD_PRELOAD=libumockdev-preload.so.0";
        ASSERT_TRUE(m_library.Bound());
        ASSERT_FALSE(std::string(CMacAddress::GetMacAddressEx()).empty()) << "no adapter address";
        m_server = web_test::StartStandIn(m_dir.path());
        m_server->switches().SetLargeIds(true);
        g_library = &m_library;
        m_previousReleaser = SetDeviceBlockReleaser(FreeThroughLibrary);
        m_sim = std::make_unique<SimController>(m_testbed, *ModelByUsbId(m_vendorId, m_productId));
        if (!m_onCable) m_sim->SetSetting(0xFA, {0});

        mainwnd_test::UseArchive(GetParam());
        m_window = new CMainWndModern();
        m_hWnd = mainwnd_test::CreateShown(*m_window, m_host);
        ASSERT_NE(m_hWnd, nullptr);
        ASSERT_NE(Page(), nullptr);
        m_host.SetModalLoopHook([this](HWND hwnd) { OnModal(hwnd); });
        m_device = m_library.Create(m_hWnd);
        ASSERT_NE(m_device, nullptr);
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = m_device;
        ASSERT_TRUE(Pump([&] { return Control(L"btn_connect_device")->IsEnabled(); })) << "no connection";
        Click(L"btn_connect_device");
        ASSERT_TRUE(Pump([&] { return !CGlobal::GetInstance()->GetDeviceUUID().empty(); })) << "no controller id";
        // The window keeps how long the controller's macros may be from its size reply.
        ASSERT_TRUE(Pump([&] { return MacroRoom() > 0; })) << "the controller's macro room stayed unknown";
        Select(L"optionMainFunctionMacro");
        // The controller's id loads the (empty) list.
        ASSERT_TRUE(Pump([&] { return ListShown(); })) << "the controller's id did not load the list";
        m_host.PumpUntilIdle();
    }

    void TearDown() override {
        m_host.SetModalLoopHook(nullptr);
        EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " dialogs expected did not open";
        if (m_device) m_library.Destroy(m_device);
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = nullptr;
        testwin::Drain();
        mainwnd_test::DestroyAndDrain(m_hWnd);
        m_sim.reset();
        SetDeviceBlockReleaser(m_previousReleaser);
        g_library = nullptr;
        if (m_server) m_server->Stop();
        web_service::ResetHosts();
        DuiLib::CResourceManager& texts = *DuiLib::CResourceManager::GetInstance();
        // The texts are process-wide: the next test starts in English.
        texts.SetLanguage(L"en");
        texts.LoadLanguage(L"lang\\lan_en.xml");
    }

    static CWebServiceAccessCenter* center() { return CWebServiceAccessCenter::GetInstance(); }
    // Switches the window to a language as the settings page does.
    void UseLanguage(const wchar_t* code) {
        DuiLib::CResourceManager& texts = *DuiLib::CResourceManager::GetInstance();
        texts.SetLanguage(code);
        ASSERT_TRUE(texts.LoadLanguage((std::wstring(L"lang\\lan_") + code + L".xml").c_str()));
        texts.ReloadText();
        PostMessageW(m_hWnd, WM_LanguageChanged, 0, 0);
        m_host.PumpUntilIdle();
    }
    static int MacroRoom() {
        int length = 0;
        CGlobal::GetInstance()->GetProfileSize(nullptr, nullptr, &length);
        return length;
    }
    bool Pump(const std::function<bool()>& done) { return testwin::PumpUntil(done, kPatienceMs); }
    CMainFunctionsMacroVirtualWnd* Page() const {
        return dynamic_cast<CMainFunctionsMacroVirtualWnd*>(m_window->GetVirtualWnd(L"MainFunctionsMacroVirtualWnd"));
    }
    DuiLib::CControlUI* Control(const wchar_t* name) const { return m_window->m_PaintManager.FindControl(name); }
    void Click(const wchar_t* name) {
        DuiLib::CControlUI* control = Control(name);
        ASSERT_NE(control, nullptr) << platform::win32::WideToUtf8(name);
        m_window->m_PaintManager.SendNotify(control, L"click");
        m_host.PumpUntilIdle();
    }
    void Select(const wchar_t* name) {
        auto* option = dynamic_cast<DuiLib::COptionUI*>(Control(name));
        ASSERT_NE(option, nullptr);
        option->Selected(true, true);
        m_host.PumpUntilIdle();
    }
    bool ListShown() const {
        DuiLib::CControlUI* refresh = Control(L"btnRefreshMacroList");
        return refresh && refresh->IsVisible() && !Control(L"gifAnimLoadingMacroList")->IsVisible();
    }
    bool ReloadUntilRows(size_t rows) {
        Click(L"btnRefreshMacroList");
        return Pump([&] { return ListShown() && Page()->Macros().size() == rows; });
    }
    DuiLib::CControlUI* RowControl(size_t row, const wchar_t* name) const {
        return m_window->m_PaintManager.FindSubControlByName(Page()->Macros()[row].listRow, name);
    }
    std::wstring RowText(size_t row, const wchar_t* name) const {
        DuiLib::CControlUI* control = RowControl(row, name);
        return control ? control->GetText().GetData() : L"";
    }

    void StoreOnServer(const web_test::stStoredMacro& stored) { m_account.Store(stored); }
    stMacroInfo Stored(const std::string& name) { return m_account.Find(name); }
    // The row of a name; -1 when no row shows it.
    int RowOf(const std::string& name) const {
        for (size_t i = 0; i < Page()->Macros().size(); ++i)
            if (Page()->Macros()[i].macroName == name) return int(i);
        return -1;
    }
    int64_t IdOf(const std::string& name) const { return Page()->Macros()[size_t(RowOf(name))].id; }
    // A choice in the item menu, as the kit reports it.
    void Choose(const wchar_t* item, int64_t id) { Choose(item, std::to_wstring(id)); }
    void Choose(const wchar_t* item, const std::wstring& userData) {
        auto* record = new DuiLib::MenuCmdRecord{item, userData.c_str(), L""};
        PostMessageW(m_hWnd, WM_MENUCLICK, reinterpret_cast<WPARAM>(record), 0);
        m_host.PumpUntilIdle();
    }
    int MacroWrites(uint8_t slot) const { return web_test::MacroWrites(*m_sim, slot); }
    int SavesAfterLastMacroWrite() const { return web_test::SavesAfterLastMacroWrite(*m_sim); }
    static simcontroller::Bytes StepsOf(const simcontroller::Bytes& slot) { return web_test::StepsOf(slot); }
    // The list reloaded after a change and shows a row of the name with that in-use state.
    bool ListedWithUse(const std::string& name, int inUse) {
        return Pump([&] {
            const int row = RowOf(name);
            return ListShown() && row >= 0 && Page()->Macros()[size_t(row)].inUse == inUse;
        });
    }

    // ---- the editor
    // Opens the listed macro of a name in the editor.
    void OpenEditor(const std::string& name) {
        Expect({Kind::Toast, L"", nullptr, Text(L"LoadComplete_text")});
        Choose(L"menu_edit_macro", IdOf(name));
        ASSERT_TRUE(AllAnswered());
        ASSERT_TRUE(Control(L"vlMacroEdit")->IsVisible());
    }
    DuiLib::CContainerUI* Steps() const { return dynamic_cast<DuiLib::CContainerUI*>(Control(L"macro_list_vlayout")); }
    // The rows of the step list (after its three fixed items).
    int StepRows() const { return Steps()->GetCount() - 3; }
    DuiLib::CControlUI* StepControl(int step, const wchar_t* name) const {
        return m_window->m_PaintManager.FindSubControlByName(Steps()->GetItemAt(step + 3), name);
    }
    void Notify(DuiLib::CControlUI* control, const wchar_t* type) {
        ASSERT_NE(control, nullptr);
        m_window->m_PaintManager.SendNotify(control, type);
        m_host.PumpUntilIdle();
    }
    // Types into an edit (each change filtered as typed) and commits it.
    void Type(DuiLib::CControlUI* edit, const wchar_t* text) {
        edit->SetText(text);
        Notify(edit, L"textchanged");
        Notify(edit, L"edit_value_save");
    }
    void SelectItem(const wchar_t* combo, int item) {
        auto* box = dynamic_cast<DuiLib::CComboUI*>(Control(combo));
        ASSERT_NE(box, nullptr);
        box->SelectItem(item);
        m_host.PumpUntilIdle();
    }
    int ComboItem(const wchar_t* combo) const { return dynamic_cast<DuiLib::CComboUI*>(Control(combo))->GetCurSel(); }
    bool KeySelected(int key) const {
        static const wchar_t* const names[] = {L"option_macro_key_m1", L"option_macro_key_m2", L"option_macro_key_m3",
                                               L"option_macro_key_m4"};
        return dynamic_cast<DuiLib::COptionUI*>(Control(names[key]))->IsSelected();
    }
    // The steps of a stored macro.
    static std::list<stMacroStep> StepsOfStored(const stMacroInfo& stored) {
        stMacroProfile macro;
        EXPECT_TRUE(CProfileAdaptor::Convert2AppMacroProfile(stored, &macro));
        return macro.lstSteps;
    }
    void Save() {
        Expect({Kind::Toast, L"", nullptr, Text(L"Complete_text")});
        Click(L"btnMacroEditSave");
        ASSERT_TRUE(Pump([&] { return m_answers.empty() && !Control(L"vlMacroEdit")->IsVisible() && ListShown(); }));
    }

    void Expect(stAnswer answer) { m_answers.push_back(std::move(answer)); }
    bool AllAnswered() { return Pump([&] { return m_answers.empty(); }); }
    void OnModal(HWND hwnd) {
        auto* wnd = dynamic_cast<DuiLib::WindowImplBase*>(
            reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
        ASSERT_NE(wnd, nullptr);
        const Kind kind = dynamic_cast<CInputBox*>(wnd)        ? Kind::Input
                          : dynamic_cast<CMsgBox*>(wnd)        ? Kind::MsgBox
                          : dynamic_cast<CToast*>(wnd)         ? Kind::Toast
                          : dynamic_cast<CNormalEditWnd*>(wnd) ? Kind::Text
                                                               : Kind::Notify;
        auto text = [&](const wchar_t* name) {
            DuiLib::CControlUI* control = wnd->m_PaintManager.FindControl(name);
            return control ? std::wstring(control->GetText().GetData()) : std::wstring();
        };
        const std::wstring shown = kind == Kind::Toast    ? text(L"labelText")
                                   : kind == Kind::Notify ? text(L"msg_text")
                                   : kind == Kind::MsgBox ? text(L"labelMessage")
                                   : kind == Kind::Text   ? text(L"editInput")
                                                          : text(L"richeditTipText");
        if (m_answers.empty()) {
            ADD_FAILURE() << "an unexpected dialog opened: " << platform::win32::WideToUtf8(shown);
            wnd->Close(kind == Kind::Toast ? 1 : 0);
            return;
        }
        const stAnswer answer = m_answers.front();
        m_answers.pop_front();
        EXPECT_EQ(int(kind), int(answer.kind)) << platform::win32::WideToUtf8(shown);
        EXPECT_NE(shown.find(answer.shown), std::wstring::npos) << platform::win32::WideToUtf8(shown);
        if (kind == Kind::Text) m_shownText = shown;
        if (kind == Kind::Toast) {
            wnd->Close(1);
            return;
        }
        if (kind == Kind::Input)
            if (DuiLib::CControlUI* edit = wnd->m_PaintManager.FindControl(L"editInputText"))
                edit->SetText(answer.input.c_str());
        DuiLib::CControlUI* button = wnd->m_PaintManager.FindControl(answer.button);
        ASSERT_NE(button, nullptr);
        wnd->m_PaintManager.SendNotify(button, L"click");
    }
    void Render(const char* name) {
        if (const char* dir = std::getenv("KORVANE_RENDER_DIR")) {
            m_host.PumpUntilIdle();
            const std::string archive(GetParam());
            m_host.WritePng(m_hWnd, std::string(dir) + "/" + name + "_" + archive.substr(0, archive.find('.')) + ".png");
        }
    }

    // ---- recording
    void StartRecording() {
        Expect({Kind::MsgBox, L"", L"btnYes", Text(L"clear_macro_text")});
        Click(L"btnStartMacroRecord");
        ASSERT_TRUE(AllAnswered());
        ASSERT_TRUE(Pump([&] { return m_sim->MacroRecording().has_value(); })) << "the recording did not start";
    }
    // One frame from the controller, waited for until the window has handled it.
    void SendFrame(int index, const std::vector<int>& codes, int units) {
        const int freed = g_recordFramesFreed;
        m_sim->SendMacroRecordFrame(web_test::RecordFrame(index, codes, units));
        ASSERT_TRUE(Pump([&] { return g_recordFramesFreed > freed; })) << "frame " << index << " was not handled";
        m_host.PumpUntilIdle();
    }
    std::wstring StepText(int step, const wchar_t* name) const { return StepControl(step, name)->GetText().GetData(); }
    // The steps' keys in order, each step's keys sorted.
    static std::vector<std::vector<int>> KeysOf(const std::list<stMacroStep>& steps) {
        std::vector<std::vector<int>> keys;
        for (const stMacroStep& step : steps) {
            keys.emplace_back(step.keys, step.keys + step.nKeyCount);
            std::sort(keys.back().begin(), keys.back().end());
        }
        return keys;
    }

    testing_support::TempDir m_dir;
    uint16_t m_vendorId = 0x054C, m_productId = 0x0DF2;
    bool m_onCable = true;
    std::unique_ptr<webservice::Server> m_server;
    Testbed m_testbed;
    std::unique_ptr<SimController> m_sim;
    device_test::TarnoxLibrary m_library;
    DuiLib::COffscreenHost m_host;
    CMainWndModern* m_window = nullptr;
    HWND m_hWnd = nullptr;
    IDevice* m_device = nullptr;
    DeviceBlockReleaser m_previousReleaser = nullptr;
    web_test::MacroAccount m_account{kPatienceMs};
    std::deque<stAnswer> m_answers;
    std::wstring m_shownText;
};

TEST_P(ModernMacroPage, TheListShowsEachStoredMacroWithItsKeyNameTooltipModeAndFullId) {
    EXPECT_TRUE(Control(L"vlMainFunctionsMacro")->IsVisible());
    EXPECT_TRUE(Control(L"labelMacroListEmpty")->IsVisible());
    EXPECT_FALSE(Control(L"listMacro")->IsVisible());
    const struct {
        web_test::stStoredMacro stored;
        const wchar_t* key;
        const wchar_t* mode; // the language id of the mode text
    } cases[] = {
        {{"Hold loop on M3", 25, 2, 300, 1}, L"M3", L"macro_mode_hold_loop_text"},
        {{"Hold once on M1", 23, 0, 100, 0}, L"M1", L"macro_mode_hold_once_text"},
        {{"Tap once on M4", 26, 1, 100, 0}, L"M4", L"macro_mode_tap_once_text"},
        {{"Tap loop on M2", 24, 3, 120, 0}, L"M2", L"macro_mode_tap_loop_text"},
    };
    for (const auto& c : cases)
        StoreOnServer(c.stored);
    ASSERT_TRUE(ReloadUntilRows(std::size(cases)));
    EXPECT_TRUE(Control(L"listMacro")->IsVisible());
    EXPECT_FALSE(Control(L"labelMacroListEmpty")->IsVisible());
    auto* list = dynamic_cast<DuiLib::CListUI*>(Control(L"listMacro"));
    ASSERT_NE(list, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.stored.name);
        const stMacroInfo& listed = Page()->Macros()[i];
        const std::wstring name = Utf8ToUnicode(c.stored.name);
        EXPECT_EQ(RowText(i, L"labelMacroName"), name);
        EXPECT_EQ(std::wstring(RowControl(i, L"labelMacroName")->GetToolTip().GetData()), name);
        EXPECT_EQ(RowText(i, L"labelMacroKeyName"), c.key);
        EXPECT_EQ(RowText(i, L"labelMacroDescription"),
                  platform::win32::SubstitutePlaceholders(Text(c.mode), {c.stored.repeatTime}));
        // The row menu names the macro by its whole id.
        EXPECT_GT(listed.id, kAbove32Bits);
        EXPECT_EQ(std::wstring(RowControl(i, L"btn_macro_setting")->GetUserData().GetData()),
                  std::to_wstring(listed.id));
        EXPECT_EQ(MacroIdOf(RowControl(i, L"btn_macro_setting")), listed.id);
        auto* label = dynamic_cast<DuiLib::CLabelUI*>(RowControl(i, L"labelMacroName"));
        EXPECT_EQ(label->GetTextColor(),
                  c.stored.inUse ? list->GetSelectedItemTextColor() : list->GetItemTextColor());
        EXPECT_EQ(RowControl(i, L"labelMacroInUse")->IsVisible(), c.stored.inUse != 0);
    }
    EXPECT_NE(list->GetSelectedItemTextColor(), list->GetItemTextColor());
    Render("modern_macro_list");
}

TEST_P(ModernMacroPage, AFailedListSaysSoAndItsRetryShowsTheStoredMacros) {
    StoreOnServer({"Kept", 23, 0, 100, 0});
    ASSERT_TRUE(ReloadUntilRows(1));
    webservice::Fault failure;
    failure.code = 500;
    failure.times = 1;
    m_server->switches().Set(kListPath, failure);
    Click(L"btnRefreshMacroList");
    ASSERT_TRUE(Pump([&] { return ListShown() && Page()->ListFailed(); }));
    EXPECT_TRUE(Page()->Macros().empty());
    EXPECT_TRUE(Control(L"hlMacroListFailed")->IsVisible());
    EXPECT_FALSE(Control(L"labelMacroListEmpty")->IsVisible()) << "a failure is not an empty list";
    Click(L"btnRetryMacroList");
    ASSERT_TRUE(Pump([&] { return ListShown() && Page()->Macros().size() == 1; }));
    EXPECT_FALSE(Page()->ListFailed());
    EXPECT_FALSE(Control(L"hlMacroListFailed")->IsVisible());
    EXPECT_EQ(RowText(0, L"labelMacroName"), L"Kept");
}

TEST_P(ModernMacroPage, TheRowsModeTextsFollowALanguageChange) {
    StoreOnServer({"연사 매크로", 24, 2, 240, 1});
    StoreOnServer({"Jump", 26, 1, 100, 0});
    ASSERT_TRUE(ReloadUntilRows(2));
    EXPECT_EQ(RowText(0, L"labelMacroDescription"), L"Hold - repeat - 240ms");
    ASSERT_NO_FATAL_FAILURE(UseLanguage(L"kr"));
    ASSERT_TRUE(Pump([&] { return RowText(1, L"labelMacroDescription") == L"탭 - 1회"; }));
    EXPECT_EQ(RowText(0, L"labelMacroDescription"), L"길게 누르기 - 반복 - 240ms");
    EXPECT_EQ(RowText(0, L"labelMacroName"), L"연사 매크로");
    Render("modern_macro_list_kr");
}

// The row's own look-ups, on a row built alone from the archive's layout.
TEST_P(ModernMacroPage, ARowShowsNoKeyForAnotherRunKeyAndCarriesItsIdInFull) {
    const struct {
        int runKey;
        int isRepeat;
        int64_t id;
        const wchar_t* key;
    } cases[] = {
        {0, 0, 42, L""},
        {27, 7, kAbove32Bits + 7, L""},
        {23, 1, (int64_t(1) << 53) - 1, L"M1"},
    };
    for (const auto& c : cases) {
        CMacroListContainerElementUI* row = CMacroListContainerElementUI::Create(&m_window->m_PaintManager);
        ASSERT_NE(row, nullptr);
        stMacroInfo info;
        info.id = c.id;
        info.runKey = c.runKey;
        info.isRepeat = c.isRepeat;
        info.macroName = "Row";
        row->SetMacroInfo(info);
        DuiLib::CControlUI* key = m_window->m_PaintManager.FindSubControlByName(row, L"labelMacroKeyName");
        DuiLib::CControlUI* setting = m_window->m_PaintManager.FindSubControlByName(row, L"btn_macro_setting");
        EXPECT_EQ(std::wstring(key->GetText().GetData()), c.key) << c.runKey;
        EXPECT_EQ(MacroIdOf(setting), c.id);
        EXPECT_EQ(row->MacroInfo().id, c.id);
        // A service code outside the four modes shows the tap text.
        const wchar_t* mode = c.isRepeat == 0 ? L"macro_mode_hold_once_text" : L"macro_mode_tap_once_text";
        EXPECT_EQ(std::wstring(m_window->m_PaintManager.FindSubControlByName(row, L"labelMacroDescription")->GetText().GetData()),
                  Text(mode));
        delete row;
    }
}

TEST_P(ModernMacroPage, TheItemMenuOffersTheCommandsOfTheMacrosState) {
    StoreOnServer({"Held", 24, 0, 100, 1});
    StoreOnServer({"Free", 25});
    ASSERT_TRUE(ReloadUntilRows(2));
    const struct {
        const char* name;
        std::vector<std::wstring> shown;
    } cases[] = {
        {"Held", {L"menu_deactive_macro", L"", L"menu_edit_macro", L"menu_rename_macro", L"menu_share_macro",
                  L"menu_delete_macro"}},
        {"Free", {L"menu_active_macro", L"", L"menu_edit_macro", L"menu_rename_macro", L"menu_share_macro",
                  L"menu_delete_macro"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DuiLib::CControlUI* setting = RowControl(size_t(RowOf(c.name)), L"btn_macro_setting");
        ASSERT_TRUE(setting->IsVisible());
        m_window->m_PaintManager.SendNotify(setting, L"click");
        m_host.PumpUntilIdle();
        ASSERT_NE(Page()->ItemMenu(), nullptr);
        DuiLib::CMenuUI* root = Page()->ItemMenu()->GetMenuRoot();
        ASSERT_NE(root, nullptr);
        std::vector<std::wstring> shown;
        for (int i = 0; i < root->GetCount(); ++i) {
            DuiLib::CControlUI* item = root->GetItemAt(i);
            if (!item->IsVisible()) continue;
            shown.emplace_back(item->GetName().GetData());
            // Every entry names the macro by its whole id.
            EXPECT_EQ(std::wstring(item->GetUserData().GetData()), std::to_wstring(IdOf(c.name)));
        }
        EXPECT_EQ(shown, c.shown);
        RECT menu{};
        GetWindowRect(Page()->ItemMenu()->GetHWND(), &menu);
        EXPECT_EQ(menu.right - menu.left, 170 + 2) << "the entries and the menu's border";
        if (const char* dir = std::getenv("KORVANE_RENDER_DIR")) {
            const std::string archive(GetParam());
            m_host.WritePng(Page()->ItemMenu()->GetHWND(), std::string(dir) + "/modern_macro_menu_" + c.name + "_" +
                                                               archive.substr(0, archive.find('.')) + ".png");
        }
    }
}

TEST_P(ModernMacroPage, ActivatingWritesTheMacroIntoItsKeysSlotAndEachKeyHoldsOneMacro) {
    StoreOnServer({"First", 24, 0, 100, 1});
    StoreOnServer({"Second", 24});
    StoreOnServer({"Third", 25, 2, 300, 0, {22, 23}});
    ASSERT_TRUE(ReloadUntilRows(3));
    // A second macro on M2, and the one on M2 itself, are refused with a toast naming the key.
    for (const char* refused : {"Second", "First"}) {
        SCOPED_TRACE(refused);
        m_sim->ClearRecords();
        Expect({Kind::Toast, L"", nullptr, L"M2"});
        Choose(L"menu_active_macro", IdOf(refused));
        ASSERT_TRUE(AllAnswered());
        EXPECT_TRUE(m_sim->ReceivedCommands().empty());
        EXPECT_EQ(Stored(refused).inUse, std::string(refused) == "First" ? 1 : 0);
    }

    // The macro on M3 goes into the controller's third slot, is kept there and is in use on the service.
    const simcontroller::Bytes emptySlot = m_sim->MacroSlot(2);
    Expect({Kind::Toast, L"", nullptr, Text(L"Complete_text")});
    Choose(L"menu_active_macro", IdOf("Third"));
    ASSERT_TRUE(Pump([&] { return MacroWrites(2) == 1 && SavesAfterLastMacroWrite() == 1; }));
    const simcontroller::Bytes thirdSteps = StepsOf(m_sim->MacroSlot(2));
    EXPECT_NE(thirdSteps, StepsOf(emptySlot));
    ASSERT_TRUE(ListedWithUse("Third", 1));
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(Stored("Third").inUse, 1);
    EXPECT_EQ(Stored("Third").macroName, "Third");
    auto* list = dynamic_cast<DuiLib::CListUI*>(Control(L"listMacro"));
    EXPECT_EQ(dynamic_cast<DuiLib::CLabelUI*>(RowControl(size_t(RowOf("Third")), L"labelMacroName"))->GetTextColor(),
              list->GetSelectedItemTextColor());

    // Out of use: the slot is emptied and saved, and the service says so.
    Expect({Kind::Toast, L"", nullptr, Text(L"Complete_text")});
    Choose(L"menu_deactive_macro", IdOf("Third"));
    ASSERT_TRUE(Pump([&] { return MacroWrites(2) == 2 && SavesAfterLastMacroWrite() == 1; }));
    EXPECT_NE(StepsOf(m_sim->MacroSlot(2)), thirdSteps);
    ASSERT_TRUE(ListedWithUse("Third", 0));
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(Stored("Third").inUse, 0);

    // M2 freed, the second macro takes it.
    Expect({Kind::Toast, L"", nullptr, Text(L"Complete_text")});
    Choose(L"menu_deactive_macro", IdOf("First"));
    ASSERT_TRUE(ListedWithUse("First", 0));
    ASSERT_TRUE(AllAnswered());
    // The write is sent without waiting for the controller: its arrival is the event to wait for.
    ASSERT_TRUE(Pump([&] { return MacroWrites(1) == 1 && SavesAfterLastMacroWrite() == 1; }));
    EXPECT_EQ(StepsOf(m_sim->MacroSlot(1)), StepsOf(m_sim->MacroSlot(2))) << "both keys hold the empty macro";
    Expect({Kind::Toast, L"", nullptr, Text(L"Complete_text")});
    Choose(L"menu_active_macro", IdOf("Second"));
    ASSERT_TRUE(ListedWithUse("Second", 1));
    ASSERT_TRUE(AllAnswered());
}

TEST_P(ModernMacroPage, RenameAndDeleteChangeTheStoredMacros) {
    StoreOnServer({"Old name", 23, 0, 100, 1});
    StoreOnServer({"Keep", 26});
    ASSERT_TRUE(ReloadUntilRows(2));
    const struct {
        std::wstring typed;
        std::string stored;
    } names[] = {
        {L"Dash cancel", "Dash cancel"},
        {L"連打", "連打"},
        // Longer than a macro's name holds: cut to 127 characters.
        {std::wstring(200, L'x'), std::string(127, 'x')},
    };
    int64_t id = IdOf("Old name");
    std::string current = "Old name";
    for (const auto& n : names) {
        SCOPED_TRACE(n.stored);
        Expect({Kind::Input, n.typed, L"btnOK", Text(L"Pls_input_new_name_text")});
        Expect({Kind::Toast, L"", nullptr, Text(L"Complete_text")});
        Choose(L"menu_rename_macro", id);
        ASSERT_TRUE(Pump([&] { return ListShown() && RowOf(n.stored) >= 0; }));
        ASSERT_TRUE(AllAnswered());
        const stMacroInfo stored = Stored(n.stored);
        EXPECT_EQ(stored.id, id);
        EXPECT_EQ(stored.inUse, 1) << "a rename keeps the macro in use";
        EXPECT_EQ(Stored(current).id, 0);
        current = n.stored;
    }
    // Cancelled or emptied, the name stays.
    for (const auto& [typed, button] : {std::pair{L"Other", L"btnCancel"}, std::pair{L"", L"btnOK"}}) {
        Expect({Kind::Input, typed, button, L""});
        Choose(L"menu_rename_macro", id);
        ASSERT_TRUE(AllAnswered());
    }
    EXPECT_EQ(Stored(current).id, id);

    // A delete asks first; No keeps the macro, Yes deletes it and only it.
    Expect({Kind::MsgBox, L"", L"btnNo", Text(L"delete_macro_text")});
    Choose(L"menu_delete_macro", id);
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(Stored(current).id, id);
    Expect({Kind::MsgBox, L"", L"btnYes", Text(L"delete_macro_text")});
    Choose(L"menu_delete_macro", id);
    ASSERT_TRUE(Pump([&] { return ListShown() && Page()->Macros().size() == 1; }));
    EXPECT_EQ(Page()->Macros()[0].macroName, "Keep");
    const stMacroListInfo stored = m_account.List();
    ASSERT_EQ(stored.macroList.size(), 1u);
    EXPECT_EQ(stored.macroList[0].macroName, "Keep");
}

// A menu opened over a row that went with a reload names a macro the page no longer lists: no
// dialog opens and neither the controller nor the service hears of it.
TEST_P(ModernMacroPage, AStaleMenuIdDoesNothing) {
    StoreOnServer({"Gone", 23, 0, 100, 1});
    StoreOnServer({"Stays", 24, 0, 100, 1});
    ASSERT_TRUE(ReloadUntilRows(2));
    const int64_t gone = IdOf("Gone");
    Expect({Kind::MsgBox, L"", L"btnYes", L""});
    Choose(L"menu_delete_macro", gone);
    ASSERT_TRUE(Pump([&] { return ListShown() && Page()->Macros().size() == 1; }));
    ASSERT_TRUE(AllAnswered());
    m_sim->ClearRecords();
    const std::vector<std::wstring> stale = {std::to_wstring(gone), L"", L"0", L"garbage"};
    for (const wchar_t* item : {L"menu_active_macro", L"menu_deactive_macro", L"menu_rename_macro",
                                L"menu_delete_macro", L"menu_share_macro", L"menu_edit_macro"})
        for (const std::wstring& userData : stale)
            Choose(item, userData);
    m_host.PumpUntilIdle();
    EXPECT_TRUE(m_sim->ReceivedCommands().empty());
    const stMacroListInfo stored = m_account.List();
    ASSERT_EQ(stored.macroList.size(), 1u);
    EXPECT_EQ(stored.macroList[0].macroName, "Stays");
    EXPECT_EQ(stored.macroList[0].inUse, 1);
    EXPECT_TRUE(ListShown());
}

TEST_P(ModernMacroPage, AddedAndSharedMacrosComeBackByNameAndCode) {
    // A new macro under a name: held, once, on M1, one empty step, not in use.
    Expect({Kind::Input, L"Combo", L"btnOK", Text(L"Pls_input_macro_name_text")});
    Expect({Kind::Toast, L"", nullptr, Text(L"Complete_text")});
    Click(L"btn_add_macro");
    ASSERT_TRUE(Pump([&] { return ListShown() && Page()->Macros().size() == 1; }));
    ASSERT_TRUE(AllAnswered());
    const stMacroInfo added = Stored("Combo");
    EXPECT_GT(added.id, kAbove32Bits);
    EXPECT_EQ(added.runKey, 23);
    EXPECT_EQ(added.inUse, 0);
    EXPECT_EQ(RowText(0, L"labelMacroKeyName"), L"M1");

    StoreOnServer({"Shared", 24, 2, 320, 0, {22, 24, 26}});
    ASSERT_TRUE(ReloadUntilRows(2));
    Expect({Kind::Text, L"", L"btnConfirm", L""});
    Choose(L"menu_share_macro", IdOf("Shared"));
    ASSERT_TRUE(AllAnswered());
    ASSERT_FALSE(m_shownText.empty()) << "no share code was shown";
    EXPECT_EQ(CGlobal::GetInstance()->GetProtocolCode(), 0x37) << "the controller's protocol as it answered";

    Expect({Kind::Input, m_shownText, L"btnOK", Text(L"Enter_the_macro_sharing_code_text")});
    Expect({Kind::Toast, L"", nullptr, Text(L"Complete_text")});
    Click(L"btn_macro_import");
    ASSERT_TRUE(Pump([&] { return ListShown() && Page()->Macros().size() == 3; }));
    ASSERT_TRUE(AllAnswered());
    const stMacroInfo original = Page()->Macros()[1], imported = Page()->Macros()[2];
    EXPECT_EQ(imported.macroName, "Shared");
    EXPECT_NE(imported.id, original.id);
    EXPECT_EQ(imported.runKey, original.runKey);
    EXPECT_EQ(imported.isRepeat, original.isRepeat);
    EXPECT_EQ(imported.repeatTime, original.repeatTime);
    stMacroProfile originalSteps, importedSteps;
    ASSERT_TRUE(CProfileAdaptor::Convert2AppMacroProfile(original, &originalSteps));
    ASSERT_TRUE(CProfileAdaptor::Convert2AppMacroProfile(imported, &importedSteps));
    EXPECT_TRUE(importedSteps.SameSteps(originalSteps));

    // A code the service does not know is told and adds nothing.
    Expect({Kind::Input, L"NOSUCHCODE", L"btnOK", L""});
    Expect({Kind::Toast, L"", nullptr, Text(L"macro_import_failed_text")});
    Click(L"btn_macro_import");
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(m_account.List().macroList.size(), 3u);
}

TEST_P(ModernMacroPage, AFullListRefusesTheImportBeforeAskingButStillAdds) {
    for (int i = 0; i < kMaxStoredMacros; ++i)
        StoreOnServer({"Macro " + std::to_string(i), 23 + i % 4});
    ASSERT_TRUE(ReloadUntilRows(size_t(kMaxStoredMacros)));
    Expect({Kind::Notify, L"", L"btnConfirm", Text(L"list_full_delete_macro_text")});
    Click(L"btn_macro_import");
    ASSERT_TRUE(AllAnswered());
    Expect({Kind::Input, L"One more", L"btnOK", L""});
    Expect({Kind::Toast, L"", nullptr, Text(L"Complete_text")});
    Click(L"btn_add_macro");
    ASSERT_TRUE(Pump([&] { return ListShown() && Page()->Macros().size() == size_t(kMaxStoredMacros) + 1; }));
    ASSERT_TRUE(AllAnswered());
}

TEST_P(ModernMacroPage, TheEditorOpensOnTheMacroWithItsNameKeyModeCycleAndSteps) {
    const struct {
        web_test::stStoredMacro stored;
        int key;
        int loopItem, triggerItem; // loop item 0 repeats, trigger item 0 taps
    } cases[] = {
        {{"Hold once on M1", 23, 0, 100, 0, {22}}, 0, 1, 1},
        {{"Tap once on M2", 24, 1, 100, 0, {22, 23, 24}}, 1, 1, 0},
        {{"Hold loop on M3", 25, 2, 480, 1, {}}, 2, 0, 1},
        {{"Tap loop on M4", 26, 3, 32760, 0, {0, 8}}, 3, 0, 0},
    };
    for (const auto& c : cases)
        StoreOnServer(c.stored);
    ASSERT_TRUE(ReloadUntilRows(std::size(cases)));
    EXPECT_FALSE(Control(L"vlMacroEdit")->IsVisible());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.name);
        OpenEditor(c.stored.name);
        const std::wstring name = Utf8ToUnicode(c.stored.name);
        EXPECT_EQ(std::wstring(Control(L"editMacroNameForEdit")->GetText().GetData()), name);
        EXPECT_EQ(std::wstring(Control(L"btnMacroNameForEdit")->GetText().GetData()), name);
        for (int key = 0; key < 4; ++key)
            EXPECT_EQ(KeySelected(key), key == c.key) << key;
        EXPECT_EQ(ComboItem(L"comboBoxMacroLoop"), c.loopItem);
        EXPECT_EQ(ComboItem(L"comboBoxMacroTrigerType"), c.triggerItem);
        EXPECT_EQ(std::wstring(Control(L"edit_trigger_cycle_interval")->GetText().GetData()),
                  std::to_wstring(c.stored.repeatTime));
        EXPECT_EQ(Page()->EditMacroId(), IdOf(c.stored.name));
        // One step: its keys, the last row's pause hidden, and it cannot be deleted.
        ASSERT_EQ(StepRows(), 1);
        auto* keys = dynamic_cast<CMacromapSelBtnUI*>(StepControl(0, L"macromap_keys_sel"));
        ASSERT_NE(keys, nullptr);
        EXPECT_EQ(keys->GetMapKeys(), std::vector<int>(c.stored.keys.begin(), c.stored.keys.end()));
        EXPECT_EQ(std::wstring(StepControl(0, L"macro_item_index")->GetText().GetData()), L"1");
        EXPECT_EQ(std::wstring(StepControl(0, L"edit_macrokey_duration")->GetText().GetData()), L"200");
        EXPECT_FALSE(StepControl(0, L"vl_step_interval")->IsVisible());
        EXPECT_FALSE(StepControl(0, L"btn_delete_macro_item")->IsEnabled());
    }
    Render("modern_macro_editor");
}

TEST_P(ModernMacroPage, TheStepEditorInsertsDeletesAndTimesSteps) {
    StoreOnServer({"Steps", 23, 0, 100, 0, {22}});
    ASSERT_TRUE(ReloadUntilRows(1));
    OpenEditor("Steps");
    // Deleting the only step does nothing; inserting after the last appends.
    Notify(StepControl(0, L"btn_delete_macro_item"), L"click");
    ASSERT_EQ(StepRows(), 1);
    Notify(StepControl(0, L"btn_add_macro_item"), L"click");
    Notify(StepControl(1, L"btn_add_macro_item"), L"click");
    ASSERT_EQ(StepRows(), 3);
    // Inserted after the first: the new step sits between.
    Notify(StepControl(0, L"btn_add_macro_item"), L"click");
    ASSERT_EQ(StepRows(), 4);
    EXPECT_EQ(Page()->EditMacro().lstSteps.front().nKeyCount, 1);
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(std::wstring(StepControl(step, L"macro_item_index")->GetText().GetData()), std::to_wstring(step + 1));
        EXPECT_EQ(StepControl(step, L"vl_step_interval")->IsVisible(), step < 3) << "only the last row hides its pause";
        EXPECT_TRUE(StepControl(step, L"btn_delete_macro_item")->IsEnabled());
    }
    const struct {
        const wchar_t* typed;
        const wchar_t* shown;
        int stored;
    } times[] = {{L"12a3", L"123", 123}, {L"40000", L"32760", 32760}, {L"", L"0", 0}, {L"-5", L"5", 5}};
    for (const auto& t : times) {
        SCOPED_TRACE(platform::win32::WideToUtf8(t.typed));
        Type(StepControl(1, L"edit_macrokey_duration"), t.typed);
        Type(StepControl(2, L"edit_macrokey_interval"), t.typed);
        const auto& steps = Page()->EditMacro().lstSteps;
        EXPECT_EQ(std::next(steps.begin(), 1)->nDuration, t.stored);
        EXPECT_EQ(std::next(steps.begin(), 2)->nInterval, t.stored);
        // The rows are rebuilt and show what the steps hold.
        EXPECT_EQ(std::wstring(StepControl(1, L"edit_macrokey_duration")->GetText().GetData()), t.shown);
    }
    // Hovering the second step's number swaps it with its delete button, on that row alone.
    Notify(StepControl(1, L"hlMacroItemIndex"), L"mouseenter");
    EXPECT_TRUE(StepControl(1, L"btn_delete_macro_item")->IsVisible());
    EXPECT_FALSE(StepControl(1, L"macro_item_index")->IsVisible());
    EXPECT_FALSE(StepControl(0, L"btn_delete_macro_item")->IsVisible());
    Render("modern_macro_steps");
    Notify(StepControl(1, L"hlMacroItemIndex"), L"mouseleave");
    EXPECT_FALSE(StepControl(1, L"btn_delete_macro_item")->IsVisible());
    EXPECT_TRUE(StepControl(1, L"macro_item_index")->IsVisible());
    // Deleting the second step leaves the first with its keys and the others renumbered.
    Notify(StepControl(1, L"btn_delete_macro_item"), L"click");
    ASSERT_EQ(StepRows(), 3);
    EXPECT_EQ(Page()->EditMacro().lstSteps.front().nKeyCount, 1);
    EXPECT_EQ(std::next(Page()->EditMacro().lstSteps.begin(), 1)->nInterval, 5);

    // The picker's keys become the step's, at most eight.
    const struct {
        std::vector<int> picked;
        std::vector<uint8_t> stored;
    } picks[] = {
        {{22, 24}, {22, 24}},
        {{}, {}},
        {{0, 8, 16, 17, 22, 23, 24, 25, 26, 27}, {0, 8, 16, 17, 22, 23, 24, 25}},
    };
    for (const auto& pick : picks) {
        auto* keys = dynamic_cast<CMacromapSelBtnUI*>(StepControl(2, L"macromap_keys_sel"));
        ASSERT_NE(keys, nullptr);
        keys->SetMapKeys(pick.picked);
        Notify(keys, L"macromapsave");
        const stMacroStep& step = *std::next(Page()->EditMacro().lstSteps.begin(), 2);
        EXPECT_EQ(std::vector<uint8_t>(step.keys, step.keys + step.nKeyCount), pick.stored);
        EXPECT_EQ(dynamic_cast<CMacromapSelBtnUI*>(StepControl(2, L"macromap_keys_sel"))->GetMapKeys(),
                  std::vector<int>(pick.stored.begin(), pick.stored.end()));
    }

    // Clear asks, and leaves one new step; on a macro of one new step it asks nothing.
    Expect({Kind::MsgBox, L"", L"btnNo", Text(L"clear_macro_text")});
    Click(L"btn_macro_clear");
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(StepRows(), 3);
    Expect({Kind::MsgBox, L"", L"btnYes", Text(L"clear_macro_text")});
    Click(L"btn_macro_clear");
    ASSERT_TRUE(AllAnswered());
    ASSERT_EQ(StepRows(), 1);
    EXPECT_TRUE(Page()->EditMacro().SameSteps(stMacroProfile()));
    Click(L"btn_macro_clear");
    // Nothing reached the service.
    EXPECT_EQ(StepsOfStored(Stored("Steps")).front().nKeyCount, 1);
}

TEST_P(ModernMacroPage, SavingStoresTheEditedNameKeyModeCycleAndSteps) {
    StoreOnServer({"Edit me", 23, 0, 100, 0, {22}});
    ASSERT_TRUE(ReloadUntilRows(1));
    const int64_t id = IdOf("Edit me");
    OpenEditor("Edit me");
    // A name longer than a macro's is cut to 127 characters.
    Expect({Kind::Input, std::wstring(150, L'n'), L"btnOK", Text(L"Pls_input_new_name_text")});
    Click(L"btnMacroNameForEdit");
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(std::wstring(Control(L"btnMacroNameForEdit")->GetText().GetData()), std::wstring(127, L'n'));
    Select(L"option_macro_key_m4");
    SelectItem(L"comboBoxMacroLoop", 0);
    SelectItem(L"comboBoxMacroTrigerType", 0);
    Type(Control(L"edit_trigger_cycle_interval"), L"250");
    Notify(StepControl(0, L"btn_add_macro_item"), L"click");
    Type(StepControl(0, L"edit_macrokey_interval"), L"40");
    Type(StepControl(1, L"edit_macrokey_duration"), L"480");
    Save();
    const stMacroInfo stored = Stored(std::string(127, 'n'));
    EXPECT_EQ(stored.id, id);
    EXPECT_EQ(stored.runKey, 26);
    EXPECT_EQ(stored.runKeyName, "M4");
    EXPECT_EQ(stored.isRepeat, 3) << "tap with loop";
    EXPECT_EQ(stored.repeatTime, 250);
    EXPECT_EQ(stored.inUse, 0);
    const std::list<stMacroStep> steps = StepsOfStored(stored);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps.front().nKeyCount, 1);
    EXPECT_EQ(steps.front().keys[0], 22);
    EXPECT_EQ(steps.front().nInterval, 40);
    EXPECT_EQ(steps.back().nKeyCount, 0);
    EXPECT_EQ(steps.back().nDuration, 480);
    EXPECT_EQ(RowText(0, L"labelMacroKeyName"), L"M4");

    // Cancel sends nothing and closes; the edits stay for the next look but the list keeps the service's.
    OpenEditor(std::string(127, 'n'));
    Select(L"option_macro_key_m2");
    Click(L"btnMacroEditCancel");
    EXPECT_FALSE(Control(L"vlMacroEdit")->IsVisible());
    EXPECT_EQ(Stored(std::string(127, 'n')).runKey, 26);
}

TEST_P(ModernMacroPage, ASavedMacroInUseKeepsTheControllerHoldingWhatThePageSays) {
    StoreOnServer({"On M1", 23, 0, 100, 1, {22}});
    StoreOnServer({"On M2", 24, 0, 100, 1, {23}});
    ASSERT_TRUE(ReloadUntilRows(2));
    // Still in use on its key: the controller gets the edited steps.
    OpenEditor("On M2");
    Notify(StepControl(0, L"btn_add_macro_item"), L"click");
    m_sim->ClearRecords();
    Save();
    ASSERT_TRUE(Pump([&] { return MacroWrites(1) == 1 && SavesAfterLastMacroWrite() == 1; }));
    EXPECT_EQ(Stored("On M2").inUse, 1);
    const simcontroller::Bytes twoSteps = StepsOf(m_sim->MacroSlot(1));
    // Moved to the key another macro in use holds: stored as not in use, and its old key emptied.
    OpenEditor("On M2");
    Select(L"option_macro_key_m1");
    m_sim->ClearRecords();
    Save();
    ASSERT_TRUE(Pump([&] { return MacroWrites(1) == 1 && SavesAfterLastMacroWrite() == 1; }));
    EXPECT_EQ(MacroWrites(0), 0) << "the other macro keeps its key";
    EXPECT_NE(StepsOf(m_sim->MacroSlot(1)), twoSteps);
    const stMacroInfo moved = Stored("On M2");
    EXPECT_EQ(moved.runKey, 23);
    EXPECT_EQ(moved.inUse, 0);
    EXPECT_EQ(Stored("On M1").inUse, 1);
}

TEST_P(ModernMacroPage, DeletingTheOpenMacroClosesTheEditorAndRenamingItRenamesTheEditor) {
    StoreOnServer({"Open", 23});
    StoreOnServer({"Other", 24});
    ASSERT_TRUE(ReloadUntilRows(2));
    OpenEditor("Open");
    Expect({Kind::Input, L"Renamed", L"btnOK", L""});
    Expect({Kind::Toast, L"", nullptr, Text(L"Complete_text")});
    Choose(L"menu_rename_macro", IdOf("Open"));
    EXPECT_EQ(std::wstring(Control(L"editMacroNameForEdit")->GetText().GetData()), L"Renamed");
    ASSERT_TRUE(Pump([&] { return m_answers.empty() && ListShown() && RowOf("Renamed") >= 0; }));
    EXPECT_TRUE(Control(L"vlMacroEdit")->IsVisible()) << "a row command's change leaves the editor open";
    // Deleting another macro leaves it open; deleting the open one closes it.
    Expect({Kind::MsgBox, L"", L"btnYes", L""});
    Choose(L"menu_delete_macro", IdOf("Other"));
    ASSERT_TRUE(Pump([&] { return m_answers.empty() && ListShown() && Page()->Macros().size() == 1; }));
    EXPECT_TRUE(Control(L"vlMacroEdit")->IsVisible());
    Expect({Kind::MsgBox, L"", L"btnYes", L""});
    Choose(L"menu_delete_macro", IdOf("Renamed"));
    ASSERT_TRUE(Pump([&] { return m_answers.empty() && !Control(L"vlMacroEdit")->IsVisible(); }));
    ASSERT_TRUE(Pump([&] { return ListShown() && Page()->Macros().empty(); }));
}

TEST_P(ModernMacroPage, TheEditorAndTheItemMenuReadInJapanese) {
    StoreOnServer({"連射マクロ", 25, 2, 240, 1, {22, 24}});
    ASSERT_TRUE(ReloadUntilRows(1));
    ASSERT_NO_FATAL_FAILURE(UseLanguage(L"jp"));
    OpenEditor("連射マクロ");
    Notify(StepControl(0, L"btn_add_macro_item"), L"click");
    for (const auto& [control, id] : {std::pair{L"btnMacroEditSave", L"save_text"}, std::pair{L"btn_macro_clear", L"macro_clear_text"},
                                      std::pair{L"btn_add_macro", L"add_macro_text"}}) {
        const std::wstring shown = Control(control)->GetText().GetData();
        EXPECT_EQ(DuiLib::CResourceManager::GetInstance()->GetText(shown.c_str()), Text(id));
        EXPECT_NE(Text(id), id);
    }
    Render("modern_macro_editor_jp");
    Notify(RowControl(0, L"btn_macro_setting"), L"click");
    ASSERT_NE(Page()->ItemMenu(), nullptr);
    if (const char* dir = std::getenv("KORVANE_RENDER_DIR")) {
        const std::string archive(GetParam());
        m_host.WritePng(Page()->ItemMenu()->GetHWND(),
                        std::string(dir) + "/modern_macro_menu_jp_" + archive.substr(0, archive.find('.')) + ".png");
    }
}

// ---- recording on the controller (key codes: 22 A, 23 B, 24 X)

TEST_P(ModernMacroPage, TheWindowKnowsTheControllersMacroRoomOnceConnected) {
    uint32_t board = 0, profile = 0, macroLength = 0;
    ASSERT_TRUE(m_device->GetProfileSize(board, profile, macroLength));
    EXPECT_GT(macroLength, 0u);
    EXPECT_EQ(MacroRoom(), int(macroLength));
}

TEST_P(ModernMacroPage, ARecordingTurnsTheControllersFramesIntoSteps) {
    StoreOnServer({"Recorded", 24, 0, 100, 0, {22}});
    ASSERT_TRUE(ReloadUntilRows(1));
    OpenEditor("Recorded");
    // Declining the question starts nothing.
    Expect({Kind::MsgBox, L"", L"btnNo", Text(L"clear_macro_text")});
    Click(L"btnStartMacroRecord");
    ASSERT_TRUE(AllAnswered());
    EXPECT_FALSE(m_sim->MacroRecording().has_value());
    EXPECT_EQ(StepRows(), 1);

    StartRecording();
    EXPECT_EQ(StepRows(), 0);
    EXPECT_FALSE(Control(L"btnStartMacroRecord")->IsVisible());
    EXPECT_TRUE(Control(L"btnStopMacroRecord")->IsVisible());
    EXPECT_TRUE(Control(L"hlMacroStepCount")->IsVisible());
    for (const wchar_t* locked : {L"edit_trigger_cycle_interval", L"comboBoxMacroLoop", L"comboBoxMacroTrigerType"})
        EXPECT_FALSE(Control(locked)->IsEnabled()) << platform::win32::WideToUtf8(locked);
    // The mode the recording started with stays until it stops.
    const int loop = ComboItem(L"comboBoxMacroLoop");
    Click(L"btnMacroLoopOpen");
    EXPECT_EQ(ComboItem(L"comboBoxMacroLoop"), loop);
    // Saving and the step commands wait for the stop.
    for (const wchar_t* locked : {L"btnMacroEditSave", L"btn_macro_clear"}) {
        Expect({Kind::Toast, L"", nullptr, Text(L"StopMacroRecordTip_text")});
        Click(locked);
        ASSERT_TRUE(AllAnswered());
    }
    EXPECT_TRUE(Control(L"vlMacroEdit")->IsVisible());

    // A, nothing, B, B and X, nothing: a step per press, each timed by the frame after it.
    SendFrame(0, {22}, 0);
    SendFrame(1, {}, 25);
    SendFrame(2, {23}, 50);
    SendFrame(3, {23, 24}, 10);
    SendFrame(4, {}, 30);
    const struct {
        std::vector<int> keys;
        const wchar_t* duration;
        const wchar_t* interval;
    } recorded[] = {{{22}, L"200", L"400"}, {{23}, L"80", L"0"}, {{23, 24}, L"240", L"0"}};
    ASSERT_EQ(StepRows(), int(std::size(recorded)));
    for (int i = 0; i < int(std::size(recorded)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(StepText(i, L"edit_macrokey_duration"), recorded[i].duration);
        EXPECT_EQ(StepText(i, L"edit_macrokey_interval"), recorded[i].interval);
        EXPECT_FALSE(StepControl(i, L"edit_macrokey_duration")->IsEnabled()) << "the step is the controller's";
        EXPECT_FALSE(StepControl(i, L"btn_add_macro_item")->IsEnabled());
        EXPECT_EQ(StepControl(i, L"vl_step_interval")->IsVisible(), i + 1 < int(std::size(recorded)));
    }
    EXPECT_EQ(std::wstring(Control(L"labelMacroStepCount")->GetText().GetData()),
              platform::win32::SubstitutePlaceholders(Text(L"macro_record_count_text"),
                                                      {3, 5, MacroRoom() / 10 - 1}));
    // Committing a step's time waits for the stop too.
    Expect({Kind::Toast, L"", nullptr, Text(L"StopMacroRecordTip_text")});
    Type(StepControl(1, L"edit_macrokey_duration"), L"999");
    ASSERT_TRUE(AllAnswered());
    Render("modern_macro_recording");

    Click(L"btnStopMacroRecord");
    ASSERT_TRUE(Pump([&] { return web_test::RecordingStopSent(*m_sim); })) << "the controller was not told to stop";
    EXPECT_TRUE(Control(L"btnStartMacroRecord")->IsVisible());
    EXPECT_FALSE(Control(L"hlMacroStepCount")->IsVisible());
    EXPECT_TRUE(Control(L"comboBoxMacroLoop")->IsEnabled());
    const std::list<stMacroStep>& steps = Page()->EditMacro().lstSteps;
    EXPECT_EQ(KeysOf(steps), (std::vector<std::vector<int>>{{22}, {23}, {23, 24}}));
    std::vector<std::pair<int, int>> times;
    for (const stMacroStep& step : steps)
        times.emplace_back(step.nDuration, step.nInterval);
    EXPECT_EQ(times, (std::vector<std::pair<int, int>>{{200, 400}, {80, 0}, {240, 0}}));
    ASSERT_EQ(StepRows(), 3);
    EXPECT_TRUE(StepControl(1, L"edit_macrokey_duration")->IsEnabled());
    EXPECT_TRUE(StepControl(0, L"btn_delete_macro_item")->IsEnabled());
    // A frame still on its way when the recording stopped changes nothing.
    SendFrame(5, {22}, 10);
    EXPECT_EQ(Page()->EditMacro().lstSteps.size(), 3u);
    EXPECT_EQ(StepRows(), 3);

    // A stop before any frame leaves one new step.
    StartRecording();
    Click(L"btnStopMacroRecord");
    ASSERT_EQ(StepRows(), 1);
    EXPECT_EQ(Page()->EditMacro().lstSteps.front(), stMacroStep());
}

TEST_P(ModernMacroPage, TheRecordingStartsWithTheMacrosKeyModeAndCycle) {
    StoreOnServer({"Started", 23});
    ASSERT_TRUE(ReloadUntilRows(1));
    OpenEditor("Started");
    const struct {
        const wchar_t* key;
        const wchar_t* loop;
        const wchar_t* trigger;
        const wchar_t* cycle;
        int loopItem, triggerItem;
        simcontroller::Bytes started; // lead, key index, key bit, mode bits, cycle in 8 ms units
    } cases[] = {
        {L"option_macro_key_m3", L"btnMacroLoopOpen", L"btnMacroTrigerTypeTap", L"40000", 0, 0, {0, 2, 25, 0x03, 0xFF, 0x0F}},
        {L"option_macro_key_m1", L"btnMacroLoopClose", L"btnMacroTrigerTypePressHold", L"100", 1, 1, {0, 0, 23, 0x00, 12, 0}},
        {L"option_macro_key_m4", L"btnMacroLoopOpen", L"btnMacroTrigerTypePressHold", L"15", 0, 1, {0, 3, 26, 0x02, 1, 0}},
        {L"option_macro_key_m2", L"btnMacroLoopClose", L"btnMacroTrigerTypeTap", L"7", 1, 0, {0, 1, 24, 0x01, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::win32::WideToUtf8(c.key));
        Select(c.key);
        Click(c.loop);
        Click(c.trigger);
        EXPECT_EQ(ComboItem(L"comboBoxMacroLoop"), c.loopItem);
        EXPECT_EQ(ComboItem(L"comboBoxMacroTrigerType"), c.triggerItem);
        Type(Control(L"edit_trigger_cycle_interval"), c.cycle);
        m_sim->ClearRecords();
        StartRecording();
        EXPECT_EQ(*m_sim->MacroRecording(), c.started);
        Click(L"btnStopMacroRecord");
        ASSERT_TRUE(Pump([&] { return web_test::RecordingStopSent(*m_sim); }));
    }
}

TEST_P(ModernMacroPage, AFullMacroAreaEndsTheRecordingByItselfAndAnUnknownOneRefusesIt) {
    StoreOnServer({"Long", 23});
    ASSERT_TRUE(ReloadUntilRows(1));
    OpenEditor("Long");
    int board = 0, profile = 0;
    CGlobal::GetInstance()->GetProfileSize(&board, &profile, nullptr);
    // 1000 bytes hold 100 records: frames 0 to 97 are kept, frame 98 ends the recording.
    CGlobal::GetInstance()->SetProfileSize(board, profile, 1000);
    StartRecording();
    for (int index = 0; index < 98; ++index)
        SendFrame(index, {index % 2 ? 22 : 23}, 4);
    EXPECT_TRUE(Control(L"btnStopMacroRecord")->IsVisible());
    EXPECT_EQ(StepRows(), 98);
    SendFrame(98, {22}, 4);
    ASSERT_TRUE(Pump([&] { return Control(L"btnStartMacroRecord")->IsVisible(); }));
    EXPECT_EQ(Page()->EditMacro().lstSteps.size(), 98u);
    EXPECT_EQ(StepRows(), 98);
    EXPECT_FALSE(web_test::RecordingStopSent(*m_sim)) << "the controller ends a full recording itself";

    // Until the controller tells its macro area, no recording starts.
    CGlobal::GetInstance()->SetProfileSize(board, profile, 0);
    m_sim->ClearRecords();
    Expect({Kind::Toast, L"", nullptr, Text(L"macro_capacity_unknown_text")});
    Click(L"btnStartMacroRecord");
    ASSERT_TRUE(AllAnswered());
    EXPECT_TRUE(m_sim->ReceivedCommands().empty()) << "a recording was started";
    EXPECT_FALSE(Page()->IsRecording());
    EXPECT_TRUE(Control(L"btnStartMacroRecord")->IsVisible());
}

TEST_P(ModernMacroPage, LeavingTheRecordedMacroStopsTheRecordingOnTheController) {
    StoreOnServer({"Cancelled", 23, 0, 100, 0, {22}});
    StoreOnServer({"Other", 24, 0, 100, 0, {24}});
    ASSERT_TRUE(ReloadUntilRows(2));
    // Cancel: the controller stops, the panel closes, and a late frame goes nowhere.
    OpenEditor("Cancelled");
    StartRecording();
    SendFrame(0, {23}, 0);
    Click(L"btnMacroEditCancel");
    ASSERT_TRUE(Pump([&] { return web_test::RecordingStopSent(*m_sim); })) << "Cancel left the controller recording";
    EXPECT_FALSE(Control(L"vlMacroEdit")->IsVisible());
    EXPECT_FALSE(Page()->IsRecording());
    SendFrame(1, {}, 20);
    EXPECT_EQ(KeysOf(Page()->EditMacro().lstSteps), (std::vector<std::vector<int>>{{23}}));
    EXPECT_EQ(Page()->EditMacro().lstSteps.front().nDuration, 200);

    // Opening another macro: the recording stops, and that macro's steps stay its own.
    OpenEditor("Cancelled");
    m_sim->ClearRecords();
    StartRecording();
    OpenEditor("Other");
    ASSERT_TRUE(Pump([&] { return web_test::RecordingStopSent(*m_sim); }));
    SendFrame(0, {22}, 0);
    EXPECT_EQ(KeysOf(Page()->EditMacro().lstSteps), (std::vector<std::vector<int>>{{24}}));
    EXPECT_EQ(StepRows(), 1);
}

TEST_P(ModernMacroPage, ARecordedMacroSavedAndPutInUseIsWhatItsKeysSlotHolds) {
    const std::string name = "Recorded on M2";
    StoreOnServer({name, 24});
    ASSERT_TRUE(ReloadUntilRows(1));
    OpenEditor(name);
    StartRecording();
    SendFrame(0, {22}, 0);
    SendFrame(1, {}, 25);
    SendFrame(2, {23}, 50);
    SendFrame(3, {23, 24}, 10);
    SendFrame(4, {}, 30);
    Click(L"btnStopMacroRecord");
    Save();
    EXPECT_EQ(KeysOf(StepsOfStored(Stored(name))), (std::vector<std::vector<int>>{{22}, {23}, {23, 24}}));

    // The row's own button puts it on the controller's M2 slot, which then holds the recorded steps.
    m_sim->ClearRecords();
    EXPECT_TRUE(RowControl(0, L"btn_active_macro")->IsVisible());
    EXPECT_FALSE(RowControl(0, L"btn_deactive_macro")->IsVisible());
    Expect({Kind::Toast, L"", nullptr, Text(L"Complete_text")});
    Notify(RowControl(0, L"btn_active_macro"), L"click");
    ASSERT_TRUE(Pump([&] { return MacroWrites(1) == 1 && SavesAfterLastMacroWrite() == 1; }));
    ASSERT_TRUE(ListedWithUse(name, 1));
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(web_test::SlotFrames(m_sim->MacroSlot(1)),
              web_test::FramesOf({{{22}, 200, 400}, {{23}, 80, 0}, {{23, 24}, 240, 0}}));
    // In use, the row offers to take it off again, which empties the slot.
    EXPECT_FALSE(RowControl(0, L"btn_active_macro")->IsVisible());
    ASSERT_TRUE(RowControl(0, L"btn_deactive_macro")->IsVisible());
    Expect({Kind::Toast, L"", nullptr, Text(L"Complete_text")});
    Notify(RowControl(0, L"btn_deactive_macro"), L"click");
    ASSERT_TRUE(Pump([&] { return MacroWrites(1) == 2 && SavesAfterLastMacroWrite() == 1; }));
    ASSERT_TRUE(ListedWithUse(name, 0));
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(web_test::SlotFrames(m_sim->MacroSlot(1)), web_test::kEmptySlot);
}

TEST_P(ModernMacroPage, TheRowsOwnButtonsRenameAndOpenTheirMacro) {
    StoreOnServer({"First", 23});
    StoreOnServer({"Second", 24});
    ASSERT_TRUE(ReloadUntilRows(2));
    for (const wchar_t* button : {L"btn_active_macro", L"btn_edit_macro", L"btn_rename_macro", L"btn_share_macro",
                                  L"btn_delete_macro"})
        EXPECT_FALSE(std::wstring(RowControl(1, button)->GetToolTip().GetData()).empty()) << platform::win32::WideToUtf8(button);
    Expect({Kind::Toast, L"", nullptr, Text(L"LoadComplete_text")});
    Notify(RowControl(1, L"btn_edit_macro"), L"click");
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(Page()->EditMacroId(), IdOf("Second"));
    EXPECT_EQ(std::wstring(Control(L"editMacroNameForEdit")->GetText().GetData()), L"Second");
    Expect({Kind::Input, L"Renamed", L"btnOK", L""});
    Expect({Kind::Toast, L"", nullptr, Text(L"Complete_text")});
    Notify(RowControl(0, L"btn_rename_macro"), L"click");
    ASSERT_TRUE(Pump([&] { return m_answers.empty() && ListShown() && RowOf("Renamed") >= 0; }));
    EXPECT_GE(RowOf("Second"), 0) << "the other row's macro keeps its name";
}

TEST_P(ModernMacroPage, ShowingThePageClearsTheOperationTipAndFocusesTheRefresh) {
    Control(L"labelOperationTips")->SetText(L"Saved");
    m_window->m_PaintManager.SetFocus(nullptr);
    PostMessageW(m_hWnd, WM_PageSwitch, 0, 0);
    ASSERT_TRUE(Pump([&] { return Control(L"labelOperationTips")->GetText().IsEmpty(); }));
    EXPECT_EQ(m_window->m_PaintManager.GetFocus(), Control(L"btnRefreshMacroList"));
}

TEST_P(ModernMacroPage, TheEditorAndARecordingReadInKoreanAndFitThePage) {
    StoreOnServer({"연사 매크로", 25, 2, 240, 1, {22, 24}});
    ASSERT_TRUE(ReloadUntilRows(1));
    ASSERT_NO_FATAL_FAILURE(UseLanguage(L"kr"));
    OpenEditor("연사 매크로");
    EXPECT_EQ(fit_test::ControlsCutOff(Control(L"vlMainFunctionsMacro")), std::vector<std::string>{});
    StartRecording();
    SendFrame(0, {22, 24}, 0);
    SendFrame(1, {}, 30);
    SendFrame(2, {23}, 12);
    for (const auto& [control, id] : {std::pair{L"btnStopMacroRecord", L"macro_record_stop_text"},
                                      std::pair{L"btnMacroLoopOpen", L"macro_loop_on_text"},
                                      std::pair{L"btnMacroTrigerTypePressHold", L"macro_hold_text"}}) {
        EXPECT_EQ(DuiLib::CResourceManager::GetInstance()->GetText(Control(control)->GetText().GetData()), Text(id));
        EXPECT_NE(Text(id), id);
    }
    EXPECT_EQ(std::wstring(Control(L"labelMacroStepCount")->GetText().GetData()),
              platform::win32::SubstitutePlaceholders(Text(L"macro_record_count_text"), {2, 3, MacroRoom() / 10 - 1}));
    EXPECT_EQ(fit_test::ControlsCutOff(Control(L"vlMainFunctionsMacro")), std::vector<std::string>{});
    Render("modern_macro_recording_kr");
    Click(L"btnStopMacroRecord");
    ASSERT_TRUE(Pump([&] { return web_test::RecordingStopSent(*m_sim); }));
}

class ModernMacroPageOnAmbriel2Pro : public ModernMacroPage {
protected:
    ModernMacroPageOnAmbriel2Pro() {
        m_vendorId = 0x412D;
        m_productId = 0x2104;
        m_onCable = false;
    }
};

TEST_P(ModernMacroPageOnAmbriel2Pro, RecordsOnTheCableOnly) {
    ASSERT_EQ(CGlobal::GetInstance()->GetGlobalParam()->nDeviceSubType, VEXO_AMBRIEL2_PRO);
    ASSERT_TRUE(Pump([&] { return CGlobal::GetInstance()->GetWirelessFlag(); }));
    StoreOnServer({"Wireless", 23});
    ASSERT_TRUE(ReloadUntilRows(1));
    OpenEditor("Wireless");
    Expect({Kind::MsgBox, L"", L"btnOK",
            Text(L"The_macro_record_of_current_device_only_supports_USB_cable_connection_pls_switch_to_usb_connection_text")});
    Click(L"btnStartMacroRecord");
    ASSERT_TRUE(AllAnswered());
    EXPECT_FALSE(m_sim->MacroRecording().has_value());
    EXPECT_TRUE(Control(L"btnStartMacroRecord")->IsVisible());
    EXPECT_EQ(StepRows(), 1);
    // The same controller on its cable records.
    CGlobal::GetInstance()->SetWirelessFlag(false);
    StartRecording();
    EXPECT_EQ(*m_sim->MacroRecording(), (simcontroller::Bytes{0, 0, 23, 0x00, 12, 0}));
}

INSTANTIATE_TEST_SUITE_P(Light, ModernMacroPageOnAmbriel2Pro, ::testing::Values("skin_Modern.dll"),
                         [](const auto& info) {
                             const std::string name(info.param);
                             return name.substr(0, name.find('.'));
                         });

INSTANTIATE_TEST_SUITE_P(LightAndDark, ModernMacroPage, ::testing::Values("skin_Modern.dll", "skin_Modern_Dark.dll"),
                         [](const auto& info) {
                             const std::string name(info.param);
                             return name.substr(0, name.find('.'));
                         });

} // namespace
