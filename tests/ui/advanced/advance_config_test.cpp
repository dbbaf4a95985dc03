// The advanced editor's frame in the modern window over the real modern archive: its area options, the
// trigger option per model, and leaving it with the questions answered, against libTarnox and a
// simulated controller under umockdev and the stand-in web service, whose stored configurations are
// read back. Dialogs are answered from the modal-loop hook.
#include <gtest/gtest.h>

#include <skinkit/layouts.h>
#include <skinkit/message_filter.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/option.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "DeviceTypes.h"
#include "TarnoxLibrary.h"
#include "TempDir.h"
#include "WindowMessages.h"
#include "PadSetImages.h"
#include "advanced/AdvanceConfigPage.h"
#include "advanced/TriggerPage.h"
#include "controls/BidSliderUI.h"
#include "controls/Toast.h"
#include "controls/TriggerDeadzoneUI.h"
#include "app/DeviceBlocks.h"
#include "app/MainWndModern.h"
#include "config_account.h"
#include "controls/InputBox.h"
#include "controls/MsgBox.h"
#include "core/ControlLookup.h"
#include "core/Global.h"
#include "main_window.h"
#include "pages/ConfigPage.h"
#include "profile/ProfileAdaptor.h"
#include "simcontroller/SimController.h"
#include "stand_in.h"
#include "test_window.h"
#include "win32/text.h"

namespace {

using simcontroller::ModelByUsbId;
using simcontroller::SimController;
using simcontroller::Testbed;

constexpr int kPatienceMs = 90000;

device_test::TarnoxLibrary* g_library = nullptr;
void FreeThroughLibrary(void* block) {
    g_library->Free(block);
}

// The restores the window was told of and its page switches.
class MessageWatch : public DuiLib::IMessageFilterUI {
public:
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool&) override {
        if (uMsg == WM_RestoreConfigBeforeEdit) restores.push_back(wParam);
        if (uMsg == WM_PageSwitch) ++pageSwitches;
        if (uMsg == WM_DeviceLastConfigReport) ++reports;
        if (uMsg == WM_PLUGDEVICE) ++plugs;
        return 0;
    }
    std::vector<WPARAM> restores;
    int pageSwitches = 0, reports = 0, plugs = 0;
};

// A dialog expected and the button the user presses in it; the name typed into an input box.
struct stAnswer {
    bool inputBox;
    const wchar_t* button;
    std::wstring input;
};

class AdvanceConfig : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Testbed::PreloadActive()) << "run with LD_PRELOAD=libumockdev-preload.so.0";
        ASSERT_TRUE(m_library.Bound());
        m_server = web_test::StartStandIn(m_dir.path());
        g_library = &m_library;
        m_previousReleaser = SetDeviceBlockReleaser(FreeThroughLibrary);
        m_sim = std::make_unique<SimController>(m_testbed, *ModelByUsbId(0x054C, 0x0DF2));
        mainwnd_test::UseArchive("skin_Modern.dll");
        m_window = new CMainWndModern();
        m_hWnd = mainwnd_test::CreateShown(*m_window, m_host);
        ASSERT_NE(m_hWnd, nullptr);
        ASSERT_NE(Editor(), nullptr);
        m_window->m_PaintManager.AddMessageFilter(&m_watch);
        m_host.SetModalLoopHook([this](HWND hwnd) { OnModal(hwnd); });
        m_device = m_library.Create(m_hWnd);
        ASSERT_NE(m_device, nullptr);
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = m_device;
        ASSERT_TRUE(Pump([&] {
            return Control(L"btn_connect_device")->IsEnabled() && CGlobal::GetInstance()->GetProtocolCode() == 0x37;
        })) << "no connection";
        Click(L"btn_connect_device");
        ASSERT_TRUE(Pump([&] {
            return !CGlobal::GetInstance()->GetDeviceUUID().empty() && ListShown() && m_watch.reports > 0;
        })) << "the controller did not connect or its list did not load";
        m_host.PumpUntilIdle();
        TakeSkinLookupMisses();
    }

    void TearDown() override {
        EXPECT_EQ(TakeSkinLookupMisses(), std::vector<std::wstring>{});
        m_host.SetModalLoopHook(nullptr);
        if (m_hWnd && IsWindow(m_hWnd)) m_window->m_PaintManager.RemoveMessageFilter(&m_watch);
        if (m_device) m_library.Destroy(m_device);
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = nullptr;
        testwin::Drain();
        mainwnd_test::DestroyAndDrain(m_hWnd);
        m_sim.reset();
        SetDeviceBlockReleaser(m_previousReleaser);
        g_library = nullptr;
        if (m_server) m_server->Stop();
        web_service::ResetHosts();
        EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " dialogs expected did not open";
    }

    bool Pump(const std::function<bool()>& done) { return testwin::PumpUntil(done, kPatienceMs); }
    CAdvanceConfigVirtualWnd* Editor() const {
        return dynamic_cast<CAdvanceConfigVirtualWnd*>(m_window->GetVirtualWnd(L"AdvanceConfigVirtualWnd"));
    }
    CMainFunctionsConfigVirtualWnd* ConfigPage() const {
        return dynamic_cast<CMainFunctionsConfigVirtualWnd*>(m_window->GetVirtualWnd(L"MainFunctionsConfigVirtualWnd"));
    }
    DuiLib::CControlUI* Control(const wchar_t* name) const { return m_window->m_PaintManager.FindControl(name); }
    DuiLib::CTabLayoutUI* Tab(const wchar_t* name) const { return dynamic_cast<DuiLib::CTabLayoutUI*>(Control(name)); }
    bool Showing(const wchar_t* tab, const wchar_t* item) const {
        return Tab(tab)->GetCurSel() == Tab(tab)->GetItemIndex(Control(item));
    }
    bool EditorShown() const { return Showing(L"tabLayoutMain", L"vlAdvanceConfig"); }
    void Click(const wchar_t* name) {
        DuiLib::CControlUI* control = Control(name);
        ASSERT_NE(control, nullptr);
        m_window->m_PaintManager.SendNotify(control, L"click");
        m_host.PumpUntilIdle();
    }
    void Select(const wchar_t* option, bool selected) {
        auto* control = dynamic_cast<DuiLib::COptionUI*>(Control(option));
        ASSERT_NE(control, nullptr);
        if (selected) {
            control->Selected(true, true);
        } else {
            m_window->m_PaintManager.SendNotify(control, L"selectchanged", 0, 0);
        }
        m_host.PumpUntilIdle();
    }
    bool ListShown() const {
        DuiLib::CControlUI* loading = Control(L"gifAnimLoadingConfigList");
        return loading && !loading->IsVisible() && ConfigPage() && !ConfigPage()->ListFailed();
    }
    stProfile Edited(int sensitivity) const {
        stProfile profile = web_test::DecodedV37(m_sim->Profile());
        profile.motion.nSensitivity = sensitivity;
        return profile;
    }
    // The user's edit, held by the controller.
    void EditOnController(const stProfile& profile) {
        CProfileAdaptor::GetInstance()->Apply2Gamepad(&profile, true);
        // Until the window has the report of the edit too: the editor saves the profile it last heard of.
        ASSERT_TRUE(Pump([&] {
            return web_test::DecodedV37(m_sim->Profile()) == profile &&
                   CProfileAdaptor::GetInstance()->GetCurrentProfile() == profile;
        }));
    }
    // Opens the editor on a stored configuration's row, or on the controller's own (-1).
    void OpenEditor(int64_t id) {
        ASSERT_TRUE(ConfigPage()->OpenAdvancedEditor(id));
        m_host.PumpUntilIdle();
        ASSERT_TRUE(EditorShown());
    }
    bool ListHasRows(size_t rows) { return ListShown() && ConfigPage()->Rows().size() == rows; }
    bool ReloadUntilRows(size_t rows) {
        Click(L"btnRefreshConfigList");
        return Pump([&] { return ListHasRows(rows); });
    }
    stProfile StoredProfile(const stConfigInfo& entry) {
        stProfile profile;
        EXPECT_TRUE(CProfileAdaptor::GetInstance()->Convert2AppBaseProfile(entry, &profile));
        return profile;
    }

    gamepad_set_484_v37_t Image() const {
        gamepad_set_484_v37_t set{};
        const auto bytes = m_sim->Profile();
        std::memcpy(&set, bytes.data(), std::min(bytes.size(), sizeof(set)));
        return set;
    }
    // The user drags a thumb and lets go; waits for the report that follows the write.
    void DragTo(CBidSliderUI* slider, int left, int right) {
        ASSERT_NE(slider, nullptr);
        const int before = m_watch.reports;
        advanced::SetThumbs(*slider, left, right);
        m_window->m_PaintManager.SendNotify(slider, L"valuechanged", 0, 0, false);
        ASSERT_TRUE(Pump([&] { return m_watch.reports > before; }));
        m_host.PumpUntilIdle();
    }

    void Expect(stAnswer answer) { m_answers.push_back(std::move(answer)); }
    void OnModal(HWND hwnd) {
        auto* wnd = dynamic_cast<DuiLib::WindowImplBase*>(
            reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
        ASSERT_NE(wnd, nullptr);
        if (m_answers.empty()) {
            ADD_FAILURE() << "an unexpected dialog opened";
            wnd->Close(0);
            return;
        }
        const stAnswer answer = m_answers.front();
        m_answers.pop_front();
        if (dynamic_cast<CToast*>(wnd)) {
            EXPECT_EQ(std::wstring(answer.button), L"toast");
            ++m_toasts;
            wnd->Close(1);
            return;
        }
        EXPECT_EQ(dynamic_cast<CInputBox*>(wnd) != nullptr, answer.inputBox);
        EXPECT_EQ(dynamic_cast<CMsgBox*>(wnd) != nullptr, !answer.inputBox);
        if (DuiLib::CControlUI* message = wnd->m_PaintManager.FindControl(L"labelMessage"))
            m_asked.push_back(message->GetText().GetData());
        if (DuiLib::CControlUI* edit = wnd->m_PaintManager.FindControl(L"editInputText"))
            edit->SetText(answer.input.c_str());
        DuiLib::CControlUI* button = wnd->m_PaintManager.FindControl(answer.button);
        ASSERT_NE(button, nullptr);
        wnd->m_PaintManager.SendNotify(button, L"click");
    }
    void Render(const char* name) {
        if (const char* dir = std::getenv("KORVANE_RENDER_DIR")) {
            m_host.PumpUntilIdle();
            m_host.WritePng(m_hWnd, std::string(dir) + "/" + name + ".png");
        }
    }

    testing_support::TempDir m_dir;
    std::unique_ptr<webservice::Server> m_server;
    Testbed m_testbed;
    std::unique_ptr<SimController> m_sim;
    device_test::TarnoxLibrary m_library;
    DuiLib::COffscreenHost m_host;
    CMainWndModern* m_window = nullptr;
    HWND m_hWnd = nullptr;
    IDevice* m_device = nullptr;
    DeviceBlockReleaser m_previousReleaser = nullptr;
    MessageWatch m_watch;
    std::deque<stAnswer> m_answers;
    std::vector<std::wstring> m_asked;
    int m_toasts = 0;
    web_test::ConfigAccount m_account{kPatienceMs};
};

TEST_F(AdvanceConfig, EachOptionShowsItsAreaAndAnUnselectionChangesNothing) {
    OpenEditor(-1);
    const struct {
        const wchar_t* option;
        const wchar_t* area;
    } cases[] = {
        {L"optionMotionInAdvanceConfig", L"vlMotion"},   {L"optionTriggerInAdvanceConfig", L"vlTrigger"},
        {L"optionKeymapInAdvanceConfig", L"vlKeymap"},   {L"optionShakeInAdvanceConfig", L"vlShake"},
        {L"optionJoystickInAdvanceConfig", L"hlAdvanceConfigSticks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.option)));
        const int switches = m_watch.pageSwitches;
        Select(c.option, true);
        EXPECT_TRUE(Showing(L"tabLayoutAdvanceConfig", c.area));
        EXPECT_GT(m_watch.pageSwitches, switches) << "the pages were not told of the switch";
        for (const auto& other : cases) {
            if (other.option == c.option) continue;
            Select(other.option, false);
            EXPECT_TRUE(Showing(L"tabLayoutAdvanceConfig", c.area));
        }
    }
    Render("advanced_editor_sticks");
}

TEST_F(AdvanceConfig, OnlyTheEditorsTabTellsThePagesOfASwitch) {
    OpenEditor(-1);
    const struct {
        const wchar_t* sender;
        int switches;
    } cases[] = {{L"tabLayoutAdvanceConfig", 1}, {L"optionMotionInAdvanceConfig", 0}, {L"btnBackFromAdvanceConfig", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.sender)));
        const int before = m_watch.pageSwitches;
        m_window->m_PaintManager.SendNotify(Control(c.sender), L"tabselect", 0, 0);
        m_host.PumpUntilIdle();
        EXPECT_EQ(m_watch.pageSwitches - before, c.switches);
    }
}

TEST_F(AdvanceConfig, TheSticksShowTheAreaOfTheConnectedProtocol) {
    OpenEditor(-1);
    stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    const int connected = record.nProtocolCode;
    const struct {
        int protocol;
        const wchar_t* shown;
        const wchar_t* hidden;
    } cases[] = {
        {0x37, L"vlJoystick_v37", L"vlJoystick_v36"}, {0x36, L"vlJoystick_v36", L"vlJoystick_v37"},
        {0x34, L"vlJoystick_v36", L"vlJoystick_v37"}, {0, L"vlJoystick_v36", L"vlJoystick_v37"},
        {0x37, L"vlJoystick_v37", L"vlJoystick_v36"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.protocol);
        record.nProtocolCode = c.protocol;
        Select(L"optionMotionInAdvanceConfig", true);
        Select(L"optionJoystickInAdvanceConfig", true);
        EXPECT_TRUE(Showing(L"tabLayoutAdvanceConfig", L"hlAdvanceConfigSticks"));
        EXPECT_TRUE(Control(c.shown)->IsVisible());
        EXPECT_FALSE(Control(c.hidden)->IsVisible());
    }
    record.nProtocolCode = connected;
}

TEST_F(AdvanceConfig, TheTriggerOptionIsOfferedForModelsWithTriggers) {
    OpenEditor(-1);
    stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    const int type = record.nDeviceType, model = record.nDeviceSubType;
    const struct {
        int type, model;
        bool offered;
    } cases[] = {
        {DT_VORBO_SERIES, VEXO_TORVY2, false}, {DT_VORBO_SERIES, VEXO_TORVY2_DONGLE, false},
        {DT_VORBO_SERIES, 5, true},            {DT_VORBO_SERIES, 13, true},
        {1, VEXO_TORVY2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.model);
        Select(L"optionShakeInAdvanceConfig", true);
        record.nDeviceType = c.type;
        record.nDeviceSubType = c.model;
        Editor()->SwitchDeviceUI();
        m_host.PumpUntilIdle();
        EXPECT_EQ(Control(L"optionTriggerInAdvanceConfig")->IsVisible(), c.offered);
        EXPECT_TRUE(dynamic_cast<DuiLib::COptionUI*>(Control(L"optionJoystickInAdvanceConfig"))->IsSelected());
        EXPECT_TRUE(Showing(L"tabLayoutAdvanceConfig", L"hlAdvanceConfigSticks"));
    }
    record.nDeviceType = type;
    record.nDeviceSubType = model;
}

// Leaving the controller's own configuration: kept as a new one under a name, or not.
TEST_F(AdvanceConfig, LeavingANewConfigurationKeepsItUnderItsNameOrNot) {
    const std::wstring name = L"Zielwasser \u00e9\u4e2d \U0001D11E";
    const struct {
        const char* what;
        std::vector<stAnswer> answers;
        bool leaves;
        WPARAM kept;
        bool stored;
    } cases[] = {
        {"the box closed stays", {{false, L"closebtn", L""}}, false, 0, false},
        {"yes and no name stays with the edits", {{false, L"btnYes", L""}, {true, L"btnOK", L""}}, false, 0, false},
        {"yes and the prompt cancelled stays", {{false, L"btnYes", L""}, {true, L"btnCancel", L"Ignored"}}, false, 0,
         false},
        {"no leaves without keeping", {{false, L"btnNo", L""}}, true, WPARAM(-1), false},
        {"yes and a name keeps it", {{false, L"btnYes", L""}, {true, L"btnOK", name}}, true, 0, true},
    };
    int sensitivity = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenEditor(-1);
        const stProfile edited = Edited(++sensitivity);
        EditOnController(edited);
        m_watch.restores.clear();
        m_asked.clear();
        for (const stAnswer& answer : c.answers) Expect(answer);
        Click(L"btnBackFromAdvanceConfig");
        ASSERT_TRUE(m_answers.empty());
        EXPECT_EQ(m_asked.front(), L"Keep this configuration in your account?");
        if (!c.leaves) {
            EXPECT_TRUE(EditorShown());
            EXPECT_TRUE(m_watch.restores.empty());
            EXPECT_TRUE(CProfileAdaptor::GetInstance()->GetCurrentProfile() == edited);
            // Left without keeping, for the next case.
            Expect({false, L"btnNo", L""});
            Click(L"btnBackFromAdvanceConfig");
            ASSERT_TRUE(Pump([&] { return m_watch.restores.size() == 1 && ListHasRows(0); }));
            continue;
        }
        ASSERT_TRUE(Pump([&] { return m_watch.restores == std::vector<WPARAM>{c.kept}; }));
        EXPECT_TRUE(Showing(L"tabLayoutMain", L"hlMainFunctions"));
        if (!c.stored) {
            EXPECT_TRUE(m_account.List().configList.empty());
            continue;
        }
        // The list refreshes once the account has the configuration.
        ASSERT_TRUE(Pump([&] { return ListHasRows(1); }));
        EXPECT_EQ(ConfigPage()->Rows()[0].entry.configName, platform::win32::WideToUtf8(name));
        const stConfigListInfo stored = m_account.List();
        ASSERT_EQ(stored.configList.size(), 1u);
        EXPECT_EQ(stored.configList[0].configName, platform::win32::WideToUtf8(name));
        EXPECT_TRUE(StoredProfile(stored.configList[0]) == edited);
        EXPECT_EQ(stored.configList[0].kvzrVersionNumber, 0x37);
    }
}

// Leaving a stored configuration: the account's copy changes only when the user says yes.
TEST_F(AdvanceConfig, LeavingAStoredConfigurationSavesItOnlyOnYes) {
    m_account.Store("Stored", Edited(40), UnicodeToAnsi(CGlobal::GetInstance()->GetDeviceVer()), 0x37);
    ASSERT_TRUE(ReloadUntilRows(1));
    const struct {
        const char* what;
        const wchar_t* button;
        bool leaves;
        WPARAM kept;
        bool saved;
    } cases[] = {
        {"the box closed stays", L"closebtn", false, 0, false},
        {"no leaves and keeps the account's copy", L"btnNo", true, WPARAM(-1), false},
        {"yes changes the account's copy", L"btnYes", true, 0, true},
    };
    int sensitivity = 70;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const stConfigInfo before = m_account.List().configList.at(0);
        OpenEditor(ConfigPage()->Rows().at(0).entry.id);
        const stProfile edited = Edited(++sensitivity);
        EditOnController(edited);
        m_watch.restores.clear();
        m_asked.clear();
        Expect({false, c.button, L""});
        Click(L"btnBackFromAdvanceConfig");
        EXPECT_EQ(m_asked.front(), L"Save the changes to this configuration?");
        if (!c.leaves) {
            EXPECT_TRUE(EditorShown());
            EXPECT_TRUE(m_watch.restores.empty());
            Expect({false, L"btnNo", L""});
            Click(L"btnBackFromAdvanceConfig");
            ASSERT_TRUE(Pump([&] { return m_watch.restores.size() == 1 && ListHasRows(1); }));
            continue;
        }
        ASSERT_TRUE(Pump([&] { return m_watch.restores == std::vector<WPARAM>{c.kept}; }));
        EXPECT_TRUE(Showing(L"tabLayoutMain", L"hlMainFunctions"));
        if (c.saved) {
            // The list refreshes after the change completes and shows the saved profile.
            ASSERT_TRUE(Pump([&] { return ListHasRows(1) && ConfigPage()->Rows()[0].Profile() == edited; }));
            EXPECT_TRUE(StoredProfile(m_account.List().configList.at(0)) == edited);
        } else {
            ASSERT_TRUE(Pump([&] { return ListHasRows(1); }));
            EXPECT_EQ(m_account.List().configList.at(0).configJson, before.configJson);
        }
    }
}

// Opening a stored configuration writes it to the controller and asks for the report; an edit made
// before that report lands is not in it. Leaving right after still saves the edit.
TEST_F(AdvanceConfig, LeavingRightAfterAnEditSavesTheEditThoughAnOlderReportLandsAfterIt) {
    const stProfile stored = Edited(40);
    m_account.Store("Stored", stored, UnicodeToAnsi(CGlobal::GetInstance()->GetDeviceVer()), 0x37);
    ASSERT_TRUE(ReloadUntilRows(1));
    ASSERT_TRUE(Pump([&] { return !CProfileAdaptor::GetInstance()->ReportsOutstanding(); }));
    const int reports = m_watch.reports;
    // Opening and the edit, with nothing handled between them: the edit's write follows the opening's
    // request for a report. The right trigger's mode writes without asking for one of its own.
    ASSERT_TRUE(ConfigPage()->OpenAdvancedEditor(ConfigPage()->Rows().at(0).entry.id));
    auto* mode = dynamic_cast<DuiLib::COptionUI*>(Control(L"checkBoxRightTrigger"));
    ASSERT_NE(mode, nullptr);
    mode->Selected(!mode->IsSelected(), true);
    stProfile edited = stored;
    edited.trigger[1].bMode = mode->IsSelected() ? 1 : 0;
    ASSERT_TRUE(Pump([&] { return m_watch.reports > reports; })) << "the opening's report did not come";
    m_host.PumpUntilIdle();
    Expect({false, L"btnYes", L""});
    Click(L"btnBackFromAdvanceConfig");
    ASSERT_TRUE(Pump([&] { return ListHasRows(1) && ConfigPage()->Rows()[0].Profile() == edited; }));
    EXPECT_TRUE(StoredProfile(m_account.List().configList.at(0)) == edited);
}

// ---- the trigger area

class TriggerArea : public AdvanceConfig {
protected:
    void SetUp() override {
        AdvanceConfig::SetUp();
        if (HasFatalFailure()) return;
        OpenEditor(-1);
        Select(L"optionTriggerInAdvanceConfig", true);
    }
    CBidSliderUI* Slider(int t) const {
        return dynamic_cast<CBidSliderUI*>(Control(t ? L"bidslider_trigger_right" : L"bidslider_trigger_left"));
    }
    std::wstring Text(const wchar_t* name) const { return Control(name)->GetText().GetData(); }
    // Writes the controller's triggers and waits until the page shows the report of it.
    void HoldOnController(int lmin, int lmax, int lmode, int rmin, int rmax, int rmode) {
        stProfile profile = web_test::DecodedV37(m_sim->Profile());
        profile.trigger[0] = {lmin, lmax, lmode};
        profile.trigger[1] = {rmin, rmax, rmode};
        const int before = m_watch.reports;
        CProfileAdaptor::GetInstance()->Apply2Gamepad(&profile, true);
        ASSERT_TRUE(Pump([&] { return m_watch.reports > before && Slider(1)->GetRightValue() == rmax; }));
        m_host.PumpUntilIdle();
    }
    void Drag(int t, int left, int right) { DragTo(Slider(t), left, right); }
};

TEST_F(TriggerArea, TheFillShowsEachTriggerAndWritesNothing) {
    HoldOnController(10, 95, 1, 0, 100, 0);
    m_sim->ClearRecords();
    EXPECT_EQ(Text(L"labelDeadzoneValue_LeftTrigger"), L"10 - 95");
    EXPECT_EQ(Text(L"editDeadzoneValue_LeftTrigger_Min"), L"10");
    EXPECT_EQ(Text(L"editDeadzoneValue_LeftTrigger_Max"), L"95");
    EXPECT_EQ(Text(L"labelDeadzoneValue_RightTrigger"), L"0 - 100");
    EXPECT_TRUE(dynamic_cast<DuiLib::COptionUI*>(Control(L"checkBoxLeftTrigger"))->IsSelected());
    EXPECT_FALSE(dynamic_cast<DuiLib::COptionUI*>(Control(L"checkBoxRightTrigger"))->IsSelected());
    // The edits admit what keeps the interval to the stored other bound.
    EXPECT_EQ(std::wstring(Control(L"editDeadzoneValue_LeftTrigger_Min")->GetCustomAttribute(L"iMaxValue")), L"94");
    EXPECT_EQ(std::wstring(Control(L"editDeadzoneValue_LeftTrigger_Max")->GetCustomAttribute(L"iMinValue")), L"11");
    EXPECT_EQ(std::wstring(Control(L"editDeadzoneValue_RightTrigger_Max")->GetCustomAttribute(L"iMaxValue")), L"100");
    EXPECT_TRUE(m_sim->ReceivedCommands().empty()) << "the fill wrote to the controller";
    Render("advanced_editor_trigger");
}

TEST_F(TriggerArea, AFillFromAnyThumbPositionLandsOnTheStoredPair) {
    const struct {
        int from[2], to[2];
    } cases[] = {{{0, 1}, {90, 100}}, {{98, 100}, {0, 3}}, {{40, 60}, {59, 60}}, {{0, 100}, {50, 51}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to[0] << "-" << c.to[1]);
        advanced::SetThumbs(*Slider(0), c.from[0], c.from[1]);
        stProfile profile;
        profile.trigger[0] = {c.to[0], c.to[1], 0};
        dynamic_cast<CAdvanceConfigTriggerVirtualWnd*>(m_window->GetVirtualWnd(L"AdvanceConfigTriggerVirtualWnd"))
            ->LoadProfile(&profile);
        EXPECT_EQ(Slider(0)->GetLeftValue(), c.to[0]);
        EXPECT_EQ(Slider(0)->GetRightValue(), c.to[1]);
    }
}

TEST(TriggerPairs, AFittedPairStaysInTheRangeWithItsInterval) {
    const struct {
        int left, right, interval, wantLeft, wantRight;
    } cases[] = {
        {10, 95, 1, 10, 95},  {-5, 120, 1, 0, 100}, {100, 100, 1, 99, 100}, {0, 0, 1, 0, 1},
        {60, 40, 5, 35, 40},  {INT32_MIN, INT32_MAX, 1, 0, 100},             {50, 52, 10, 42, 52},
    };
    for (const auto& c : cases) {
        int left = c.left, right = c.right;
        advanced::FitPair(0, 100, c.interval, left, right);
        EXPECT_EQ(left, c.wantLeft) << c.left << "," << c.right;
        EXPECT_EQ(right, c.wantRight) << c.left << "," << c.right;
    }
}

TEST_F(TriggerArea, ADraggedPairReachesTheControllersImage) {
    HoldOnController(10, 95, 0, 10, 95, 0);
    Drag(1, 20, 70);
    EXPECT_EQ(Image().triggerRightDZCenter, 20);
    EXPECT_EQ(Image().triggerRightDZSide, 30);
    EXPECT_EQ(Image().triggerLeftDZCenter, 10);
    EXPECT_EQ(Image().triggerLeftDZSide, 5);
    EXPECT_EQ(Text(L"labelDeadzoneValue_RightTrigger"), L"20 - 70");
    EXPECT_FALSE(Control(L"btnSave_DeadzoneValue_RightTrigger_Min")->IsVisible());
}

TEST_F(TriggerArea, TheModeBoxesWriteOnlyTheirBit) {
    HoldOnController(10, 95, 1, 12, 90, 0);
    const struct {
        const wchar_t* box;
        bool selected;
        uint8_t bits;
    } cases[] = {{L"checkBoxRightTrigger", true, 3}, {L"checkBoxLeftTrigger", false, 2}, {L"checkBoxRightTrigger", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.box)));
        const int reports = m_watch.reports;
        m_sim->ClearRecords();
        dynamic_cast<DuiLib::COptionUI*>(Control(c.box))->Selected(c.selected, true);
        ASSERT_TRUE(Pump([&] { return Image().triggerMode == c.bits; }));
        EXPECT_EQ(Image().triggerLeftDZCenter, 10);
        EXPECT_EQ(Image().triggerRightDZSide, 10);
        m_host.PumpUntilIdle();
        EXPECT_EQ(m_watch.reports, reports) << "a mode write asked for a report";
    }
}

TEST_F(TriggerArea, AnEditCommitsOntoItsThumbOrIsRefused) {
    const struct {
        const wchar_t* edit;
        const wchar_t* typed;
        bool accepted;
        uint8_t center, side; // the left trigger's image bytes after it
    } cases[] = {
        {L"editDeadzoneValue_LeftTrigger_Min", L" 20 ", true, 20, 5},
        {L"editDeadzoneValue_LeftTrigger_Max", L"+80", true, 20, 20},
        {L"editDeadzoneValue_LeftTrigger_Min", L"12a", false, 20, 20},
        {L"editDeadzoneValue_LeftTrigger_Min", L"-", false, 20, 20},
        {L"editDeadzoneValue_LeftTrigger_Max", L"99999999999", false, 20, 20},
        {L"editDeadzoneValue_LeftTrigger_Min", L"80", false, 20, 20},
        {L"editDeadzoneValue_LeftTrigger_Min", L"79", true, 79, 20},
    };
    HoldOnController(10, 95, 0, 10, 95, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        const int reports = m_watch.reports, toasts = m_toasts;
        const std::wstring before = Text(c.edit);
        if (!c.accepted) Expect({false, L"toast", L""});
        Control(c.edit)->SetText(c.typed);
        m_window->m_PaintManager.SendNotify(Control(c.edit), L"killfocus", 0, 0, false);
        if (c.accepted) {
            ASSERT_TRUE(Pump([&] { return m_watch.reports > reports; }));
        } else {
            ASSERT_TRUE(Pump([&] { return m_toasts > toasts; }));
            EXPECT_EQ(Text(c.edit), before);
        }
        m_host.PumpUntilIdle();
        EXPECT_EQ(Image().triggerLeftDZCenter, c.center);
        EXPECT_EQ(Image().triggerLeftDZSide, c.side);
    }
}

TEST_F(TriggerArea, TheRestoreWritesBothTriggersAndShowsWhatTheControllerHolds) {
    HoldOnController(30, 60, 1, 40, 70, 1);
    const int reports = m_watch.reports;
    Click(L"btnRestoreToDefault_Trigger");
    ASSERT_TRUE(Pump([&] { return m_watch.reports > reports; }));
    m_host.PumpUntilIdle();
    const gamepad_set_484_v37_t image = Image();
    EXPECT_EQ(image.triggerLeftDZCenter, 5);
    EXPECT_EQ(image.triggerLeftDZSide, 10);
    EXPECT_EQ(image.triggerRightDZCenter, 5);
    EXPECT_EQ(image.triggerRightDZSide, 10);
    EXPECT_EQ(image.triggerMode & 3, 0);
    EXPECT_EQ(Text(L"labelDeadzoneValue_LeftTrigger"), L"5 - 90");
    EXPECT_EQ(Text(L"labelDeadzoneValue_RightTrigger"), L"5 - 90");
    EXPECT_FALSE(dynamic_cast<DuiLib::COptionUI*>(Control(L"checkBoxLeftTrigger"))->IsSelected());
}

// ---- the vibration area

class VibrationArea : public AdvanceConfig {
protected:
    void SetUp() override {
        AdvanceConfig::SetUp();
        if (HasFatalFailure()) return;
        OpenEditor(-1);
        Select(L"optionShakeInAdvanceConfig", true);
    }
    CBidSliderUI* Slider(int g) const {
        return dynamic_cast<CBidSliderUI*>(Control(g ? L"bidslider_motor_shake_strength_adjust_RightGrip"
                                                     : L"bidslider_motor_shake_strength_adjust_LeftGrip"));
    }
    std::wstring Text(const wchar_t* name) const { return Control(name)->GetText().GetData(); }
    void Drag(int g, int left, int right) { DragTo(Slider(g), left, right); }
};

TEST_F(VibrationArea, ADraggedPairReachesTheGripsImageBytesAndTheArcInPercentOf255) {
    const struct {
        int grip, low, high;
        int lowPercent, highPercent;
    } cases[] = {{1, 2, 254, 0, 99}, {0, 128, 255, 50, 100}, {1, 0, 1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grip << ":" << c.low << "-" << c.high);
        const gamepad_set_484_v37_t before = Image();
        Drag(c.grip, c.low, c.high);
        const gamepad_set_484_v37_t image = Image();
        EXPECT_EQ(image.motorMin[c.grip], c.low);
        EXPECT_EQ(image.motorMax[c.grip], c.high);
        EXPECT_EQ(image.motorMin[1 - c.grip], before.motorMin[1 - c.grip]);
        EXPECT_EQ(image.motorMax[1 - c.grip], before.motorMax[1 - c.grip]);
        const wchar_t* grip = c.grip ? L"RightGrip" : L"LeftGrip";
        EXPECT_EQ(Text((L"labelShakeValue_" + std::wstring(grip)).c_str()),
                  std::to_wstring(c.low) + L" - " + std::to_wstring(c.high));
        auto* arc = dynamic_cast<CTriggerDeadzoneUI*>(Control((L"triggerDeadzone_ShakeValue_" + std::wstring(grip)).c_str()));
        ASSERT_NE(arc, nullptr);
        EXPECT_FLOAT_EQ(arc->GetActiveStartAngle(), arc->CalcActiveAngle(arc->GetTriggerType(), c.lowPercent));
        EXPECT_FLOAT_EQ(arc->GetActiveEndAngle(), arc->CalcActiveAngle(arc->GetTriggerType(), c.highPercent));
    }
    Render("advanced_editor_vibration");
}

TEST_F(VibrationArea, AnEditAdmitsWhatKeepsTheIntervalToTheOtherStrength) {
    Drag(0, 0, 255);
    EXPECT_EQ(std::wstring(Control(L"editShakeValue_LeftGrip_Min")->GetCustomAttribute(L"iMaxValue")), L"254");
    EXPECT_EQ(std::wstring(Control(L"editShakeValue_LeftGrip_Max")->GetCustomAttribute(L"iMinValue")), L"1");
    const struct {
        const wchar_t* edit;
        const wchar_t* typed;
        bool accepted;
        uint8_t low, high;
    } cases[] = {
        {L"editShakeValue_LeftGrip_Min", L"255", false, 0, 255},
        {L"editShakeValue_LeftGrip_Min", L"254", true, 254, 255},
        {L"editShakeValue_LeftGrip_Max", L"0255", true, 254, 255},
        {L"editShakeValue_LeftGrip_Max", L"", false, 254, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        const int reports = m_watch.reports, toasts = m_toasts;
        if (!c.accepted) Expect({false, L"toast", L""});
        Control(c.edit)->SetText(c.typed);
        m_window->m_PaintManager.SendNotify(Control(c.edit), L"killfocus", 0, 0, false);
        if (c.accepted) {
            ASSERT_TRUE(Pump([&] { return m_watch.reports > reports; }));
        } else {
            ASSERT_TRUE(Pump([&] { return m_toasts > toasts; }));
        }
        m_host.PumpUntilIdle();
        EXPECT_EQ(Image().motorMin[0], c.low);
        EXPECT_EQ(Image().motorMax[0], c.high);
    }
}

} // namespace
