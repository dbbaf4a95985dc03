// A firmware upgrade as the user runs it, in both main windows: the page lists what the stand-in web
// service offers for the simulated controller, the user picks a version, the network library downloads
// its files, libTarnox writes them to the controller step by step, the upgrading window follows the
// progress, and the result is shown when it is over. Checked on what the controller received.
#include <gtest/gtest.h>

#include <skinkit/edit.h>
#include <skinkit/layouts.h>
#include <skinkit/message_filter.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/resources.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "DeviceList.h"
#include "ProgramFolder.h"
#include "TarnoxLibrary.h"
#include "WindowMessages.h"
#include "app/DeviceBlocks.h"
#include "app/LanguageSetup.h"
#include "app/MainWnd.h"
#include "app/MainWndModern.h"
#include "controls/MsgBox.h"
#include "controls/Toast.h"
#include "controls/DialogIcon.h"
#include "controls/UpgradingWnd.h"
#include "core/Global.h"
#include "korvane_hosts.h"
#include "main_window.h"
#include "pages/FirmwarePages.h"
#include "pages/FirmwareText.h"
#include "service_fixture.h"
#include "setupapi.h"
#include "simcontroller/ModeSwitch.h"
#include "simcontroller/SimController.h"
#include "simcontroller/Wireless.h"
#include "test_window.h"
#include "upgrade_fixture.h"
#include "vendorupgrade/UfwImage.h"
#include "web/WebService.h"
#include "web/WebServiceAccessCenter.h"
#include "win32/shell.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using simcontroller::ModelByUsbId;
using simcontroller::ModeSwitch;
using simcontroller::SimController;
using simcontroller::SimWirelessModule;
using simcontroller::Testbed;

// Long enough that only a fault makes a test wait for it.
constexpr int kPatienceMs = 90000;

using upgrade_test::Pattern;
using upgrade_test::VandrelUfwImage;
using vendorupgrade::Crc32;


// The files of the versions the tests add to the service's catalogue for the controller ("Solvex").
const Bytes& BinFile() {
    static const Bytes bytes = Pattern(3 * 60 + 11, 91);
    return bytes;
}
const Bytes& FotFile() {
    static const Bytes bytes = Pattern(1000, 92);
    return bytes;
}
const Bytes& UfwPayload() {
    static const Bytes bytes = Pattern(6000, 93);
    return bytes;
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <class Window> struct Archive;
template <> struct Archive<CMainWnd> {
    static constexpr const char* name = "skin.dll";
    static constexpr const wchar_t* page = L"UpgradeVirtualWnd";
};
template <> struct Archive<CMainWndModern> {
    static constexpr const char* name = "skin_Modern.dll";
    static constexpr const wchar_t* page = L"MainFunctionsFirmwareVirtualWnd";
};

// The modern window in the dark theme's archive.
class CDarkModernWnd : public CMainWndModern {};
template <> struct Archive<CDarkModernWnd> {
    static constexpr const char* name = "skin_Modern_Dark.dll";
    static constexpr const wchar_t* page = L"MainFunctionsFirmwareVirtualWnd";
};

device_test::TarnoxLibrary* g_library = nullptr;
void FreeThroughLibrary(void* block) {
    g_library->Free(block);
}

// What a window of the upgrade received: the private messages of the upgrade and the titles.
class UpgradeWatch : public DuiLib::IMessageFilterUI {
public:
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool&) override {
        if (uMsg >= WM_UPGRADE_START && uMsg <= WM_UPGRADE_FAIL) messages.push_back({uMsg, wParam, lParam});
        if (uMsg == WM_UPDATE_TITLE && lParam) titles.push_back(reinterpret_cast<const wchar_t*>(lParam));
        return 0;
    }
    std::vector<int> ProgressValues() const {
        std::vector<int> values;
        for (const auto& m : messages)
            if (m.uMsg == WM_UPGRADE_PROGRESS) values.push_back(int(m.wParam));
        return values;
    }
    // The progress kinds in the order they first came: 0 the download, 1 the device's steps.
    std::vector<int> ProgressKinds() const {
        std::vector<int> kinds;
        for (const auto& m : messages)
            if (m.uMsg == WM_UPGRADE_PROGRESS && (kinds.empty() || kinds.back() != int(HIWORD(m.lParam))))
                kinds.push_back(int(HIWORD(m.lParam)));
        return kinds;
    }
    size_t Count(UINT uMsg) const {
        size_t n = 0;
        for (const auto& m : messages)
            n += m.uMsg == uMsg;
        return n;
    }
    struct Message {
        UINT uMsg;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Message> messages;
    std::vector<std::wstring> titles;
};

// How the upgrade ended, as the user saw it.
struct stOutcome {
    int upgradingWindows = 0;
    std::wstring messageBox;    // the text of the message box at the end, if one opened
    std::wstring messageIcon;   // and its icon's picture
    std::wstring resultContent; // the content of the result window, if one opened
    std::wstring resultTitle;
    std::wstring toast;
};

std::wstring Text(const wchar_t* id) {
    return DuiLib::CResourceManager::GetInstance()->GetText(id).GetData();
}

template <class Window> class FirmwareUpgrade : public net_test::NetServiceTest {
protected:
    static void SetUpTestSuite() {
        NetServiceTest::SetUpTestSuite();
        // Three versions for the controller: a BIN file; a FOT and a UFW file; and only a UFW file of
        // the chip its upgrade disk does not have.
        const fs::path files = DataDir() / "files/Firmware/Solvex";
        WriteFile(files / "Solvex_V9.1.0.bin", BinFile());
        WriteFile(files / "Solvex_V9.2.7.fot", FotFile());
        WriteFile(files / "Solvex_V9.2.7_chip1.ufw", VandrelUfwImage(UfwPayload()));
        WriteFile(files / "Solvex_V9.3.0_chip2.ufw", VandrelUfwImage(Pattern(3000, 94)));
        nlohmann::json catalogue = nlohmann::json::parse(ReadText(DataDir() / "firmware.json"));
        auto version = [](int id, const char* number, nlohmann::json urls) {
            nlohmann::json entry = {{"id", id},
                                    {"deviceId", 13},
                                    {"deviceName", "Solvex"},
                                    {"versions", number},
                                    {"releaseDate", "2026-12-20"},
                                    {"createTime", 1797000000000LL},
                                    {"isPriv", false},
                                    {"contentCn", "修正"},
                                    {"contentEn", "Fixes\n\nMore fixes\n"},
                                    {"contentJp", "修正"},
                                    {"contentKr", "수정"}};
            entry.update(urls);
            return entry;
        };
        catalogue.push_back(version(9101, "9.1.0", {{"binUrl", "/Firmware/Solvex/Solvex_V9.1.0.bin"}}));
        catalogue.push_back(version(9102, "9.2.7",
                                    {{"fotUrl", "/Firmware/Solvex/Solvex_V9.2.7.fot"},
                                     {"ufw1Url", "/Firmware/Solvex/Solvex_V9.2.7_chip1.ufw"}}));
        catalogue.push_back(
            version(9103, "9.3.0", {{"ufw2Url", "/Firmware/Solvex/Solvex_V9.3.0_chip2.ufw"}}));
        // Every other simulated model gets 9.1.0: the controller's BIN file, or for the two wireless
        // models the module's FOT file, which the burn tool writes.
        int id = 9200;
        for (const char* name : {"Ambriel2-Pro", "FENK", "Ambriel2-SE", "Fenk-H", "TORVY2", "HJ83"}) {
            const bool burnTool = std::string(name) == "TORVY2" || std::string(name) == "HJ83";
            const std::string file = std::string("/Firmware/") + name + "/" + name + "_V9.1.0." + (burnTool ? "fot" : "bin");
            WriteFile(DataDir() / ("files" + file), burnTool ? FotFile() : BinFile());
            nlohmann::json entry = version(++id, "9.1.0", {{burnTool ? "fotUrl" : "binUrl", file}});
            entry["deviceName"] = name;
            catalogue.push_back(entry);
        }
        std::ofstream(DataDir() / "firmware.json", std::ios::trunc) << catalogue.dump();
    }

    void SetUp() override {
        NetServiceTest::SetUp();
        ASSERT_TRUE(Testbed::PreloadActive()) << "run with LD_PRELOAD=libumockdev-preload.so.0";
        ASSERT_TRUE(m_library.Bound());
        for (auto [target, name] : {std::pair{FENDURO_LIBRARY, "libFenduro.so"},
                                    std::pair{BTUPGRADE_HX_LIBRARY, "libBTUpgrade_HX.so"},
                                    std::pair{BTUPGRADE_LIBRARY, "libBTUpgrade.so"},
                                    std::pair{BURNTOOL_PROGRAM, "BurnTool/BurnTool"}}) {
            const fs::path link = common_test::ProgramFolder() / name;
            std::error_code ec;
            fs::remove(link, ec);
            fs::create_directories(link.parent_path());
            fs::create_symlink(target, link);
        }
        GetLogicalDrives();
        web_service::SetHosts(
            {m_server->service_url(), m_server->file_host_url(), m_server->web_host_url() + "/ipinfo"});
        g_library = &m_library;
        m_previousReleaser = SetDeviceBlockReleaser(FreeThroughLibrary);

        const simcontroller::ModelSpec model = SimulatedModel();
        m_sim = std::make_unique<SimController>(m_testbed, model);
        m_sim->SetSetting(0xFA, {1}); // on its cable
        if (model.productId == 0x2104 && model.vendorId == 0x413D) {
            m_module = std::make_unique<SimWirelessModule>(*m_sim);
        } else {
            ModeSwitch::Options options;
            options.disk.productCode = "WQZ8";
            options.returnAfterFotBytes = FotFile().size();
            options.returnAfterUfwImages = 1;
            m_switch = std::make_unique<ModeSwitch>(m_testbed, *m_sim, options);
        }
        // The user-interface library's device listing starts before it loads the device library.
        platform::test::RestartDeviceListing();

        mainwnd_test::UseArchive(Archive<Window>::name);
        m_window = new Window();
        m_hWnd = mainwnd_test::CreateShown(*m_window, m_host);
        ASSERT_NE(m_hWnd, nullptr);
        m_window->m_PaintManager.AddMessageFilter(&m_mainWatch);
        stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
        record.pNet = &m_net;
        m_manager = m_library.Create(m_hWnd);
        ASSERT_NE(m_manager, nullptr);
        record.pDevice = m_manager;
        ASSERT_TRUE(Pump([&] {
            return m_manager->GetDevType() == DT_VORBO_SERIES &&
                   m_manager->GetVexoDevType() == SimulatedModelNumber() && Page() && UpgradeButton(L"9.1.0");
        })) << "the controller's versions were not listed";
        ASSERT_TRUE(Pump([] { return !CGlobal::GetInstance()->GetWirelessFlag(); }))
            << "the cable was not seen";
        m_host.SetModalLoopHook([this](HWND hwnd) { OnModal(hwnd); });
    }

    void TearDown() override {
        m_host.SetModalLoopHook(nullptr);
        stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
        if (m_hWnd && IsWindow(m_hWnd)) m_window->m_PaintManager.RemoveMessageFilter(&m_mainWatch);
        if (m_manager) m_library.Destroy(m_manager);
        record.pDevice = nullptr;
        testwin::Drain();
        mainwnd_test::DestroyAndDrain(m_hWnd);
        record.pNet = nullptr;
        m_switch.reset();
        m_module.reset();
        m_extra.reset();
        m_sim.reset();
        SetDeviceBlockReleaser(m_previousReleaser);
        g_library = nullptr;
        std::error_code ec;
        fs::remove_all(fs::path(GetTempDir()) / "Quelvar", ec);
        NetServiceTest::TearDown();
    }

    bool Pump(const std::function<bool()>& done) { return testwin::PumpUntil(done, kPatienceMs); }

    // The page in view, as its option shows it.
    void ShowFirmwarePage() {
        auto select = [&](const wchar_t* tab, int index) {
            if (auto* layout = dynamic_cast<DuiLib::CTabLayoutUI*>(m_window->m_PaintManager.FindControl(tab)))
                layout->SelectItem(index);
        };
        if constexpr (std::is_base_of_v<CMainWndModern, Window>) {
            select(L"tabLayoutMain", 1);
            select(L"tabLayoutMainFunctions", 4);
        } else {
            select(L"tabLayoutMain", 6);
        }
        m_host.PumpUntilIdle();
    }

    // The controller the test plugs, and its model number as the device library names it.
    virtual simcontroller::ModelSpec SimulatedModel() const { return *ModelByUsbId(0x413D, 0x2114); }
    virtual int SimulatedModelNumber() const { return VEXO_VANDREL; }

    CFirmwarePage* Page() const {
        return dynamic_cast<CFirmwarePage*>(m_window->GetVirtualWnd(Archive<Window>::page));
    }

    // The upgrade button of the listed version, or null.
    DuiLib::CControlUI* UpgradeButton(const std::wstring& version) {
        auto* list = dynamic_cast<DuiLib::CContainerUI*>(
            m_window->m_PaintManager.FindControl(L"vl_firmware_upgrade_version_list"));
        if (!list) return nullptr;
        for (int i = 0; i < list->GetCount(); ++i) {
            DuiLib::CControlUI* button =
                m_window->m_PaintManager.FindSubControlByName(list->GetItemAt(i), L"btn_upgrade");
            if (button && button->GetUserData() == version.c_str()) return button;
        }
        return nullptr;
    }

    // The user clicks the version's upgrade button; returns when the page is idle again.
    stOutcome Upgrade(const std::wstring& version) {
        m_outcome = {};
        DuiLib::CControlUI* button = UpgradeButton(version);
        EXPECT_NE(button, nullptr);
        if (!button) return m_outcome;
        m_window->m_PaintManager.SendNotify(button, L"click");
        EXPECT_FALSE(Page()->IsUpgrading());
        return m_outcome;
    }

    // Runs inside each modal loop: the upgrading window is followed until it closes; the result
    // windows are read and confirmed.
    void OnModal(HWND hwnd) {
        auto* wnd = dynamic_cast<DuiLib::WindowImplBase*>(
            reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
        ASSERT_NE(wnd, nullptr);
        auto text = [&](const wchar_t* name) {
            DuiLib::CControlUI* control = wnd->m_PaintManager.FindControl(name);
            return control ? std::wstring(control->GetShownText().GetData()) : std::wstring(L"(missing)");
        };
        auto click = [&](const wchar_t* name) {
            if (DuiLib::CControlUI* control = wnd->m_PaintManager.FindControl(name))
                wnd->m_PaintManager.SendNotify(control, L"click");
        };
        if (dynamic_cast<CUpgradingWnd*>(wnd)) {
            ++m_outcome.upgradingWindows;
            EXPECT_TRUE(FollowUpgradingWindow(hwnd, *wnd)) << "the upgrading window stayed open";
        } else if (dynamic_cast<CToast*>(wnd)) {
            m_outcome.toast = text(L"labelText");
            PostMessageW(hwnd, WM_CLOSE, 0, 0);
        } else if (dynamic_cast<CUpgradeResultWnd*>(wnd)) {
            m_outcome.resultTitle = text(L"title");
            m_outcome.resultContent = text(L"content");
            click(L"btnConfirm");
        } else {
            m_outcome.messageBox = text(L"labelMessage");
            if (DuiLib::CControlUI* icon = wnd->m_PaintManager.FindControl(L"labelIcon"))
                m_outcome.messageIcon = icon->GetBkImage().GetData();
            click(L"btnOK");
        }
        m_host.PumpUntilIdle();
        if (IsWindow(hwnd)) {
            ADD_FAILURE() << "a window of the upgrade stayed open";
            DestroyWindow(hwnd);
        }
    }

    // Dispatches until the upgrading window is gone, keeping the progress posted to it and each new
    // title it shows (titles are sent, so they are read from the window between messages).
    bool FollowUpgradingWindow(HWND hwnd, DuiLib::WindowImplBase& wnd) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
        DuiLib::CControlUI* title = wnd.m_PaintManager.FindControl(L"title");
        auto noteTitle = [&] {
            if (!IsWindow(hwnd) || !title) return;
            const std::wstring shown = title->GetShownText().GetData();
            if (m_upgradingWatch.titles.empty() || m_upgradingWatch.titles.back() != shown)
                m_upgradingWatch.titles.push_back(shown);
        };
        while (IsWindow(hwnd)) {
            if (std::chrono::steady_clock::now() > end) return false;
            // A short wait: the device library's detector waits in sent messages while the simulated
            // controller changes its identity, and its events must keep flowing.
            MsgWaitForMultipleObjectsEx(0, nullptr, 1, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            MSG msg;
            while (IsWindow(hwnd) && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                noteTitle();
                if (msg.hwnd == hwnd && msg.message == WM_UPGRADE_PROGRESS)
                    m_upgradingWatch.messages.push_back({msg.message, msg.wParam, msg.lParam});
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
                noteTitle();
            }
        }
        return true;
    }

    std::wstring FailureText(const std::wstring& info) const {
        return Text(L"Firmware_upgrade_failed_tip_text") + L"\r\n\r\n" + info;
    }
    std::wstring SuccessText() const {
        std::wstring text = Text(L"Firmware_upgrade_complete_tip_text");
        for (size_t at; (at = text.find(L"\\r\\n")) != std::wstring::npos;)
            text.replace(at, 4, L"\r\n");
        return text;
    }

    Testbed m_testbed;
    device_test::TarnoxLibrary m_library;
    std::unique_ptr<SimController> m_sim;
    std::unique_ptr<ModeSwitch> m_switch;
    std::unique_ptr<SimWirelessModule> m_module;
    std::unique_ptr<SimController> m_extra; // a second controller, when a test plugs one
    DuiLib::COffscreenHost m_host;
    Window* m_window = nullptr;
    HWND m_hWnd = nullptr;
    IDevice* m_manager = nullptr;
    DeviceBlockReleaser m_previousReleaser = nullptr;
    UpgradeWatch m_mainWatch;
    UpgradeWatch m_upgradingWatch;
    stOutcome m_outcome;
};

using Windows = ::testing::Types<CMainWnd, CMainWndModern>;
TYPED_TEST_SUITE(FirmwareUpgrade, Windows);

// The list in every look of the windows; with KORVANE_RENDER_DIR set, each is also rendered there in
// English and Japanese.
template <class Window> class FirmwareList : public FirmwareUpgrade<Window> {};
using Looks = ::testing::Types<CMainWnd, CMainWndModern, CDarkModernWnd>;
TYPED_TEST_SUITE(FirmwareList, Looks);

TYPED_TEST(FirmwareList, TheVersionsAreListedNewestFirstAndASerialFindsAPrivateOne) {
    auto& pm = this->m_window->m_PaintManager;
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(pm.FindControl(L"vl_firmware_upgrade_version_list"));
    ASSERT_NE(list, nullptr);
    std::vector<std::wstring> versions;
    for (int i = 0; i < list->GetCount(); ++i)
        versions.push_back(
            pm.FindSubControlByName(list->GetItemAt(i), L"btn_upgrade")->GetUserData().GetData());
    // The reply's order reversed, without the private entry.
    EXPECT_EQ(versions, (std::vector<std::wstring>{L"9.3.0", L"9.2.7", L"9.1.0", L"3.0.1"}));
    DuiLib::CControlUI* first = list->GetItemAt(0);
    DuiLib::CControlUI* latest = pm.FindSubControlByName(first, L"device_version_latest");
    EXPECT_EQ(latest->GetText(), L"latest_with_calibration_tip_text");
    EXPECT_EQ(pm.FindSubControlByName(first, L"device_firmware_version")->GetText(), L"Solvex v9.3.0");
    EXPECT_FALSE(pm.FindSubControlByName(first, L"btnGotoCalibration")->IsVisible())
        << "the model has no calibration";
    auto* notes = dynamic_cast<DuiLib::CContainerUI*>(pm.FindSubControlByName(first, L"detail_info_list"));
    ASSERT_NE(notes, nullptr);
    std::vector<std::wstring> lines;
    for (int i = 0; i < notes->GetCount(); ++i)
        lines.push_back(notes->GetItemAt(i)->GetText().GetData());
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"Fixes", L"", L"More fixes"}));
    auto showPage = [this] { this->ShowFirmwarePage(); };
    showPage();
    // The item is as tall as its notes: none is cut off by the item's bottom.
    const RECT item = first->GetPos();
    for (int i = 0; i < notes->GetCount(); ++i) {
        const RECT note = notes->GetItemAt(i)->GetPos();
        EXPECT_GT(note.bottom, note.top) << "note " << i;
        EXPECT_LE(note.bottom, item.bottom) << "note " << i;
    }
    if (const char* dir = std::getenv("KORVANE_RENDER_DIR")) {
        const std::string stem = std::string(dir) + "/firmware_" + Archive<TypeParam>::name;
        this->m_host.WritePng(this->m_hWnd, stem + ".png");
        // A language change loads the list again, with the notes of the new language.
        auto firstNote = [&] {
            if (list->GetCount() != 4) return std::wstring();
            auto* lines = dynamic_cast<DuiLib::CContainerUI*>(
                pm.FindSubControlByName(list->GetItemAt(0), L"detail_info_list"));
            return lines && lines->GetCount() ? std::wstring(lines->GetItemAt(0)->GetText().GetData())
                                              : std::wstring();
        };
        ASSERT_TRUE(ApplyLanguage(3));
        this->m_window->UpdateLanguage();
        EXPECT_TRUE(this->Pump([&] { return firstNote() == L"修正"; }));
        showPage();
        this->m_host.WritePng(this->m_hWnd, stem + "_jp.png");
        ASSERT_TRUE(ApplyLanguage(2));
        this->m_window->UpdateLanguage();
        EXPECT_TRUE(this->Pump([&] { return firstNote() == L"Fixes"; }));
        list = dynamic_cast<DuiLib::CContainerUI*>(pm.FindControl(L"vl_firmware_upgrade_version_list"));
    }

    // The search box's grey hint follows a change of language, as the page's texts do.
    auto* search = dynamic_cast<DuiLib::CEditUI*>(pm.FindControl(L"ed_search_version"));
    ASSERT_NE(search, nullptr);
    for (int language : {4, 2}) {
        ASSERT_TRUE(ApplyLanguage(language));
        this->m_window->UpdateLanguage();
        const DuiLib::CDuiString hint =
            DuiLib::CResourceManager::GetInstance()->GetText(L"firmware_search_hint_text");
        EXPECT_TRUE(this->Pump([&] { return search->GetTipValue() == hint; })) << "language " << language;
    }

    pm.FindControl(L"ed_search_version")->SetText(L"  SOLVEX-T0001 ");
    pm.SendNotify(pm.FindControl(L"btn_version_search"), L"click");
    auto* query =
        dynamic_cast<DuiLib::CContainerUI*>(pm.FindControl(L"vl_firmware_upgrade_query_version_list"));
    ASSERT_TRUE(this->Pump([&] { return query->GetCount() > 0; })) << "nothing found";
    this->m_host.PumpUntilIdle();
    ASSERT_EQ(query->GetCount(), 1);
    EXPECT_EQ(pm.FindSubControlByName(query->GetItemAt(0), L"btn_upgrade")->GetUserData(), L"3.0.2");
    EXPECT_EQ(dynamic_cast<DuiLib::CTabLayoutUI*>(pm.FindControl(L"tabLayoutFirmware"))->GetCurSel(), 1);
    if (const char* dir = std::getenv("KORVANE_RENDER_DIR"))
        this->m_host.WritePng(this->m_hWnd,
                              std::string(dir) + "/firmware_query_" + Archive<TypeParam>::name + ".png");
}

TYPED_TEST(FirmwareUpgrade, ABinVersionIsDownloadedAndWrittenToTheController) {
    const stOutcome outcome = this->Upgrade(L"9.1.0");
    EXPECT_EQ(outcome.upgradingWindows, 1);
    EXPECT_EQ(outcome.messageBox, this->SuccessText());
    EXPECT_EQ(outcome.messageIcon, DialogIconImage(DialogIcon::Info));
    EXPECT_EQ(Crc32(this->m_sim->UpgradeData()), Crc32(BinFile())) << "the controller did not get the file";
    EXPECT_EQ(this->m_switch->Switches(), 0);

    const std::vector<UpgradeFileInfo>* entries =
        this->Page()->UpgradeFileInfos(this->Page()->UpgradeStartTick());
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ((*entries)[0].file_type, UPGRADE_FILE_BIN);
    EXPECT_EQ((*entries)[0].ufw_type, -1);
    EXPECT_EQ(fs::path(std::wstring((*entries)[0].strFilePath)).filename(), "Solvex_V9.1.0.bin");

    // The bar follows the download, then the step; its title names the step.
    EXPECT_EQ(this->m_mainWatch.ProgressKinds(), (std::vector<int>{0, 1}));
    const std::vector<int> overall = this->m_upgradingWatch.ProgressValues();
    EXPECT_TRUE(std::find(overall.begin(), overall.end(), 100) != overall.end())
        << "the only file downloaded";
    EXPECT_EQ(this->m_mainWatch.Count(WM_NOTIFY_UPGRADE_STEPS), 1u);
    EXPECT_EQ(this->m_mainWatch.Count(WM_UPGRADE_SUCCESS), 1u);
    const std::wstring upgrading = Text(L"upgrading_text");
    EXPECT_EQ(this->m_upgradingWatch.titles, (std::vector<std::wstring>{upgrading, upgrading + L"(1)"}));
}

TYPED_TEST(FirmwareUpgrade, AFotAndUfwVersionRunsBothStepsAcrossTheUpgradeDisk) {
    const stOutcome outcome = this->Upgrade(L"9.2.7");
    EXPECT_EQ(outcome.messageBox, this->SuccessText());
    EXPECT_EQ(Crc32(this->m_switch->FotWritten()), Crc32(FotFile()));
    EXPECT_EQ(Crc32(this->m_switch->UfwWritten()), Crc32(UfwPayload()));
    EXPECT_EQ(this->m_switch->Switches(), 2);

    const std::vector<UpgradeFileInfo>* entries =
        this->Page()->UpgradeFileInfos(this->Page()->UpgradeStartTick());
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].file_type, UPGRADE_FILE_FOT);
    EXPECT_EQ((*entries)[1].file_type, UPGRADE_FILE_UFW);
    EXPECT_EQ((*entries)[1].ufw_type, 1);

    // Two files share the download's part of the bar, two steps the upgrade's; it never goes back
    // within a part.
    const std::vector<int> overall = this->m_upgradingWatch.ProgressValues();
    ASSERT_FALSE(overall.empty());
    EXPECT_LE(*std::max_element(overall.begin(), overall.end()), 100);
    EXPECT_TRUE(std::find(overall.begin(), overall.end(), 50) != overall.end()) << "the first file done";
    const std::wstring upgrading = Text(L"upgrading_text");
    EXPECT_EQ(this->m_upgradingWatch.titles,
              (std::vector<std::wstring>{upgrading, upgrading + L"(1)", upgrading + L"(2)"}));
}

TYPED_TEST(FirmwareUpgrade, AVersionWithoutAFileTheControllerCanUseEndsInTheFailure) {
    const stOutcome outcome = this->Upgrade(L"9.3.0");
    EXPECT_EQ(outcome.upgradingWindows, 1);
    EXPECT_EQ(outcome.messageBox, this->FailureText(L"")) << "the device library's failure has no text";
    EXPECT_EQ(outcome.messageIcon, DialogIconImage(DialogIcon::Error)) << "a failure with the information icon";
    EXPECT_TRUE(this->m_switch->UfwWritten().empty());
    EXPECT_EQ(this->m_mainWatch.Count(WM_UPGRADE_SUCCESS), 0u);
}

TYPED_TEST(FirmwareUpgrade, AControllerNotInXInputModeOrOnItsCableIsRefusedAndTheButtonComesBack) {
    struct Case {
        const char* what;
        int connectionMode;
        bool wireless;
        const wchar_t* refusal;
    };
    const Case cases[] = {
        {"another connection mode", 1, false, L"firmware_upgrade_only_support_xinput_text"},
        {"wireless", CGlobal::kXInputConnectionMode, true,
         L"The_firmware_upgrade_only_supports_USB_cable_connection_pls_switch_to_usb_connection_text"},
    };
    CGlobal& global = *CGlobal::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        global.SetConnectionMode(c.connectionMode);
        global.SetWirelessFlag(c.wireless);
        const stOutcome outcome = this->Upgrade(L"9.1.0");
        global.SetConnectionMode(CGlobal::kXInputConnectionMode);
        global.SetWirelessFlag(false);
        EXPECT_EQ(outcome.messageBox, Text(c.refusal));
        EXPECT_EQ(outcome.upgradingWindows, 0);
        EXPECT_TRUE(this->UpgradeButton(L"9.1.0")->IsEnabled());
        EXPECT_EQ(this->m_mainWatch.Count(WM_UPGRADE_PROGRESS), 0u) << "nothing was downloaded";
        EXPECT_TRUE(this->m_sim->UpgradeData().empty());
    }
}

TYPED_TEST(FirmwareUpgrade, AWrongDigestEndsTheUpgradeBeforeTheControllerIsTouched) {
    struct Case {
        const char* what;
        int deviceType; // as the record holds it when the result is shown
        bool inMessageBox;
    };
    const Case cases[] = {{"a controller", DT_VORBO_SERIES, true},
                          {"a receiver", DT_AMBRIEL2_PRO_DONGLE, false}};
    webservice::Fault wrong;
    wrong.wrong_content_md5 = true;
    this->Switches().Set("/Firmware/*", wrong);
    stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record.nDeviceType = c.deviceType;
        this->m_sim->ClearRecords();
        const stOutcome outcome = this->Upgrade(L"9.1.0");
        record.nDeviceType = DT_VORBO_SERIES;
        EXPECT_EQ(outcome.upgradingWindows, 1);
        if (c.inMessageBox) {
            EXPECT_EQ(outcome.messageBox, this->FailureText(kDownloadFailText));
        } else {
            EXPECT_EQ(outcome.resultTitle, Text(L"upgrade_fail_text"));
            EXPECT_EQ(outcome.resultContent, kDownloadFailText);
        }
        EXPECT_TRUE(this->m_sim->UpgradeData().empty());
        EXPECT_EQ(this->m_mainWatch.Count(WM_NOTIFY_UPGRADE_STEPS), 0u) << "the device library was not asked";
        EXPECT_FALSE(fs::exists(fs::path(GetTempDir()) / CFileDownload::SaveDirFor(L"Solvex", L"9.1.0") /
                                "Solvex_V9.1.0.bin"))
            << "the refused file was kept";
    }
}

TYPED_TEST(FirmwareList, AListTheServiceFailsToGiveSaysSoAndItsRetryLoadsIt) {
    auto& pm = this->m_window->m_PaintManager;
    // The service's error code, a reply without a body, and both behind a server error.
    webservice::Fault code, empty, all;
    code.code = 5;
    empty.empty_body = true;
    all.code = 5;
    all.http_500 = true;
    all.empty_body = true;
    struct View {
        const char* what;
        const wchar_t* panel;
        const wchar_t* label;
        const wchar_t* retry;
        const wchar_t* refresh;
        const wchar_t* loading;
        const wchar_t* list;
        bool query;
        webservice::Fault fault;
    };
    const View versions = {"the version list", L"hlFirmwareListFailed", L"labelFirmwareListFailed",
                           L"btnRetryFirmwareList", L"btnRefreshFirmwareList", L"gifAnimLoadingFirmwareList",
                           L"vl_firmware_upgrade_version_list", false, code};
    const View search = {"the search", L"hlFirmwareQueryListFailed", L"labelFirmwareQueryListFailed",
                         L"btnRetryFirmwareQueryList", L"btnRefreshFirmwareQueryList",
                         L"gifAnimLoadingFirmwareQueryList", L"vl_firmware_upgrade_query_version_list", true, code};
    auto with = [](View v, const char* what, webservice::Fault fault) {
        v.what = what;
        v.fault = fault;
        return v;
    };
    const View views[] = {with(versions, "the version list, code 5", code),
                          with(versions, "the version list, empty body", empty),
                          with(versions, "the version list, a server error", all),
                          with(search, "the search, code 5", code), with(search, "the search, a server error", all)};
    pm.FindControl(L"ed_search_version")->SetText(L"SOLVEX-T0001");
    this->ShowFirmwarePage();
    for (const View& v : views) {
        SCOPED_TRACE(v.what);
        const bool query = v.query;
        DuiLib::CControlUI* panel = pm.FindControl(v.panel);
        auto* list = dynamic_cast<DuiLib::CContainerUI*>(pm.FindControl(v.list));
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(panel->IsVisible());
        this->Switches().Set("/dev/queryFirewareList", v.fault);
        pm.SendNotify(pm.FindControl(query ? L"btn_version_search" : v.refresh), L"click");
        ASSERT_TRUE(this->Pump([&] { return panel->IsVisible(); })) << "the failure was not shown";
        EXPECT_EQ(list->GetCount(), 0);
        EXPECT_FALSE(pm.FindControl(v.loading)->IsVisible());
        EXPECT_EQ(pm.FindControl(v.label)->GetShownText(), Text(L"firmware_list_failed_text"));
        EXPECT_TRUE(pm.FindControl(v.retry)->IsVisible());
        // The refresh button is back wherever its row is shown (the classic window never shows the
        // search's row).
        if (pm.FindControl(query ? L"hlButtons_FirmwareListQuery" : L"hlButtons_FirmwareList")->IsVisible())
            EXPECT_TRUE(pm.FindControl(v.refresh)->IsVisible()) << "the refresh button is back";
        if (const char* dir = std::getenv("KORVANE_RENDER_DIR")) {
            this->m_host.PumpUntilIdle();
            if (&v == &views[0] || &v == &views[3])
                this->m_host.WritePng(this->m_hWnd, std::string(dir) + "/firmware_failed_" + (query ? "query_" : "") +
                                                        Archive<TypeParam>::name + ".png");
        }
        this->Switches().Clear("/dev/queryFirewareList");
        pm.SendNotify(pm.FindControl(v.retry), L"click");
        ASSERT_TRUE(this->Pump([&] { return list->GetCount() > 0; })) << "the retry loaded nothing";
        EXPECT_FALSE(panel->IsVisible());
    }
}

// A reply may come back before the request's queuing has returned: the page knows its mission by then.
TYPED_TEST(FirmwareUpgrade, EveryLoadInQuickSuccessionEndsInItsList) {
    auto& pm = this->m_window->m_PaintManager;
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(pm.FindControl(L"vl_firmware_upgrade_version_list"));
    DuiLib::CControlUI* loading = pm.FindControl(L"gifAnimLoadingFirmwareList");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(loading, nullptr);
    for (int load = 0; load < 30; ++load) {
        pm.SendNotify(pm.FindControl(L"btnRefreshFirmwareList"), L"click");
        ASSERT_TRUE(this->Pump([&] { return list->GetCount() > 0; })) << "load " << load << " stayed loading";
        EXPECT_FALSE(pm.FindControl(L"hlFirmwareListFailed")->IsVisible());
    }
}

TEST(TutorialTable, TheRegionalPageOfTheLanguageOrTheDefaultPage) {
    const std::string mainland = KORVANE_SUPPORT_HOST_MAINLAND, world = KORVANE_SUPPORT_HOST_INTERNATIONAL;
    struct Case {
        int deviceType, model;
        const wchar_t* language;
        std::string expected;
    };
    const Case cases[] = {
        {DT_VORBO_SERIES, VEXO_TORVY2, L"chs", mainland + "/support/tutorial/torvy2/firmware-upgrade"},
        {DT_VORBO_SERIES, VEXO_TORVY2, L"kr", world + "/kr/support/tutorial/torvy2/firmware-upgrade"},
        {DT_VORBO_SERIES, VEXO_AMBRIEL2_PRO, L"en", world + "/en/support/tutorial/ambriel2-pro/firmware-upgrade"},
        {DT_VORBO_SERIES, VEXO_FENK, L"jp", world + "/jp/support/tutorial/fenk/firmware-upgrade"},
        // No regional page for the language: the default one.
        {DT_VORBO_SERIES, VEXO_FENK_HALL, L"cht", world + "/en/support/tutorial/fenk-hall/firmware-upgrade"},
        {DT_VORBO_SERIES, VEXO_FENK, L"xx", world + "/en/support/tutorial/fenk/firmware-upgrade"},
        // The upgrade disk and the receiver are rows of their own, whatever model was last seen.
        {DT_FENK_UDISK, VEXO_TORVY2, L"cht", world + "/tw/support/tutorial/fenk/firmware-upgrade"},
        {DT_FENK_DONGLE, 0, L"chs", mainland + "/support/tutorial/fenk-receiver/firmware-upgrade"},
        {DT_FENK_DONGLE, 0, L"kr", world + "/en/support/tutorial/fenk-receiver/firmware-upgrade"},
        // No tutorial.
        {DT_VORBO_SERIES, VEXO_VANDREL, L"en", ""},
        {DT_VORBO_SERIES, VEXO_TORVY2_DONGLE, L"en", ""},
        {DT_AMBRIEL2_PRO_UDISK, VEXO_AMBRIEL2_PRO, L"en", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firmware_text::BuiltInTutorialAddress(c.deviceType, c.model, c.language), c.expected)
            << "type " << c.deviceType << ", model " << c.model;
}

TYPED_TEST(FirmwareUpgrade, TheTutorialOpensTheIniAddressOrElseTheBuiltInOne) {
    std::error_code ec;
    const fs::path ini = common_test::ProgramFolder() / "Informaiton_Client_Required" / "URLs.ini";
    fs::remove(ini, ec);
    std::mutex lock;
    std::vector<std::string> opened;
    platform::test::SetShellOpener([&](const std::string& target) {
        std::lock_guard<std::mutex> guard(lock);
        opened.push_back(target);
        return true;
    });
    auto& pm = this->m_window->m_PaintManager;
    stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    const std::wstring language = DuiLib::CResourceManager::GetInstance()->GetLanguage().GetData();
    struct Case {
        const char* what;
        int deviceType;
        int model;
        std::string ini; // URLs.ini's [Devices_URLs] line, or none
        std::string expected; // empty: the toast
    };
    const std::string lang = UnicodeToAnsi(language);
    const Case cases[] = {
        {"a model with a built-in tutorial", DT_VORBO_SERIES, VEXO_TORVY2, "",
         firmware_text::BuiltInTutorialAddress(DT_VORBO_SERIES, VEXO_TORVY2, language)},
        {"the ini's address first", DT_VORBO_SERIES, VEXO_TORVY2,
         "TORVY2_FirmwareUpgradeTutorial_" + lang + "=https://tutorials.test/torvy2", "https://tutorials.test/torvy2"},
        {"an ini address that is no web address", DT_VORBO_SERIES, VEXO_TORVY2,
         "TORVY2_FirmwareUpgradeTutorial_" + lang + "=/usr/bin/xterm",
         firmware_text::BuiltInTutorialAddress(DT_VORBO_SERIES, VEXO_TORVY2, language)},
        {"a model without one", DT_VORBO_SERIES, VEXO_VANDREL, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.ini.empty()) {
            fs::create_directories(ini.parent_path());
            std::ofstream(ini, std::ios::trunc) << "[Devices_URLs]\n" << c.ini << "\n";
        } else {
            fs::remove(ini, ec);
        }
        record.nDeviceType = c.deviceType;
        record.nDeviceSubType = c.model;
        this->m_outcome = {};
        {
            std::lock_guard<std::mutex> guard(lock);
            opened.clear();
        }
        pm.SendNotify(pm.FindControl(L"btnFirmwareUpgradeTutorial"), L"click");
        if (c.expected.empty()) {
            EXPECT_EQ(this->m_outcome.toast, Text(L"no_tutorials_available_text"));
        } else {
            EXPECT_TRUE(this->Pump([&] {
                std::lock_guard<std::mutex> guard(lock);
                return !opened.empty();
            }));
            std::lock_guard<std::mutex> guard(lock);
            EXPECT_EQ(opened, std::vector<std::string>{c.expected});
            EXPECT_TRUE(this->m_outcome.toast.empty());
        }
    }
    record.nDeviceType = DT_VORBO_SERIES;
    record.nDeviceSubType = VEXO_VANDREL;
    fs::remove(ini, ec);
    platform::test::SetShellOpener(nullptr);
}

TYPED_TEST(FirmwareUpgrade, TheProgramEndsOnceAnOptionalUpdatesInstallerHasStarted) {
    std::string check, install;
    CWebServiceAccessCenter::GetUpdateInfo(check);
    CWebServiceAccessCenter::DownloadInstall(install);
    // The window's quit path closes it (and tells the launcher to end its loop).
    EXPECT_TRUE(this->Pump([&] { return !IsWindow(this->m_hWnd); })) << "the program kept running";
    this->m_window = nullptr;
}

// Every simulated model, upgraded through the page of each window: the controller's BIN file, or for
// the two wireless models the module's FOT file written by the burn tool.
template <class Window, int Model> struct ModelCase {
    using W = Window;
    static constexpr int model = Model;
};

simcontroller::ModelSpec SpecOf(int model) {
    switch (model) {
    case VEXO_AMBRIEL2_PRO: return *ModelByUsbId(0x412D, 0x2104);
    case VEXO_FENK: return *ModelByUsbId(0x057E, 0x2009);
    case VEXO_AMBRIEL2_SE: return *ModelByUsbId(0x054C, 0x05C4);
    case VEXO_FENK_HALL: return *ModelByUsbId(0x054C, 0x0DF2);
    case VEXO_TORVY2: return *ModelByUsbId(0x413D, 0x2104);
    case VEXO_TORVY2_DONGLE: {
        // The receiver answers with its own mark behind the same USB id.
        simcontroller::ModelSpec receiver = *ModelByUsbId(0x413D, 0x2104);
        receiver.name = "Torvy2 receiver";
        receiver.mark = "VQ-KQ7LD";
        return receiver;
    }
    default: return *ModelByUsbId(0x413D, 0x2114);
    }
}

// The wireless model answers its connection switch (A5 05 F8 v) by coming back on the other
// connection: after 0 with the short mode reply and its four-digit version, after 1 as it was.
void EmulateConnectionSwitch(SimController& sim) {
    sim.OnCommand(0xF8, [&sim](const Bytes& packet) {
        if (packet.size() < 4 || packet[1] != 0x05) return;
        if (packet[3] == 0) {
            Bytes params = {0x12, 0x34, 0x00};
            const std::string mark = sim.Model().mark;
            for (size_t i = 0; i < 9; ++i) params.push_back(i < mark.size() ? uint8_t(mark[i]) : 0);
            sim.Script(0xE2, simcontroller::Reaction::WithPackets({SimController::ShortPacket(0xE2, params)}),
                       SimController::kAlways);
        } else {
            sim.ClearScripts();
        }
        sim.Unplug();
        sim.Plug();
    });
}

template <class C> class EveryModel : public FirmwareUpgrade<typename C::W> {
protected:
    void SetUp() override {
        FirmwareUpgrade<typename C::W>::SetUp();
        if (C::model == VEXO_TORVY2 && this->m_sim) EmulateConnectionSwitch(*this->m_sim);
    }
    simcontroller::ModelSpec SimulatedModel() const override { return SpecOf(C::model); }
    int SimulatedModelNumber() const override { return C::model; }
};
using Models = ::testing::Types<
    ModelCase<CMainWnd, VEXO_AMBRIEL2_PRO>, ModelCase<CMainWndModern, VEXO_AMBRIEL2_PRO>,
    ModelCase<CMainWnd, VEXO_FENK>, ModelCase<CMainWndModern, VEXO_FENK>, ModelCase<CMainWnd, VEXO_AMBRIEL2_SE>,
    ModelCase<CMainWndModern, VEXO_AMBRIEL2_SE>, ModelCase<CMainWnd, VEXO_FENK_HALL>,
    ModelCase<CMainWndModern, VEXO_FENK_HALL>, ModelCase<CMainWnd, VEXO_TORVY2>, ModelCase<CMainWndModern, VEXO_TORVY2>,
    ModelCase<CMainWnd, VEXO_TORVY2_DONGLE>, ModelCase<CMainWndModern, VEXO_TORVY2_DONGLE>,
    ModelCase<CMainWnd, VEXO_VANDREL>, ModelCase<CMainWndModern, VEXO_VANDREL>>;
TYPED_TEST_SUITE(EveryModel, Models);

TYPED_TEST(EveryModel, TheModelsFirmwareIsWrittenThroughThePage) {
    const stOutcome outcome = this->Upgrade(L"9.1.0");
    EXPECT_EQ(outcome.upgradingWindows, 1);
    if (TypeParam::model == VEXO_TORVY2_DONGLE)
        EXPECT_EQ(outcome.messageBox, firmware_text::FirstLine(Text(L"Firmware_upgrade_complete_tip_text")));
    else
        EXPECT_EQ(outcome.messageBox, this->SuccessText());
    if (this->m_module) {
        EXPECT_EQ(this->m_module->ImagesWritten(), 1);
        EXPECT_EQ(Crc32(this->m_module->Image()), Crc32(FotFile())) << "the burn tool did not write the file";
    } else {
        EXPECT_EQ(Crc32(this->m_sim->UpgradeData()), Crc32(BinFile())) << "the controller did not get the file";
    }
    EXPECT_EQ(this->m_mainWatch.Count(WM_UPGRADE_SUCCESS), 1u);
}

// The wireless model's own refusals: a second NearLink device plugged, and no burn tool beside the
// program.
template <class Window> class Torvy2Refusals : public FirmwareUpgrade<Window> {
protected:
    simcontroller::ModelSpec SimulatedModel() const override { return SpecOf(VEXO_TORVY2); }
    int SimulatedModelNumber() const override { return VEXO_TORVY2; }
};
TYPED_TEST_SUITE(Torvy2Refusals, Windows);

TYPED_TEST(Torvy2Refusals, ASecondNearLinkDeviceOrAMissingBurnToolRefusesTheUpgrade) {
    EXPECT_EQ(GetNearLinkDeviceCount(), 1) << "the connected controller, read before its interface was claimed";
    struct Case {
        const char* what;
        std::function<void()> arrange, restore;
        const wchar_t* refusal;
    };
    const fs::path tool = common_test::ProgramFolder() / "BurnTool/BurnTool";
    const fs::path aside = common_test::ProgramFolder() / "BurnTool/BurnTool.aside";
    const Case cases[] = {
        {"two NearLink devices",
         [this] {
             const unsigned read = platform::test::DeviceListingArrivalsRead();
             this->m_extra = std::make_unique<SimController>(this->m_testbed, SpecOf(VEXO_TORVY2));
             ASSERT_TRUE(this->Pump([&] { return platform::test::DeviceListingArrivalsRead() > read; }))
                 << "the second controller's arrival was not read";
             EXPECT_EQ(GetNearLinkDeviceCount(), 2);
         },
         [this] { this->m_extra.reset(); },
         L"OnlyOneNearLinkDeviceConnectRequiredForCurrentDeviceFirmwareUpgrade_text"},
        {"no burn tool", [&] { fs::rename(tool, aside); }, [&] { fs::rename(aside, tool); },
         L"Upgrade_Tool_Is_Not_Exsit_Tip_text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        const stOutcome outcome = this->Upgrade(L"9.1.0");
        c.restore();
        EXPECT_EQ(outcome.messageBox, Text(c.refusal));
        EXPECT_EQ(outcome.upgradingWindows, 0);
        EXPECT_TRUE(this->UpgradeButton(L"9.1.0")->IsEnabled());
        EXPECT_EQ(this->m_module->ImagesWritten(), 0);
    }
}

} // namespace
