// A firmware upgrade as the user runs it, in both main windows: the page lists what the stand-in web
// service offers for the simulated controller, the user picks a version, the network library downloads
// its files, libTarnox writes them to the controller step by step, the upgrading window follows the
// progress, and the result is shown when it is over. Checked on what the controller received.
#include <gtest/gtest.h>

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
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "ProgramFolder.h"
#include "TarnoxLibrary.h"
#include "WindowMessages.h"
#include "app/DeviceBlocks.h"
#include "app/LanguageSetup.h"
#include "app/MainWnd.h"
#include "app/MainWndModern.h"
#include "controls/MsgBox.h"
#include "controls/UpgradingWnd.h"
#include "core/Global.h"
#include "main_window.h"
#include "pages/FirmwarePages.h"
#include "service_fixture.h"
#include "simcontroller/ModeSwitch.h"
#include "simcontroller/SimController.h"
#include "test_window.h"
#include "upgrade_fixture.h"
#include "vendorupgrade/UfwImage.h"
#include "web/WebService.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using simcontroller::ModelByUsbId;
using simcontroller::ModeSwitch;
using simcontroller::SimController;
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
    std::wstring resultContent; // the content of the result window, if one opened
    std::wstring resultTitle;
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
        std::ofstream(DataDir() / "firmware.json", std::ios::trunc) << catalogue.dump();
    }

    void SetUp() override {
        NetServiceTest::SetUp();
        ASSERT_TRUE(Testbed::PreloadActive()) << "run with LD_PRELOAD=libumockdev-preload.so.0";
        ASSERT_TRUE(m_library.Bound());
        for (auto [target, name] : {std::pair{FENDURO_LIBRARY, "libFenduro.so"},
                                    std::pair{BTUPGRADE_HX_LIBRARY, "libBTUpgrade_HX.so"},
                                    std::pair{BTUPGRADE_LIBRARY, "libBTUpgrade.so"}}) {
            const fs::path link = common_test::ProgramFolder() / name;
            std::error_code ec;
            fs::remove(link, ec);
            fs::create_symlink(target, link);
        }
        GetLogicalDrives();
        web_service::SetHosts(
            {m_server->service_url(), m_server->file_host_url(), m_server->web_host_url() + "/ipinfo"});
        g_library = &m_library;
        m_previousReleaser = SetDeviceBlockReleaser(FreeThroughLibrary);

        m_sim = std::make_unique<SimController>(m_testbed, *ModelByUsbId(0x413D, 0x2114));
        m_sim->SetSetting(0xFA, {1}); // on its cable
        ModeSwitch::Options options;
        options.disk.productCode = "WQZ8";
        options.returnAfterFotBytes = FotFile().size();
        options.returnAfterUfwImages = 1;
        m_switch = std::make_unique<ModeSwitch>(m_testbed, *m_sim, options);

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
            return m_manager->GetDevType() == DT_VORBO_SERIES && Page() && UpgradeButton(L"9.1.0");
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
        m_sim.reset();
        SetDeviceBlockReleaser(m_previousReleaser);
        g_library = nullptr;
        std::error_code ec;
        fs::remove_all(fs::path(GetTempDir()) / "Quelvar", ec);
        NetServiceTest::TearDown();
    }

    bool Pump(const std::function<bool()>& done) { return testwin::PumpUntil(done, kPatienceMs); }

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
        } else if (dynamic_cast<CUpgradeResultWnd*>(wnd)) {
            m_outcome.resultTitle = text(L"title");
            m_outcome.resultContent = text(L"content");
            click(L"btnConfirm");
        } else {
            m_outcome.messageBox = text(L"labelMessage");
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
    EXPECT_EQ(pm.FindSubControlByName(first, L"device_firmware_version")->GetText(), L"Solvex_V9.3.0");
    EXPECT_FALSE(pm.FindSubControlByName(first, L"btnGotoCalibration")->IsVisible())
        << "the model has no calibration";
    auto* notes = dynamic_cast<DuiLib::CContainerUI*>(pm.FindSubControlByName(first, L"detail_info_list"));
    ASSERT_NE(notes, nullptr);
    std::vector<std::wstring> lines;
    for (int i = 0; i < notes->GetCount(); ++i)
        lines.push_back(notes->GetItemAt(i)->GetText().GetData());
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"Fixes", L"", L"More fixes"}));
    // The page in view, as its option shows it.
    auto select = [&](const wchar_t* tab, int index) {
        if (auto* layout = dynamic_cast<DuiLib::CTabLayoutUI*>(pm.FindControl(tab)))
            layout->SelectItem(index);
    };
    auto showPage = [&] {
        if constexpr (std::is_base_of_v<CMainWndModern, TypeParam>) {
            select(L"tabLayoutMain", 1);
            select(L"tabLayoutMainFunctions", 4);
        } else {
            select(L"tabLayoutMain", 6);
        }
        this->m_host.PumpUntilIdle();
    };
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

} // namespace
