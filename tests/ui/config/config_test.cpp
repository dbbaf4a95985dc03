// The classic window's configuration page as the user works it: the real window on the offscreen
// host, the controller simulated under umockdev behind libTarnox, and the stand-in web service on
// free loopback ports. The page, its row and its row menu are the test's own layouts with the names
// the manager looks for, laid into a copy of the classic archive's files; the dialogs are the
// archive's and are answered from the modal-loop hook.
#include <gtest/gtest.h>

#include <skinkit/label.h>
#include <skinkit/layouts.h>
#include <skinkit/message_filter.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/option.h>
#include <skinkit/resources.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "DeviceTypes.h"
#include "StaticPubFunc.h"
#include "TarnoxLibrary.h"
#include "TempDir.h"
#include "WindowMessages.h"
#include "app/DeviceBlocks.h"
#include "app/MainWnd.h"
#include "config_account.h"
#include "config/ConfigUIMgr.h"
#include "connected_window.h"
#include "controls/MsgBox.h"
#include "controls/MsgWnd.h"
#include "controls/NormalEditWnd.h"
#include "controls/NotifyWnd.h"
#include "controls/Toast.h"
#include "core/Global.h"
#include "main_window.h"
#include "profile/ProfileAdaptor.h"
#include "simcontroller/SimController.h"
#include "stand_in.h"
#include "test_window.h"
#include "web/MacAddress.h"
#include "web/WebServiceAccessCenter.h"

namespace {

namespace fs = std::filesystem;
using simcontroller::Bytes;
using simcontroller::ModelByUsbId;
using simcontroller::SimController;
using simcontroller::Testbed;

// Long enough that only a fault makes a test wait for it.
constexpr int kPatienceMs = 90000;

constexpr const char* kPage = R"(<VerticalLayout virtualwnd="ConfigVirtualWnd">
  <TabLayout name="config_tab_switch">
    <VerticalLayout name="config_manager">
      <HorizontalLayout height="40">
        <Button name="btn_config_shortcut" width="160" text="current_config_unnamed_text" resourcetext="true"/>
        <Button name="btn_config_import" width="60"/>
        <Button name="btn_add_config" width="60"/>
        <Button name="btnRefreshConfigList" width="60"/>
        <GifAnim name="gifAnimLoadingConfigList" width="20" visible="false"/>
        <Label name="labelCurrentDeviceFirmwareInfo"/>
      </HorizontalLayout>
      <VerticalLayout name="tab_config_vlayout" vscrollbar="true">
        <HorizontalLayout name="hl_add_more_config" height="40"/>
      </VerticalLayout>
    </VerticalLayout>
    <VerticalLayout name="config_setting">
      <HorizontalLayout height="40">
        <Button name="btn_back_config" width="40"/>
        <Label name="tab_config_feature_name" width="80"/>
        <Label name="tab_config_placeholder" width="10" visible="false"/>
        <Label name="tab_config_profile_name" width="120"/>
        <Button name="btn_save_config" width="40" visible="false"/>
        <Button name="btn_restore_config" width="40"/>
      </HorizontalLayout>
      <VerticalLayout name="tab_setting_vlayout" vscrollbar="true">
        <Label name="config_device_static" height="100"/>
        <GifAnim name="config_device_gif" height="100" visible="false"/>
      </VerticalLayout>
    </VerticalLayout>
  </TabLayout>
</VerticalLayout>
)";

constexpr const char* kRow = R"(<HorizontalLayout height="48">
  <HorizontalLayout>
    <Option name="opt_config_selected" group="gp_config" width="24" selectedtextcolor="#FF0078D4" disabledtextcolor="#FF808080"/>
    <Label name="labelConfigName" width="160"/>
    <Label name="labelFirmwareInfo" width="160"/>
  </HorizontalLayout>
  <Button name="btn_config_setting" width="30"/>
</HorizontalLayout>
)";

constexpr const char* kMenu = R"(<Window>
  <Font id="0" name="Noto Sans CJK SC" size="14" default="true"/>
  <Menu name="menuConfig">
    <MenuElement name="menu_edit_config" height="36" width="120" text="Edit"/>
    <MenuElement name="menu_rename_config" height="36" width="120" text="Rename"/>
    <MenuElement name="menu_share_config" height="36" width="120" text="Share"/>
    <MenuElement name="menu_delete_config" height="36" width="120" text="Delete"/>
  </Menu>
</Window>
)";

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The classic archive's files with the test's configuration page in place of the archive's.
const fs::path& SkinFolder() {
    static testing_support::TempDir dir;
    static bool made = [] {
        const std::string command = std::string(KORVANE_7ZA_PROGRAM) + " x -y -bd -o\"" +
                                    dir.path().string() + "\" \"" + PROGRAM_DIR + "/skin.dll\" > /dev/null";
        if (std::system(command.c_str()) != 0) return false;
        std::string main = ReadText(dir.path() / "main.xml");
        const std::string mark = "<!-- 3: configuration -->";
        const size_t at = main.find(mark);
        if (at == std::string::npos) return false;
        const size_t begin = main.find('<', at + mark.size());
        const size_t end = main.find("/>", begin);
        if (begin == std::string::npos || end == std::string::npos) return false;
        main.replace(begin, end + 2 - begin, "<Include source=\"page_config.xml\"/>");
        WriteText(dir.path() / "main.xml", main);
        WriteText(dir.path() / "page_config.xml", kPage);
        WriteText(dir.path() / "feature" / "ListItemConfig.xml", kRow);
        WriteText(dir.path() / "menu_config.xml", kMenu);
        return true;
    }();
    EXPECT_TRUE(made) << "the archive could not be laid out";
    return dir.path();
}

std::wstring Text(const wchar_t* id) {
    return DuiLib::CResourceManager::GetInstance()->GetText(id).GetData();
}

// What the test answers the next dialog of a kind with.
struct stAnswer {
    enum class Kind { Edit, MsgWnd, MsgBox, Toast, Notify, Text };
    Kind kind;
    std::wstring input;    // the text typed into an edit window
    const wchar_t* button; // the button clicked
};

class ConfigPage : public ::testing::Test, protected config_test::ConnectedWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(Testbed::PreloadActive()) << "run with LD_PRELOAD=libumockdev-preload.so.0";
        ASSERT_TRUE(m_library.Bound());
        ASSERT_FALSE(std::string(CMacAddress::GetMacAddressEx()).empty())
            << "no adapter address to name the computer";
        m_server = web_test::StartStandIn(m_dir.path());
        config_test::BlockLibrary() = &m_library;
        m_previousReleaser = SetDeviceBlockReleaser(config_test::FreeThroughLibrary);
        m_sim = std::make_unique<SimController>(m_testbed, *ModelByUsbId(0x413D, 0x2114));

        const fs::path& folder = SkinFolder();
        DuiLib::CPaintManagerUI::SetResourceType(1);
        DuiLib::CPaintManagerUI::SetResourcePath(folder.wstring().c_str());
        RegisterCustomControls();
        m_window = new CMainWnd();
        m_hWnd = mainwnd_test::CreateShown(*m_window, m_host);
        ASSERT_NE(m_hWnd, nullptr);
        ASSERT_NE(Manager(), nullptr);
        m_window->m_PaintManager.AddMessageFilter(&m_reports);
        m_host.SetModalLoopHook([this](HWND hwnd) { OnModal(hwnd); });
        m_device = m_library.Create(m_hWnd);
        ASSERT_NE(m_device, nullptr);
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = m_device;
        ASSERT_TRUE(Pump([&] { return Control(L"btn_connect_device")->IsEnabled(); }))
            << "the controller did not connect";
        Click(L"btn_connect_device");
        // The user opens the configuration page.
        dynamic_cast<DuiLib::COptionUI*>(Control(L"opt_setting"))->Selected(true, true);
        // Connected: the device's id is known and its (empty) list has come back.
        ASSERT_TRUE(Pump([&] {
            return !CGlobal::GetInstance()->GetDeviceUUID().empty() && ListShown() &&
                   CGlobal::GetInstance()->GetProtocolCode() == 0x37;
        })) << "the controller did not connect or its list did not load: uuid("
            << CGlobal::GetInstance()->GetDeviceUUID() << ") list(" << ListShown() << ") protocol("
            << CGlobal::GetInstance()->GetProtocolCode() << ") page("
            << (Control(L"btnRefreshConfigList") != nullptr) << ")";
        m_host.PumpUntilIdle();
    }

    void TearDown() override {
        CloseWindowAndController();
        if (m_server) m_server->Stop();
        web_service::ResetHosts();
        EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " dialogs expected did not open";
    }

    static CWebServiceAccessCenter* center() { return CWebServiceAccessCenter::GetInstance(); }
    bool Pump(const std::function<bool()>& done) { return testwin::PumpUntil(done, kPatienceMs); }
    CConfigUIMgr* Manager() const {
        return dynamic_cast<CConfigUIMgr*>(m_window->GetVirtualWnd(L"ConfigVirtualWnd"));
    }
    DuiLib::CControlUI* Control(const wchar_t* name) const {
        return m_window->m_PaintManager.FindControl(name);
    }
    void Click(const wchar_t* name) {
        DuiLib::CControlUI* control = Control(name);
        ASSERT_NE(control, nullptr) << platform::win32::WideToUtf8(name);
        m_window->m_PaintManager.SendNotify(control, L"click");
        m_host.PumpUntilIdle();
    }
    // The list is there and not loading.
    bool ListShown() const {
        DuiLib::CControlUI* refresh = Control(L"btnRefreshConfigList");
        return refresh && refresh->IsVisible() &&
               !m_window->m_PaintManager.FindControl(L"gifAnimLoadingConfigList")->IsVisible();
    }
    // Reloads the list and waits until it has `rows` rows and the controller's report that follows
    // has marked them.
    bool ReloadUntilRows(size_t rows) {
        const int before = m_reports.reports;
        Click(L"btnRefreshConfigList");
        return Pump(
            [&] { return ListShown() && Manager()->Configs().size() == rows && m_reports.reports > before; });
    }
    std::wstring ShortcutText() const {
        DuiLib::CControlUI* shortcut = Control(L"btn_config_shortcut");
        return shortcut->IsResourceText() ? Text(shortcut->GetText().GetData())
                                          : shortcut->GetText().GetData();
    }
    std::wstring RowName(size_t row) const {
        DuiLib::CControlUI* label = m_window->m_PaintManager.FindSubControlByName(
            Manager()->Configs()[row].pElement, L"labelConfigName");
        return label ? label->GetText().GetData() : L"";
    }
    DuiLib::COptionUI* RowOption(size_t row) const {
        return dynamic_cast<DuiLib::COptionUI*>(m_window->m_PaintManager.FindSubControlByName(
            Manager()->Configs()[row].pElement, L"opt_config_selected"));
    }
    std::wstring RowTag(size_t row) const {
        return Manager()->Configs()[row].pElement->GetUserData().GetData();
    }

    // The controller's profile as decoded from one of its images.
    // The controller's profile as decoded from one of its images.
    static stProfile Decoded(const Bytes& image) { return web_test::DecodedV37(image); }
    // A profile unlike the controller's.
    stProfile Other(int sensitivity) const {
        stProfile profile = Decoded(m_sim->Profile());
        profile.motion.nSensitivity = sensitivity;
        profile.trigger[0].nDeadzoneMin = 20;
        return profile;
    }
    std::string DeviceVersion() const { return UnicodeToAnsi(CGlobal::GetInstance()->GetDeviceVer()); }

    // Stores a configuration for this computer and controller directly on the service.
    void StoreOnServer(const std::string& name, const stProfile& profile, const std::string& firmware,
                       int kvzr) {
        m_account.Store(name, profile, firmware, kvzr);
    }
    // What the service holds for this computer and controller.
    stConfigListInfo ServerList() { return m_account.List(); }

    // The save commands (0x0E) the controller received.
    size_t Saves() const {
        size_t n = 0;
        for (const Bytes& c : m_sim->ReceivedCommands())
            n += c.size() > 2 && c[2] == 0x0E;
        return n;
    }

    // The row menu's edit item for the row; true once the editor edits it.
    bool EditRow(const std::wstring& tag) {
        auto* record = new DuiLib::MenuCmdRecord{L"menu_edit_config", tag.c_str(), L""};
        PostMessageW(m_hWnd, WM_MENUCLICK, reinterpret_cast<WPARAM>(record), 0);
        return Pump([&] { return Manager()->LastProfileTag() == tag; });
    }
    // The service holds one configuration, of that motion sensitivity.
    bool OnlyStoredSensitivityIs(int sensitivity) {
        const stConfigListInfo list = ServerList();
        stProfile stored;
        return list.configList.size() == 1 &&
               CProfileAdaptor::GetInstance()->Convert2AppBaseProfile(list.configList[0], &stored) &&
               stored.motion.nSensitivity == sensitivity;
    }

    void Expect(stAnswer answer) { m_answers.push_back(std::move(answer)); }
    void OnModal(HWND hwnd) {
        auto* wnd = dynamic_cast<DuiLib::WindowImplBase*>(
            reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
        ASSERT_NE(wnd, nullptr);
        const stAnswer::Kind kind = dynamic_cast<CNormalEditWnd*>(wnd) ? stAnswer::Kind::Edit
                                    : dynamic_cast<CMsgWnd*>(wnd)      ? stAnswer::Kind::MsgWnd
                                    : dynamic_cast<CMsgBox*>(wnd)      ? stAnswer::Kind::MsgBox
                                    : dynamic_cast<CToast*>(wnd)       ? stAnswer::Kind::Toast
                                                                       : stAnswer::Kind::Notify;
        ++m_dialogs[int(kind)];
        if (m_answers.empty()) {
            ADD_FAILURE() << "an unexpected dialog opened";
            wnd->Close(0);
            return;
        }
        const stAnswer answer = m_answers.front();
        m_answers.pop_front();
        // A text shown for copying is the edit window too.
        const stAnswer::Kind expected =
            answer.kind == stAnswer::Kind::Text ? stAnswer::Kind::Edit : answer.kind;
        EXPECT_EQ(int(kind), int(expected));
        if (kind == stAnswer::Kind::Toast) {
            wnd->Close(1);
            return;
        }
        if (DuiLib::CControlUI* edit = wnd->m_PaintManager.FindControl(L"editInput")) {
            if (answer.kind == stAnswer::Kind::Edit) edit->SetText(answer.input.c_str());
            if (answer.kind == stAnswer::Kind::Text) m_shownText = edit->GetText().GetData();
        }
        DuiLib::CControlUI* button = wnd->m_PaintManager.FindControl(answer.button);
        ASSERT_NE(button, nullptr);
        wnd->m_PaintManager.SendNotify(button, L"click");
    }
    int Dialogs(stAnswer::Kind kind) const { return m_dialogs[int(kind)]; }

    std::deque<stAnswer> m_answers;
    int m_dialogs[6] = {};
    std::wstring m_shownText;
    web_test::ConfigAccount m_account{kPatienceMs};
};

TEST_F(ConfigPage, TheListLoadsFromTheServerAndTheReportMarksTheEqualRow) {
    StoreOnServer("Sniper", Other(90), DeviceVersion(), 0x37);
    StoreOnServer("Mine", Decoded(m_sim->Profile()), DeviceVersion(), 0x37);
    ASSERT_TRUE(ReloadUntilRows(2));
    EXPECT_EQ(RowName(0), L"Sniper");
    EXPECT_EQ(RowName(1), L"Mine");
    // The list asks the controller for its profile; the report marks the row equal to it.
    ASSERT_TRUE(Pump([&] { return RowOption(1)->IsSelected(); }));
    EXPECT_FALSE(RowOption(0)->IsSelected());
    EXPECT_EQ(ShortcutText(), L"Mine");
    // Only the row in use is shown in the selected colour.
    auto colour = [&](size_t row) {
        return dynamic_cast<DuiLib::CLabelUI*>(m_window->m_PaintManager.FindSubControlByName(
                                                   Manager()->Configs()[row].pElement, L"labelConfigName"))
            ->GetTextColor();
    };
    EXPECT_EQ(colour(1), 0xFF0078D4u);
    EXPECT_EQ(colour(0), 0xFF808080u);
}

TEST_F(ConfigPage, WithoutAnEqualRowTheShortcutSaysTheConfigurationIsUnnamed) {
    StoreOnServer("Sniper", Other(90), DeviceVersion(), 0x37);
    ASSERT_TRUE(ReloadUntilRows(1));
    m_host.PumpUntilIdle();
    ASSERT_TRUE(Pump([&] { return Control(L"btn_config_shortcut")->IsResourceText(); }));
    EXPECT_EQ(std::wstring(Control(L"btn_config_shortcut")->GetText().GetData()),
              L"current_config_unnamed_text");
    EXPECT_FALSE(RowOption(0)->IsSelected());
}

TEST_F(ConfigPage, SavingTheControllersConfigurationStoresItsImageUnderTheName) {
    // No row is in use: the shortcut edits the controller's own configuration.
    Click(L"btn_config_shortcut");
    EXPECT_EQ(Manager()->LastProfileTag(), CConfigUIMgr::kDeviceConfigTag);
    EXPECT_TRUE(Control(L"btn_save_config")->IsVisible());
    Expect({stAnswer::Kind::Edit, L"Zielwasser", L"btnConfirm"});
    Click(L"btn_save_config");
    ASSERT_TRUE(Pump([&] {
        return ListShown() && Manager()->Configs().size() == 1 && Manager()->Configs()[0].profile.nId > 0;
    }));
    EXPECT_EQ(RowName(0), L"Zielwasser");
    EXPECT_FALSE(Control(L"btn_save_config")->IsVisible());

    const stConfigListInfo stored = ServerList();
    ASSERT_EQ(stored.configList.size(), 1u);
    const stConfigInfo& entry = stored.configList[0];
    EXPECT_EQ(entry.configName, "Zielwasser");
    EXPECT_EQ(entry.firmwareVersion, DeviceVersion());
    EXPECT_EQ(entry.kvzrVersionNumber, 0x37);
    stProfile fromServer;
    ASSERT_TRUE(CProfileAdaptor::GetInstance()->Convert2AppBaseProfile(entry, &fromServer));
    EXPECT_TRUE(fromServer == Decoded(m_sim->Profile())) << "the stored image is not the controller's";
    // The reloaded list marks it as the configuration in use.
    ASSERT_TRUE(Pump([&] { return RowOption(0)->IsSelected(); }));
    EXPECT_EQ(ShortcutText(), L"Zielwasser");
}

TEST_F(ConfigPage, PickingARowAppliesItAndMakesItPermanent) {
    const stProfile wanted = Other(95);
    StoreOnServer("Sniper", wanted, DeviceVersion(), 0x37);
    ASSERT_TRUE(ReloadUntilRows(1));
    m_sim->ClearRecords();
    RowOption(0)->Selected(true, true);
    ASSERT_TRUE(Pump([&] { return Saves() >= 1; }));
    EXPECT_TRUE(Decoded(m_sim->SavedProfile()) == wanted)
        << "the controller did not keep the picked configuration";
    // A report asked for before the pick may still come with the old profile and unmark the row; the
    // controller answers in order, so the report asked for now marks it for good.
    const int before = m_reports.reports;
    Manager()->RequestDeviceBaseProfile();
    EXPECT_TRUE(Pump([&] { return m_reports.reports > before && ShortcutText() == L"Sniper"; }))
        << ShortcutText();
}

TEST_F(ConfigPage, AConfigurationThatDoesNotFitTheControllerIsRefusedOrAsked) {
    const struct {
        const char* name;
        int kvzr;
        bool otherFirmware;
        stAnswer answer;
        bool applied;
    } cases[] = {
        {"another protocol", 0x36, false, {stAnswer::Kind::MsgBox, L"", L"btnOK"}, false},
        {"another firmware, No", 0x37, true, {stAnswer::Kind::MsgBox, L"", L"btnNo"}, false},
        {"another firmware, Yes", 0x37, true, {stAnswer::Kind::MsgBox, L"", L"btnYes"}, true},
    };
    int rows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const stProfile wanted = Other(40 + rows);
        StoreOnServer(c.name, wanted, c.otherFirmware ? "0.0.1" : DeviceVersion(), c.kvzr);
        ASSERT_TRUE(ReloadUntilRows(size_t(++rows)));
        m_sim->ClearRecords();
        Expect(c.answer);
        RowOption(size_t(rows - 1))->Selected(true, true);
        m_host.PumpUntilIdle();
        EXPECT_TRUE(m_answers.empty());
        if (c.applied) {
            ASSERT_TRUE(Pump([&] { return Saves() >= 1; }));
            EXPECT_TRUE(Decoded(m_sim->SavedProfile()) == wanted);
        } else {
            // Refused: the list loads again and the controller is left alone.
            ASSERT_TRUE(Pump([&] { return ListShown() && Manager()->Configs().size() == size_t(rows); }));
            EXPECT_EQ(Saves(), 0u);
        }
    }
}

TEST_F(ConfigPage, RestoreDeletesEveryStoredConfiguration) {
    StoreOnServer("One", Other(41), DeviceVersion(), 0x37);
    StoreOnServer("Two", Other(42), DeviceVersion(), 0x37);
    StoreOnServer("Three", Other(43), DeviceVersion(), 0x37);
    ASSERT_TRUE(ReloadUntilRows(3));
    Expect({stAnswer::Kind::MsgWnd, L"", L"btnConfirm"});
    Click(L"btn_restore_config");
    EXPECT_TRUE(Manager()->Configs().empty());
    EXPECT_EQ(std::wstring(Control(L"btn_config_shortcut")->GetText().GetData()),
              L"current_config_unnamed_text");
    ASSERT_TRUE(Pump([&] { return ListShown() && ServerList().configList.empty(); }));
}

TEST_F(ConfigPage, FifteenStoredConfigurationsFillTheList) {
    for (int i = 0; i < CConfigUIMgr::kMaxConfigs; ++i)
        StoreOnServer("C" + std::to_string(i), Other(30 + i), DeviceVersion(), 0x37);
    ASSERT_TRUE(ReloadUntilRows(size_t(CConfigUIMgr::kMaxConfigs)));
    DuiLib::CControlUI* add = Control(L"btn_add_config");
    EXPECT_EQ(std::wstring(add->GetText().GetData()), L"list_full_text");
    EXPECT_TRUE(add->IsResourceText());
    // Adding shows the notice only: no editor opens and nothing is read from the controller.
    m_sim->ClearRecords();
    Expect({stAnswer::Kind::Toast, L"", L""});
    Click(L"btn_add_config");
    EXPECT_FALSE(Control(L"btn_save_config")->IsVisible());
    Expect({stAnswer::Kind::Notify, L"", L"btnConfirm"});
    Click(L"btn_config_import");
    EXPECT_EQ(Dialogs(stAnswer::Kind::Edit), 0);
    EXPECT_TRUE(m_sim->ReceivedCommands().empty());
}

TEST_F(ConfigPage, AnAnswerToAReplacedListRequestIsDropped) {
    stConfigListInfo stale;
    stConfigInfo entry;
    entry.configName = "Stale";
    stale.configList.push_back(entry);
    CConfigUIMgr::OnNoticeCompleteGetConfigList("not-the-mission-asked", 0, stale, Manager());
    m_host.PumpUntilIdle();
    EXPECT_TRUE(Manager()->Configs().empty());
    // The current request's own answer still arrives.
    StoreOnServer("Fresh", Other(50), DeviceVersion(), 0x37);
    ASSERT_TRUE(ReloadUntilRows(1));
    EXPECT_EQ(RowName(0), L"Fresh");
}

// A failed list is told where the user adds, not shown as an empty one, and nothing that adds a
// configuration is offered (the limit cannot be checked) until a refresh has loaded the list.
TEST_F(ConfigPage, AListTheServiceDidNotGiveIsToldAndOffersNoAddUntilARefreshLoadsIt) {
    StoreOnServer("Kept", Other(60), DeviceVersion(), 0x37);
    webservice::Fault code, serverError, nested;
    code.code = 5;
    serverError.http_500 = true;
    serverError.empty_body = true;
    nested.body = std::string(90000, '[') + std::string(90000, ']');
    const struct {
        const char* what;
        webservice::Fault fault;
    } cases[] = {{"code 5", code}, {"a server error without a body", serverError}, {"a reply nested too deep", nested}};
    const wchar_t* adders[] = {L"btn_config_shortcut", L"btn_config_import", L"btn_add_config"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_server->switches().Set("/dev/queryConfigList", c.fault);
        DuiLib::CControlUI* add = Control(L"btn_add_config");
        Click(L"btnRefreshConfigList");
        ASSERT_TRUE(Pump([&] { return ListShown() && std::wstring(add->GetText().GetData()) == L"config_list_failed_text"; }))
            << "the failure was not told";
        EXPECT_TRUE(add->IsResourceText());
        EXPECT_TRUE(Manager()->Configs().empty());
        if (const char* dir = std::getenv("KORVANE_RENDER_DIR"); dir && &c == &cases[0]) {
            m_host.PumpUntilIdle();
            m_host.WritePng(m_hWnd, std::string(dir) + "/config_list_failed.png");
        }
        for (const wchar_t* name : adders) EXPECT_FALSE(Control(name)->IsEnabled());
        m_server->switches().Clear("/dev/queryConfigList");
        ASSERT_TRUE(ReloadUntilRows(1));
        EXPECT_EQ(RowName(0), L"Kept");
        EXPECT_EQ(std::wstring(add->GetText().GetData()), L"");
        for (const wchar_t* name : adders) EXPECT_TRUE(Control(name)->IsEnabled());
    }
}

TEST_F(ConfigPage, TheRowMenuRenamesAndDeletesOnTheServer) {
    StoreOnServer("Old name", Other(60), DeviceVersion(), 0x37);
    StoreOnServer("Keep", Other(61), DeviceVersion(), 0x37);
    ASSERT_TRUE(ReloadUntilRows(2));
    auto choose = [&](const wchar_t* item, const std::wstring& tag) {
        auto* record = new DuiLib::MenuCmdRecord{item, tag.c_str(), L""};
        PostMessageW(m_hWnd, WM_MENUCLICK, reinterpret_cast<WPARAM>(record), 0);
        m_host.PumpUntilIdle();
    };
    Expect({stAnswer::Kind::Edit, L"New name", L"btnConfirm"});
    choose(L"menu_rename_config", RowTag(0));
    ASSERT_TRUE(Pump([&] {
        const stConfigListInfo list = ServerList();
        return list.configList.size() == 2 && list.configList[0].configName == "New name";
    }));
    ASSERT_TRUE(Pump([&] { return ListShown() && Manager()->Configs().size() == 2; }));
    EXPECT_EQ(RowName(0), L"New name");

    Expect({stAnswer::Kind::MsgWnd, L"", L"btnConfirm"});
    choose(L"menu_delete_config", RowTag(0));
    ASSERT_TRUE(Pump([&] { return ServerList().configList.size() == 1; }));
    ASSERT_TRUE(Pump([&] { return ListShown() && Manager()->Configs().size() == 1; }));
    EXPECT_EQ(RowName(0), L"Keep");
}

TEST_F(ConfigPage, LeavingANewConfigurationUnnamedPutsTheControllersOwnBack) {
    const stProfile before = Decoded(m_sim->Profile());
    Click(L"btn_add_config");
    EXPECT_TRUE(Manager()->LastProfileTag().empty());
    EXPECT_TRUE(Control(L"btn_save_config")->IsVisible());
    EXPECT_EQ(dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"config_tab_switch"))->GetCurSel(), 1);
    m_sim->ClearRecords();
    Expect({stAnswer::Kind::Edit, L"", L"btnCancel"});
    Click(L"btn_back_config");
    EXPECT_EQ(dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"config_tab_switch"))->GetCurSel(), 0);
    EXPECT_FALSE(Control(L"btn_save_config")->IsVisible());
    ASSERT_TRUE(Pump([&] { return Saves() >= 1; }));
    EXPECT_TRUE(Decoded(m_sim->SavedProfile()) == before);
    EXPECT_TRUE(Manager()->Configs().empty());
}

TEST_F(ConfigPage, LeavingAnEditedStoredConfigurationAsksAndSendsTheChange) {
    StoreOnServer("Edited", Other(45), DeviceVersion(), 0x37);
    ASSERT_TRUE(ReloadUntilRows(1));
    const std::wstring tag = RowTag(0);
    ASSERT_TRUE(EditRow(tag));
    EXPECT_EQ(std::wstring(Control(L"tab_config_profile_name")->GetText().GetData()), L"Edited");
    // An editor section changes the profile under edit.
    Manager()->GetCurConfigProfile(tag)->motion.nSensitivity = 77;
    Expect({stAnswer::Kind::MsgWnd, L"", L"btnConfirm"});
    Click(L"btn_back_config");
    ASSERT_TRUE(Pump([&] { return OnlyStoredSensitivityIs(77); }));
}

TEST_F(ConfigPage, AListReloadWhileARowIsEditedWaitsUntilTheEditorCloses) {
    StoreOnServer("Kept", Other(45), DeviceVersion(), 0x37);
    ASSERT_TRUE(ReloadUntilRows(1));
    const std::wstring tag = RowTag(0);
    ASSERT_TRUE(EditRow(tag));
    // A late completion, a language change or the controller's id reply asks for the list again.
    Click(L"btnRefreshConfigList");
    EXPECT_FALSE(Control(L"gifAnimLoadingConfigList")->IsVisible()) << "the list reloaded under the editor";
    EXPECT_EQ(Manager()->LastProfileTag(), tag);
    ASSERT_EQ(Manager()->Configs().size(), 1u);
    // The edit still goes into the row, and leaving stores it.
    Manager()->GetCurConfigProfile(tag)->motion.nSensitivity = 77;
    Expect({stAnswer::Kind::MsgWnd, L"", L"btnConfirm"});
    Click(L"btn_back_config");
    ASSERT_TRUE(Pump([&] { return OnlyStoredSensitivityIs(77); }));
    // The reload that waited runs once the list is shown again.
    ASSERT_TRUE(Pump([&] { return ListShown() && Manager()->Configs().size() == 1; }));
}

// The editor's rows by model and protocol, in sections of the test's own laid under the editor.
class ConfigLayout : public ConfigPage {
protected:
    void SetUp() override {
        ConfigPage::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_saved = *CGlobal::GetInstance()->GetGlobalParam();
        DuiLib::CControlUI* body = Control(L"tab_setting_vlayout");
        ASSERT_NE(body, nullptr);
        std::wstring xml = L"<VerticalLayout>";
        for (const wchar_t* section : {L"vlJoystick", L"vlJoystick_v37"})
            xml += std::wstring(L"<VerticalLayout name=\"") + section + L"\" height=\"20\">" +
                   L"<Control name=\"myslider_joystick_deadzone_left\" height=\"10\"/></VerticalLayout>";
        for (const wchar_t* row : kRows)
            xml += std::wstring(L"<Control name=\"") + row + L"\" height=\"10\"/>";
        xml += L"</VerticalLayout>";
        DuiLib::CDialogBuilder builder;
        ASSERT_NE(builder.Create(xml.c_str(), nullptr, nullptr, &m_window->m_PaintManager, body), nullptr);
        // The editor page is the one shown, so that each row's own state is what it shows.
        dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"config_tab_switch"))->SelectItem(1);
        m_host.PumpUntilIdle();
    }
    void TearDown() override {
        if (!IsSkipped()) {
            stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
            record.nDeviceSubType = m_saved.nDeviceSubType;
            record.nBaseProfileSize = m_saved.nBaseProfileSize;
            record.nProtocolCode = m_saved.nProtocolCode;
        }
        ConfigPage::TearDown();
    }
    void ConnectAs(int model, int protocol, int size) {
        stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
        record.nDeviceSubType = model;
        record.nProtocolCode = protocol;
        record.nBaseProfileSize = size;
    }
    bool Shown(const wchar_t* name) const { return Control(name)->IsVisible(); }
    int Height(const wchar_t* name) const { return Control(name)->GetFixedHeight(); }

    static constexpr const wchar_t* kRows[] = {L"vlRockerCurveAreaLeft",
                                               L"vlRockerCurveAreaRight",
                                               L"hlCaptureKey",
                                               L"vlMotorShakeLevel",
                                               L"vlMotorShakeAdjust",
                                               L"vlMotorShakeAdjust_LeftGrip",
                                               L"vlMotorShakeAdjust_RightGrip",
                                               L"vl_rocker_margin_left_Curve_1",
                                               L"vl_rocker_center_left",
                                               L"opt_trigger",
                                               L"tablayout_sub_config",
                                               L"tablayout_joystick"};
    stGlobalParam m_saved;
};

TEST_F(ConfigLayout, TheSectionOfTheConnectedProtocolHoldsANameFirst) {
    const struct {
        int protocol;
        const wchar_t* section;
    } cases[] = {{0x37, L"vlJoystick_v37"}, {0x34, L"vlJoystick"}};
    for (const auto& c : cases) {
        ConnectAs(VEXO_VANDREL, c.protocol, c.protocol == 0x37 ? 484 : 240);
        DuiLib::CControlUI* slider = Manager()->FindConfigControl(L"myslider_joystick_deadzone_left");
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(std::wstring(slider->GetParent()->GetName().GetData()), c.section) << c.protocol;
    }
    // Names outside the sections are found in the whole window.
    EXPECT_EQ(Manager()->FindConfigControl(L"btn_add_config"), Control(L"btn_add_config"));
    EXPECT_EQ(Manager()->FindConfigControl(L"no_such_control"), nullptr);
}

TEST_F(ConfigLayout, TheEditorShowsTheRowsOfTheModelAndProtocol) {
    const struct {
        const char* name;
        int model, protocol, size;
        int curves;
        bool capture, level, adjust, grips, slotMargin, centre;
    } cases[] = {
        {"Fenk hall on 0x36", VEXO_FENK_HALL, 0x36, 280, 1000, true, false, false, true, false, true},
        {"Tolk on 0x34", VEXO_TOLK, 0x34, 240, 430, false, true, false, false, true, false},
        {"Prill on 0x36", VEXO_PRILL, 0x36, 280, 1000, true, false, false, true, true, true},
        {"Vandrel on 0x37", VEXO_VANDREL, 0x37, 484, 1520, true, false, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectAs(c.model, c.protocol, c.size);
        // Rows a model does not name keep what they had: start from every row shown.
        for (const wchar_t* row : kRows)
            Control(row)->SetVisible(true);
        Manager()->SwitchDeviceUI();
        EXPECT_EQ(Height(L"vlRockerCurveAreaLeft"), c.curves);
        EXPECT_EQ(Height(L"vlRockerCurveAreaRight"), c.curves);
        EXPECT_EQ(Control(L"vlRockerCurveAreaLeft")->GetMaxHeight(), 2 * c.curves);
        EXPECT_EQ(Shown(L"hlCaptureKey"), c.capture);
        EXPECT_EQ(Shown(L"vlMotorShakeLevel"), c.level);
        EXPECT_EQ(Shown(L"vlMotorShakeAdjust"), c.adjust);
        EXPECT_EQ(Shown(L"vlMotorShakeAdjust_LeftGrip"), c.grips);
        EXPECT_EQ(Shown(L"vlMotorShakeAdjust_RightGrip"), c.grips);
        EXPECT_EQ(Shown(L"vl_rocker_margin_left_Curve_1"), c.slotMargin);
        EXPECT_EQ(Shown(L"vl_rocker_center_left"), c.centre);
        EXPECT_EQ(Shown(L"opt_trigger"), true);
    }
    EXPECT_EQ(Height(L"tablayout_sub_config"), 2000);
    EXPECT_EQ(Control(L"tablayout_joystick")->GetMaxHeight(), 4000);
    // The firmware line names the controller's version in the current language.
    EXPECT_EQ(std::wstring(Control(L"labelCurrentDeviceFirmwareInfo")->GetText().GetData()),
              Text(L"firmware_version_text") + L": v" + CGlobal::GetInstance()->GetDeviceVer());
}

TEST_F(ConfigPage, ASharedConfigurationComesBackByItsShareCode) {
    const stProfile shared = Other(70);
    StoreOnServer("Shared", shared, DeviceVersion(), 0x37);
    ASSERT_TRUE(ReloadUntilRows(1));
    Expect({stAnswer::Kind::Text, L"", L"btnCancel"});
    m_sim->ClearRecords();
    auto* record = new DuiLib::MenuCmdRecord{L"menu_share_config", RowTag(0).c_str(), L""};
    PostMessageW(m_hWnd, WM_MENUCLICK, reinterpret_cast<WPARAM>(record), 0);
    ASSERT_TRUE(Pump([&] { return Dialogs(stAnswer::Kind::Edit) == 1; }));
    ASSERT_FALSE(m_shownText.empty()) << "no share code was shown";
    // The share names the protocol the controller gave at its connection; the window waits for none.
    for (const simcontroller::Bytes& command : m_sim->ReceivedCommands())
        EXPECT_FALSE(command.size() > 2 && command[0] == 0xA5 && command[2] == 0x0B) << "the protocol asked again";

    // The code typed into the import adds the configuration to the list once more.
    Expect({stAnswer::Kind::Edit, m_shownText, L"btnConfirm"});
    Click(L"btn_config_import");
    ASSERT_TRUE(Pump([&] { return ListShown() && Manager()->Configs().size() == 2; }));
    EXPECT_EQ(RowName(1), L"Shared");
    EXPECT_TRUE(Manager()->Configs()[1].profile == shared);
    EXPECT_EQ(ServerList().configList.size(), 2u);
}

} // namespace
