// The modern window's configuration page as the user works it: the real window over the modern
// archive on the offscreen host, the controller simulated under umockdev behind libTarnox, and the
// stand-in web service on free loopback ports. Dialogs are answered from the modal-loop hook.
#include <gtest/gtest.h>

#include <skinkit/layouts.h>
#include <skinkit/menu.h>
#include <skinkit/message_filter.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/option.h>
#include <skinkit/resources.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "DeviceTypes.h"
#include "StaticPubFunc.h"
#include "TarnoxLibrary.h"
#include "TempDir.h"
#include "WindowMessages.h"
#include "config_account.h"
#include "app/DeviceBlocks.h"
#include "app/MainWndModern.h"
#include "controls/MsgBox.h"
#include "controls/MsgWnd.h"
#include "controls/NormalEditWnd.h"
#include "controls/Toast.h"
#include "core/Global.h"
#include "main_window.h"
#include "pages/ConfigPage.h"
#include "profile/ProfileAdaptor.h"
#include "simcontroller/SimController.h"
#include "stand_in.h"
#include "test_window.h"
#include "web/MacAddress.h"
#include "web/WebServiceAccessCenter.h"

namespace {

using simcontroller::Bytes;
using simcontroller::ModelByUsbId;
using simcontroller::SimController;
using simcontroller::Testbed;

// Long enough that only a fault makes a test wait for it.
constexpr int kPatienceMs = 90000;

device_test::TarnoxLibrary* g_library = nullptr;
void FreeThroughLibrary(void* block) {
    g_library->Free(block);
}

// Counts the controller's profile reports as the window receives them, and notes the first list
// that completes after a restore and the reports after it.
class ReportWatch : public DuiLib::IMessageFilterUI {
public:
    LRESULT MessageHandler(UINT uMsg, WPARAM, LPARAM, bool&) override {
        if (uMsg == WM_DeviceLastConfigReport) ++reports;
        if (uMsg == WM_RestoreConfigBeforeEdit) {
            restoreSeen = true;
            listAfterRestore = false;
        }
        if (uMsg == WM_NoticeCompleteGetConfigList && restoreSeen && !listAfterRestore) {
            listAfterRestore = true;
            reportsAtList = reports;
        }
        return 0;
    }
    // The list reloaded after the restore and the controller's report that follows it came.
    bool RestoreSettled() const { return listAfterRestore && reports > reportsAtList; }
    int reports = 0;
    bool restoreSeen = false, listAfterRestore = false;
    int reportsAtList = 0;
};

enum class Kind { Edit, MsgWnd, MsgBox, Toast, Text };
struct stAnswer {
    Kind kind;
    std::wstring input;    // typed into an edit window
    const wchar_t* button; // clicked
};

using Row = CMainFunctionsConfigVirtualWnd::stRow;

class ModernConfigPage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Testbed::PreloadActive()) << "run with LD_PRELOAD=libumockdev-preload.so.0";
        ASSERT_TRUE(m_library.Bound());
        ASSERT_FALSE(std::string(CMacAddress::GetMacAddressEx()).empty()) << "no adapter address";
        m_server = web_test::StartStandIn(m_dir.path());
        center()->RegisterCallbackNoticeCompleteShareConfig("zz-modern-config-test", {&OnShare, this});
        g_library = &m_library;
        m_previousReleaser = SetDeviceBlockReleaser(FreeThroughLibrary);
        // A model whose configurations the modern window offers.
        m_sim = std::make_unique<SimController>(m_testbed, *ModelByUsbId(0x054C, 0x0DF2));

        mainwnd_test::UseArchive(Archive());
        m_window = new CMainWndModern();
        m_hWnd = mainwnd_test::CreateShown(*m_window, m_host);
        ASSERT_NE(m_hWnd, nullptr);
        ASSERT_NE(Page(), nullptr);
        m_window->m_PaintManager.AddMessageFilter(&m_reports);
        m_host.SetModalLoopHook([this](HWND hwnd) { OnModal(hwnd); });
        m_device = m_library.Create(m_hWnd);
        ASSERT_NE(m_device, nullptr);
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = m_device;
        // The user connects once the controller has said what it is.
        ASSERT_TRUE(Pump([&] {
            const stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
            return Control(L"btn_connect_device")->IsEnabled() && record.nProtocolCode == 0x37 &&
                   record.nBaseProfileSize == 484;
        })) << "no connection";
        Click(L"btn_connect_device");
        ASSERT_TRUE(Pump([&] {
            return !CGlobal::GetInstance()->GetDeviceUUID().empty() && ListShown() &&
                   CGlobal::GetInstance()->GetProtocolCode() == 0x37 && m_reports.reports > 0;
        })) << "the controller did not connect or its list did not load";
        m_host.PumpUntilIdle();
    }

    void TearDown() override {
        m_host.SetModalLoopHook(nullptr);
        if (m_hWnd && IsWindow(m_hWnd)) m_window->m_PaintManager.RemoveMessageFilter(&m_reports);
        if (m_device) m_library.Destroy(m_device);
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = nullptr;
        testwin::Drain();
        mainwnd_test::DestroyAndDrain(m_hWnd);
        m_sim.reset();
        SetDeviceBlockReleaser(m_previousReleaser);
        g_library = nullptr;
        center()->RemoveCallbacksOf(this);
        if (m_server) m_server->Stop();
        web_service::ResetHosts();
        EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " dialogs expected did not open";
    }

    virtual const char* Archive() const { return "skin_Modern.dll"; }
    static CWebServiceAccessCenter* center() { return CWebServiceAccessCenter::GetInstance(); }
    bool Pump(const std::function<bool()>& done) { return testwin::PumpUntil(done, kPatienceMs); }
    CMainFunctionsConfigVirtualWnd* Page() const {
        return dynamic_cast<CMainFunctionsConfigVirtualWnd*>(m_window->GetVirtualWnd(L"MainFunctionsConfigVirtualWnd"));
    }
    DuiLib::CControlUI* Control(const wchar_t* name) const { return m_window->m_PaintManager.FindControl(name); }
    void Click(const wchar_t* name) {
        DuiLib::CControlUI* control = Control(name);
        ASSERT_NE(control, nullptr);
        m_window->m_PaintManager.SendNotify(control, L"click");
        m_host.PumpUntilIdle();
    }
    void Choose(const wchar_t* item, int64_t id) {
        auto* record = new DuiLib::MenuCmdRecord{item, std::to_wstring(id).c_str(), L""};
        PostMessageW(m_hWnd, WM_MENUCLICK, reinterpret_cast<WPARAM>(record), 0);
        m_host.PumpUntilIdle();
    }
    bool ListShown() const {
        DuiLib::CControlUI* loading = Control(L"gifAnimLoadingConfigList");
        return loading && !loading->IsVisible() && Page() && !Page()->ListFailed();
    }
    const std::vector<Row>& Rows() const { return Page()->Rows(); }
    // Reloads and waits until the list has `rows` rows and the report that follows has marked them.
    bool ReloadUntilRows(size_t rows) {
        const int before = m_reports.reports;
        Click(L"btnRefreshConfigList");
        return Pump([&] { return ListShown() && Rows().size() == rows && m_reports.reports > before; });
    }
    std::wstring InUse() const {
        DuiLib::CControlUI* label = Control(L"labelConfigInUse");
        return label->IsResourceText() ? L"" : label->GetText().GetData();
    }
    bool Marked(size_t row) const {
        auto* option = dynamic_cast<DuiLib::COptionUI*>(
            m_window->m_PaintManager.FindSubControlByName(Rows()[row].pElement, L"optionConfigItem"));
        return option && option->IsSelected();
    }
    static stProfile Decoded(const Bytes& image) { return web_test::DecodedV37(image); }
    stProfile Other(int sensitivity) const {
        stProfile profile = Decoded(m_sim->Profile());
        profile.motion.nSensitivity = sensitivity;
        profile.trigger[0].nDeadzoneMin = 20;
        return profile;
    }
    std::string DeviceVersion() const { return UnicodeToAnsi(CGlobal::GetInstance()->GetDeviceVer()); }
    std::string Phone() const { return CMacAddress::GetMacAddressEx(); }
    std::string DevUuid() const { return CGlobal::GetInstance()->GetDeviceUUID(); }

    // Waits for the test's own request of a kind, queued by `queue` under the lock.
    template <class Queue> void Await(std::string& guid, std::string& done, Queue&& queue) {
        std::string mine;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            queue();
            mine = guid;
        }
        ASSERT_TRUE(Pump([&] {
            std::lock_guard<std::mutex> lock(m_lock);
            return done == mine;
        }));
    }
    void StoreOnServer(const std::string& name, const stProfile& profile, const std::string& firmware, int kvzr) {
        m_account.Store(name, profile, firmware, kvzr);
    }
    stConfigListInfo ServerList() { return m_account.List(); }
    stProfile StoredProfile(const stConfigInfo& entry) {
        stProfile profile;
        EXPECT_TRUE(CProfileAdaptor::GetInstance()->Convert2AppBaseProfile(entry, &profile));
        return profile;
    }
    static void OnShare(std::string guid, int, stShareConfigResult result, void* user) {
        auto* self = static_cast<ModernConfigPage*>(user);
        std::lock_guard<std::mutex> lock(self->m_lock);
        if (guid != self->m_shareGuid) return;
        self->m_shareCode = result.shareCode;
        self->m_shareDone = guid;
    }

    // The save commands (0x0E) the controller received.
    size_t Saves() const {
        size_t n = 0;
        for (const Bytes& c : m_sim->ReceivedCommands())
            n += c.size() > 2 && c[2] == 0x0E;
        return n;
    }

    void Expect(stAnswer answer) { m_answers.push_back(std::move(answer)); }
    void OnModal(HWND hwnd) {
        auto* wnd = dynamic_cast<DuiLib::WindowImplBase*>(
            reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
        ASSERT_NE(wnd, nullptr);
        const Kind kind = dynamic_cast<CNormalEditWnd*>(wnd) ? Kind::Edit
                          : dynamic_cast<CMsgWnd*>(wnd)      ? Kind::MsgWnd
                          : dynamic_cast<CMsgBox*>(wnd)      ? Kind::MsgBox
                                                             : Kind::Toast;
        if (m_answers.empty()) {
            ADD_FAILURE() << "an unexpected dialog opened";
            wnd->Close(0);
            return;
        }
        const stAnswer answer = m_answers.front();
        m_answers.pop_front();
        EXPECT_EQ(int(kind), int(answer.kind == Kind::Text ? Kind::Edit : answer.kind));
        ++m_dialogs[int(answer.kind)];
        if (kind == Kind::Toast) {
            if (DuiLib::CControlUI* text = wnd->m_PaintManager.FindControl(L"labelToastText"))
                m_toastText = text->GetText().GetData();
            wnd->Close(1);
            return;
        }
        if (DuiLib::CControlUI* edit = wnd->m_PaintManager.FindControl(L"editInput")) {
            if (answer.kind == Kind::Edit) edit->SetText(answer.input.c_str());
            if (answer.kind == Kind::Text) m_shownText = edit->GetText().GetData();
        }
        DuiLib::CControlUI* button = wnd->m_PaintManager.FindControl(answer.button);
        ASSERT_NE(button, nullptr);
        wnd->m_PaintManager.SendNotify(button, L"click");
    }
    int Dialogs(Kind kind) const { return m_dialogs[int(kind)]; }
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
    ReportWatch m_reports;
    std::deque<stAnswer> m_answers;
    int m_dialogs[5] = {};
    std::wstring m_shownText, m_toastText;
    std::mutex m_lock;
    std::string m_shareGuid, m_shareDone, m_shareCode;
    web_test::ConfigAccount m_account{kPatienceMs};
};

TEST_F(ModernConfigPage, TheListShowsTheAccountsConfigurationsAndMarksTheControllersOne) {
    EXPECT_TRUE(Control(L"vlMainFunctionsConfig")->IsVisible());
    EXPECT_EQ(InUse(), L"");
    StoreOnServer("Sniper", Other(90), DeviceVersion(), 0x37);
    StoreOnServer("Mine", Decoded(m_sim->Profile()), DeviceVersion(), 0x37);
    ASSERT_TRUE(ReloadUntilRows(2));
    EXPECT_EQ(Rows()[0].entry.configName, "Sniper");
    EXPECT_EQ(Rows()[1].entry.configName, "Mine");
    EXPECT_FALSE(Marked(0));
    EXPECT_TRUE(Marked(1));
    EXPECT_EQ(InUse(), L"Mine");
}

TEST_F(ModernConfigPage, PickingAConfigurationAppliesItAndMakesItPermanent) {
    const stProfile wanted = Other(95);
    StoreOnServer("Sniper", wanted, DeviceVersion(), 0x37);
    ASSERT_TRUE(ReloadUntilRows(1));
    const stConfigListInfo stored = ServerList();
    ASSERT_EQ(stored.configList.size(), 1u);
    m_sim->ClearRecords();
    const int before = m_reports.reports;
    dynamic_cast<DuiLib::COptionUI*>(
        m_window->m_PaintManager.FindSubControlByName(Rows()[0].pElement, L"optionConfigItem"))
        ->Selected(true, true);
    ASSERT_TRUE(Pump([&] { return Saves() >= 1 && m_reports.reports > before && InUse() == L"Sniper"; }));
    EXPECT_TRUE(Decoded(m_sim->SavedProfile()) == StoredProfile(stored.configList[0]))
        << "the controller did not keep the stored configuration";
}

TEST_F(ModernConfigPage, AConfigurationThatDoesNotFitTheControllerIsRefusedOrAsked) {
    const struct {
        const char* name;
        int kvzr;
        const char* firmware;
        const wchar_t* button;
        bool applied;
    } cases[] = {
        {"another protocol", 0x36, nullptr, L"btnOK", false},
        {"another firmware, No", 0x37, "0.0.1", L"btnNo", false},
        {"another firmware, Yes", 0x37, "0.0.1", L"btnYes", true},
    };
    size_t rows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreOnServer(c.name, Other(40 + int(rows)), c.firmware ? c.firmware : DeviceVersion(), c.kvzr);
        ASSERT_TRUE(ReloadUntilRows(++rows));
        m_sim->ClearRecords();
        Expect({Kind::MsgBox, L"", c.button});
        dynamic_cast<DuiLib::COptionUI*>(
            m_window->m_PaintManager.FindSubControlByName(Rows()[rows - 1].pElement, L"optionConfigItem"))
            ->Selected(true, true);
        m_host.PumpUntilIdle();
        if (c.applied) {
            ASSERT_TRUE(Pump([&] { return Saves() >= 1; }));
            EXPECT_TRUE(Decoded(m_sim->SavedProfile()) == Rows()[rows - 1].Profile());
        } else {
            EXPECT_EQ(Saves(), 0u);
            EXPECT_FALSE(Marked(rows - 1)) << "a refused pick stays marked";
        }
    }
}

TEST_F(ModernConfigPage, AddingKeepsTheControllersConfigurationUnderTheName) {
    Expect({Kind::Edit, L"Zielwasser", L"btnConfirm"});
    Click(L"btnAddConfig");
    ASSERT_TRUE(Pump([&] { return ListShown() && Rows().size() == 1; }));
    const stConfigListInfo stored = ServerList();
    ASSERT_EQ(stored.configList.size(), 1u);
    EXPECT_EQ(stored.configList[0].configName, "Zielwasser");
    EXPECT_EQ(stored.configList[0].firmwareVersion, DeviceVersion());
    EXPECT_EQ(stored.configList[0].kvzrVersionNumber, 0x37);
    EXPECT_TRUE(StoredProfile(stored.configList[0]) == Decoded(m_sim->Profile()));
    ASSERT_TRUE(Pump([&] { return Marked(0); }));
    EXPECT_EQ(InUse(), L"Zielwasser");
}

TEST_F(ModernConfigPage, TheItemMenuRenamesAndDeletesOnTheServer) {
    StoreOnServer("Old name", Other(60), DeviceVersion(), 0x37);
    StoreOnServer("Keep", Other(61), DeviceVersion(), 0x37);
    ASSERT_TRUE(ReloadUntilRows(2));
    Expect({Kind::Edit, L"New name", L"btnConfirm"});
    Choose(L"menu_rename_config", Rows()[0].entry.id);
    ASSERT_TRUE(Pump([&] { return ListShown() && Rows().size() == 2 && Rows()[0].entry.configName == "New name"; }));
    EXPECT_EQ(ServerList().configList[0].configName, "New name");

    Expect({Kind::MsgWnd, L"", L"btnConfirm"});
    const int64_t gone = Rows()[0].entry.id;
    Choose(L"menu_delete_config", gone);
    ASSERT_TRUE(Pump([&] { return ListShown() && Rows().size() == 1; }));
    EXPECT_EQ(Rows()[0].entry.configName, "Keep");
    const stConfigListInfo stored = ServerList();
    ASSERT_EQ(stored.configList.size(), 1u);
    EXPECT_NE(stored.configList[0].id, gone);
}

TEST_F(ModernConfigPage, AShareCodeIsShownCopiedAndImportsTheConfigurationAgain) {
    const stProfile shared = Other(70);
    StoreOnServer("Shared", shared, DeviceVersion(), 0x37);
    ASSERT_TRUE(ReloadUntilRows(1));
    Expect({Kind::Text, L"", L"btnConfirm"});
    Choose(L"menu_share_config", Rows()[0].entry.id);
    ASSERT_TRUE(Pump([&] { return Dialogs(Kind::Text) == 1; }));
    m_host.PumpUntilIdle();
    ASSERT_FALSE(m_shownText.empty()) << "no share code was shown";
    ASSERT_TRUE(OpenClipboard(m_hWnd));
    const auto* copied = static_cast<const wchar_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
    EXPECT_EQ(copied ? std::wstring(copied) : L"", m_shownText) << "the code was not copied";
    CloseClipboard();

    Expect({Kind::Edit, m_shownText, L"btnConfirm"});
    Click(L"btnImportConfig");
    ASSERT_TRUE(Pump([&] { return ListShown() && Rows().size() == 2; }));
    EXPECT_EQ(Rows()[1].entry.configName, "Shared");
    EXPECT_TRUE(Rows()[1].Profile() == shared);
    EXPECT_EQ(ServerList().configList.size(), 2u);
}

TEST_F(ModernConfigPage, AMacrosShareCodeIsRefusedWithAText) {
    Await(m_shareGuid, m_shareDone, [&] {
        CWebServiceAccessCenter::ShareConfig(Phone(), DevUuid(), "A macro", "[]", DeviceVersion(),
                                             UnicodeToAnsi(CGlobal::GetInstance()->GetDeviceShareName()), "55",
                                             m_shareGuid, kMacroConfigType);
    });
    ASSERT_FALSE(m_shareCode.empty());
    Expect({Kind::Edit, platform::win32::Utf8ToWide(m_shareCode), L"btnConfirm"});
    Expect({Kind::Toast, L"", L""});
    Click(L"btnImportConfig");
    ASSERT_TRUE(Pump([&] { return Dialogs(Kind::Toast) == 1; }));
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(ServerList().configList.empty());
}

TEST_F(ModernConfigPage, FifteenConfigurationsFillTheList) {
    for (int i = 0; i < kMaxStoredConfigs; ++i)
        StoreOnServer("Config " + std::to_string(i), Other(20 + i), DeviceVersion(), 0x37);
    ASSERT_TRUE(ReloadUntilRows(size_t(kMaxStoredConfigs)));
    EXPECT_TRUE(Control(L"labelConfigListFull")->IsVisible());
    // Neither adding nor importing asks for a name or a code; each says the list is full.
    for (const wchar_t* adder : {L"btnAddConfig", L"btnImportConfig"}) {
        Expect({Kind::MsgBox, L"", L"btnOK"});
        Click(adder);
    }
    EXPECT_EQ(Dialogs(Kind::Edit), 0);
    EXPECT_EQ(ServerList().configList.size(), size_t(kMaxStoredConfigs));
    Render("modern_config_full");
}

TEST_F(ModernConfigPage, AListTheServiceDidNotGiveIsToldWithARetryAndOffersNoAdd) {
    StoreOnServer("Kept", Other(60), DeviceVersion(), 0x37);
    webservice::Fault fault;
    fault.http_500 = true;
    fault.empty_body = true;
    m_server->switches().Set("/dev/queryConfigList", fault);
    Click(L"btnRefreshConfigList");
    ASSERT_TRUE(Pump([&] { return Page()->ListFailed() && Control(L"hlConfigListFailed")->IsVisible(); }));
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(Control(L"btnAddConfig")->IsEnabled());
    EXPECT_FALSE(Control(L"btnImportConfig")->IsEnabled());
    Render("modern_config_list_failed");
    m_server->switches().Clear("/dev/queryConfigList");
    Click(L"btnRetryConfigList");
    ASSERT_TRUE(Pump([&] { return ListShown() && Rows().size() == 1; }));
    EXPECT_FALSE(Control(L"hlConfigListFailed")->IsVisible());
    EXPECT_TRUE(Control(L"btnAddConfig")->IsEnabled());
}

// An answer is taken only for the mission the page waits for: another's (a replaced request, or
// another page's) changes nothing.
TEST_F(ModernConfigPage, AnAnswerToAnotherMissionIsDropped) {
    StoreOnServer("Kept", Other(60), DeviceVersion(), 0x37);
    ASSERT_TRUE(ReloadUntilRows(1));
    stConfigListInfo foreign;
    foreign.configList.resize(3);
    CMainFunctionsConfigVirtualWnd::OnNoticeCompleteGetConfigList("not-the-pages-mission", 0, foreign, Page());
    stShareConfigResult share;
    share.shareCode = "FOREIGN";
    CMainFunctionsConfigVirtualWnd::OnNoticeCompleteShareConfig("not-the-pages-mission", 0, share, Page());
    m_host.PumpUntilIdle();
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].entry.configName, "Kept");
    EXPECT_EQ(Dialogs(Kind::Text), 0) << "a share code of another mission was shown";
}

// The page in each modern archive, with a row in use and one not, and its item menu's layout.
class ModernConfigLook : public ModernConfigPage, public ::testing::WithParamInterface<const char*> {
protected:
    const char* Archive() const override { return GetParam(); }
};

TEST_P(ModernConfigLook, EveryModernArchiveLaysThePageOut) {
    StoreOnServer("Tournament", Decoded(m_sim->Profile()), DeviceVersion(), 0x37);
    StoreOnServer("Sniper, low sensitivity", Other(30), "0.9.8", 0x37);
    ASSERT_TRUE(ReloadUntilRows(2));
    EXPECT_TRUE(Marked(0));
    for (const wchar_t* name : {L"labelConfigInUse", L"btnAddConfig", L"btnEditCurrentConfig", L"btnImportConfig",
                                L"btnRefreshConfigList", L"vlConfigList"}) {
        const RECT pos = Control(name)->GetPos();
        EXPECT_GT(pos.right - pos.left, 0) << platform::win32::WideToUtf8(name) << " is not laid out";
    }
    const RECT row = Rows()[1].pElement->GetPos();
    EXPECT_GT(row.bottom - row.top, 40);
    Render((std::string("modern_config_") + std::string(GetParam()).substr(0, std::string(GetParam()).size() - 4)).c_str());
}

INSTANTIATE_TEST_SUITE_P(Archives, ModernConfigLook,
                         ::testing::Values("skin_Modern.dll", "skin_Modern_Dark.dll", "skin_Modern_Morvessa.dll",
                                           "skin_Modern_Dark_Morvessa.dll"));

// Leaving the advanced editor: A is the configuration in use when the editing began, E the one opened.
enum class Written { Nothing, Snapshot, FirstStored };
struct stRestoreCase {
    const char* name;
    int active;  // row in use when the editing begins, -1 none
    int opened;  // row opened in the editor, -1 the controller's own
    WPARAM kept; // what the container posts: 0 kept, -1 not kept
    Written written;
};

// Each case is a test of its own: one case's editing and restore takes several seconds under the
// sanitizers.
class RestoreBeforeEdit : public ModernConfigPage, public ::testing::WithParamInterface<stRestoreCase> {};

TEST_P(RestoreBeforeEdit, WritesTheConfigurationThatStaysActive) {
    const stProfile first = Other(81), second = Other(82);
    StoreOnServer("First", first, DeviceVersion(), 0x37);
    StoreOnServer("Second", second, DeviceVersion(), 0x37);
    ASSERT_TRUE(ReloadUntilRows(2));
    const stProfile own = Decoded(m_sim->Profile());
    const stRestoreCase& c = GetParam();
    // The controller holds the configuration in use.
    const stProfile holding = c.active >= 0 ? Rows()[size_t(c.active)].Profile() : own;
    CProfileAdaptor::GetInstance()->Apply2Gamepad(&holding, true);
    ASSERT_TRUE(Pump([&] {
        return Decoded(m_sim->Profile()) == holding &&
               Page()->MarkedId() == (c.active >= 0 ? Rows()[size_t(c.active)].entry.id : -1);
    }));
    const stProfile snapshotWanted = holding;
    const int64_t opened = c.opened >= 0 ? Rows()[size_t(c.opened)].entry.id : -1;
    ASSERT_TRUE(Page()->OpenAdvancedEditor(opened));
    auto* main = dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMain"));
    EXPECT_EQ(main->GetCurSel(), main->GetItemIndex(Control(L"vlAdvanceConfig")));
    const stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    EXPECT_EQ(record.nEditingConfigId, opened);
    EXPECT_EQ(record.nActiveConfigIdBeforeEdit, c.active >= 0 ? Rows()[size_t(c.active)].entry.id : -1);
    EXPECT_TRUE(Page()->ProfileBeforeEdit() == snapshotWanted);
    // The user edits on the controller.
    const stProfile edited = Other(99);
    CProfileAdaptor::GetInstance()->Apply2Gamepad(&edited, false);
    m_host.PumpUntilIdle();
    m_sim->ClearRecords();
    m_reports.restoreSeen = m_reports.listAfterRestore = false;
    PostMessageW(m_hWnd, WM_RestoreConfigBeforeEdit, c.kept, 0);
    // The list reloads after the restore, and the controller's report follows it.
    ASSERT_TRUE(Pump([&] { return m_reports.RestoreSettled() && ListShown() && Rows().size() == 2; }));
    switch (c.written) {
    case Written::Nothing:
        EXPECT_EQ(Saves(), 0u);
        break;
    case Written::Snapshot:
        ASSERT_TRUE(Pump([&] { return Saves() >= 1; }));
        EXPECT_TRUE(Decoded(m_sim->SavedProfile()) == snapshotWanted);
        break;
    case Written::FirstStored:
        ASSERT_TRUE(Pump([&] { return Saves() >= 1; }));
        EXPECT_TRUE(Decoded(m_sim->SavedProfile()) == first);
        break;
    }
    EXPECT_EQ(record.nActiveConfigIdBeforeEdit, -1);
    EXPECT_EQ(record.nEditingConfigId, -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoreBeforeEdit,
                         ::testing::Values(stRestoreCase{"ANoneEStored", -1, 1, 0, Written::Snapshot},
                                           stRestoreCase{"AAndEDiffer", 0, 1, 0, Written::FirstStored},
                                           stRestoreCase{"AEqualsEEditsDropped", 0, 0, WPARAM(-1),
                                                         Written::FirstStored},
                                           stRestoreCase{"AEqualsEEditsKept", 0, 0, 0, Written::Nothing},
                                           stRestoreCase{"AAndENone", -1, -1, WPARAM(-1), Written::Nothing}),
                         [](const ::testing::TestParamInfo<stRestoreCase>& info) { return info.param.name; });

// The container queues its change and posts the restore without waiting: the reload shows the change.
TEST_F(ModernConfigPage, AReloadAfterTheEditorsSaveShowsWhatTheAccountHolds) {
    StoreOnServer("Edited", Other(45), DeviceVersion(), 0x37);
    ASSERT_TRUE(ReloadUntilRows(1));
    ASSERT_TRUE(Page()->OpenAdvancedEditor(Rows()[0].entry.id));
    const stProfile edited = Other(46);
    std::string json, guid;
    ASSERT_TRUE(CProfileAdaptor::GetInstance()->Convert2BaseProfileBytesJson(&edited, &json));
    CWebServiceAccessCenter::ChangeConfig(CGlobal::GetInstance()->GetGlobalParam()->nEditingConfigId, json, guid);
    PostMessageW(m_hWnd, WM_RestoreConfigBeforeEdit, 0, 0);
    ASSERT_TRUE(Pump([&] { return ListShown() && Rows().size() == 1 && Rows()[0].Profile() == edited; }));
}

} // namespace
