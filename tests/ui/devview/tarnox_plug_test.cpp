// The modern window with libTarnox's device manager and simulated controllers under umockdev: each
// controller shows its model, version and battery, the first profile report only readies the connect
// button, a key pressed while the controller is being connected changes nothing, removal clears the
// view, and every block the library attaches is released exactly once through its free export.
#include <gtest/gtest.h>

#include <skinkit/offscreen_host.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>

#include "DeviceTypes.h"
#include "ModernWindowFixture.h"
#include "ProgramFolder.h"
#include "TarnoxLibrary.h"
#include "app/DeviceBlocks.h"
#include "simcontroller/SimController.h"
#include "simcontroller/Testbed.h"

namespace {

using namespace devview_test;
using namespace std::chrono_literals;

// Long enough that only a fault makes a test wait for it.
constexpr ULONGLONG kPatienceMs = 30000;
constexpr uint8_t kProtocolQuestion = 0x0B;
constexpr uint8_t kPowerQuestion = 0x04;
constexpr uint8_t kWirelessQuestion = 0xFA;

// Blocks handed to the window and not yet released; a release of anything else is a fault.
std::mutex g_lock;
std::multiset<const void*> g_outstanding;
std::vector<UINT> g_messages;
int g_foreignReleases = 0;
int g_releasesThroughLibrary = 0;
device_test::TarnoxLibrary* g_library = nullptr;

class ObservedModernWindow : public CMainWndModern {
public:
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override {
        if (const void* block = DeviceMessageBlock(uMsg, wParam, lParam)) {
            std::lock_guard guard(g_lock);
            g_outstanding.insert(block);
        }
        if (uMsg >= WM_RESTORE_WND) {
            std::lock_guard guard(g_lock);
            g_messages.push_back(uMsg);
        }
        return CMainWndModern::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
    }
};

void ReleaseThroughLibrary(void* block) {
    {
        std::lock_guard guard(g_lock);
        auto it = g_outstanding.find(block);
        if (it == g_outstanding.end()) {
            ++g_foreignReleases;
            return; // never hand the library a block twice
        }
        g_outstanding.erase(it);
        ++g_releasesThroughLibrary;
    }
    g_library->Free(block);
}

class TarnoxModernWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(simcontroller::Testbed::PreloadActive())
            << "run with LD_PRELOAD=libumockdev-preload.so.0";
        ASSERT_TRUE(m_library.Bound()) << GetLastError();
        g_library = &m_library;
        g_outstanding.clear();
        g_messages.clear();
        g_foreignReleases = g_releasesThroughLibrary = 0;
        TakeSkinLookupMisses();
        ResetDeviceRecord();
        device_replies::SetBlockRelease(&ReleaseThroughLibrary);
        mainwnd_test::UseArchive("skin_Modern.dll");
        m_window = new ObservedModernWindow();
        m_hWnd = mainwnd_test::CreateShown(*m_window, m_host);
        ASSERT_NE(m_hWnd, nullptr);
        m_manager = m_library.Create(m_hWnd);
        ASSERT_NE(m_manager, nullptr);
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = m_manager;
    }
    void TearDown() override {
        // The window goes first: an arrival it handled would leave the manager in the record.
        mainwnd_test::DestroyAndDrain(m_hWnd);
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = nullptr;
        if (m_manager) m_library.Destroy(m_manager);
        device_replies::SetBlockRelease(nullptr);
        ResetDeviceRecord();
        g_library = nullptr;
        EXPECT_EQ(TakeSkinLookupMisses(), std::vector<std::wstring>{});
    }

    template <class Predicate> bool PumpUntil(Predicate done, ULONGLONG ms = kPatienceMs) {
        const ULONGLONG end = GetTickCount64() + ms;
        MSG msg;
        while (!done()) {
            if (GetTickCount64() > end) return false;
            MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            while (!done() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        return true;
    }
    size_t Seen(UINT message) {
        std::lock_guard guard(g_lock);
        return size_t(std::count(g_messages.begin(), g_messages.end(), message));
    }
    DuiLib::CControlUI* Control(const wchar_t* name) { return m_window->m_PaintManager.FindControl(name); }
    std::wstring Text(const wchar_t* name) {
        DuiLib::CControlUI* control = Control(name);
        return control ? control->GetText().GetData() : L"<missing>";
    }
    bool Visible(const wchar_t* name) {
        DuiLib::CControlUI* control = Control(name);
        return control && control->IsVisible();
    }
    bool Enabled(const wchar_t* name) {
        DuiLib::CControlUI* control = Control(name);
        return control && control->IsEnabled();
    }
    // Written when KORVANE_DEVVIEW_PNG names a folder, for people to look at.
    void Snapshot(const std::string& stem) {
        const char* folder = std::getenv("KORVANE_DEVVIEW_PNG");
        if (!folder) return;
        m_host.PumpUntilIdle();
        EXPECT_TRUE(m_host.WritePng(m_hWnd, (std::filesystem::path(folder) / (stem + ".png")).c_str()));
    }

    device_test::TarnoxLibrary m_library;
    DuiLib::COffscreenHost m_host;
    ObservedModernWindow* m_window = nullptr;
    HWND m_hWnd = nullptr;
    simcontroller::Testbed m_testbed;
    IDevice* m_manager = nullptr;
};

TEST_F(TarnoxModernWindow, EachSimulatedControllerShowsItsModelVersionAndBatteryAndLeavesNoBlock) {
    bool wireless = false;
    for (const simcontroller::ModelSpec& spec : simcontroller::KnownModels()) {
        SCOPED_TRACE(spec.name);
        wireless = !wireless;
        const size_t plugsBefore = Seen(WM_PLUGDEVICE);
        const size_t reportsBefore = Seen(WM_DeviceLastConfigReport);
        const size_t wirelessBefore = Seen(WM_GetWirelessFlagResponse);
        const size_t modeBefore = Seen(WM_GetDeviceModeInfoResponse);
        {
            simcontroller::SimController controller(m_testbed, spec);
            // The window reads the battery level from the power reply's first byte.
            controller.SetSetting(kPowerQuestion, {57, 0x00});
            controller.SetSetting(kWirelessQuestion, {uint8_t(wireless ? 0 : 1)});
            // A key pressed while the window is still asking the controller its questions: each
            // protocol question is followed by an input report.
            controller.OnCommand(kProtocolQuestion, [&controller](const simcontroller::Bytes&) {
                simcontroller::SimController::InputState keys;
                keys.keys = 0x100;
                controller.SendInputReport(keys);
            });
            ASSERT_TRUE(PumpUntil([&] { return Seen(WM_PLUGDEVICE) > plugsBefore; })) << "no arrival";
            const stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
            EXPECT_EQ(record.nDeviceType, DT_VORBO_SERIES);
            // The answers to the connection's queued questions.
            EXPECT_TRUE(PumpUntil([&] {
                return record.nProtocolCode == spec.kvzrVersion && record.nBaseProfileSize == spec.profileSize;
            })) << "code " << record.nProtocolCode << ", size " << record.nBaseProfileSize;
            const std::wstring version = m_manager->GetDeviceVersion();
            EXPECT_FALSE(version.empty());
            EXPECT_EQ(Text(L"labelCurrentDeviceVersion"), L"v" + version);
            CGlobal& global = *CGlobal::GetInstance();
            EXPECT_EQ(Text(L"labelCurrentDeviceName"), global.GetDeviceName());
            EXPECT_EQ(Control(L"labelCurrentDeviceImage")->GetBkImage(),
                      DuiLib::CDuiString(L"file='") + global.GetDeviceImgDir() + L"\\device_enable.png'");

            // The first report readies the button and goes no further; later ones reach the window.
            ASSERT_TRUE(PumpUntil([&] { return Enabled(L"btn_connect_device"); }))
                << "the button stays disabled";
            EXPECT_EQ(Text(L"btn_connect_device"), L"connect_device_text");
            if (record.nDeviceSubType != VEXO_TORVY2) {
                EXPECT_EQ(Seen(WM_DeviceLastConfigReport), reportsBefore + 1);
            }
            ASSERT_TRUE(PumpUntil([&] {
                return !Text(L"labelPowerPercent").empty() && !global.GetDeviceUUID().empty();
            })) << "no battery level or UUID";
            ASSERT_TRUE(PumpUntil([&] {
                return Seen(WM_GetWirelessFlagResponse) > wirelessBefore &&
                       Seen(WM_GetDeviceModeInfoResponse) > modeBefore;
            }));
            EXPECT_EQ(global.GetDeviceUUID().size(), 16u);
            EXPECT_EQ(Text(L"labelPowerPercent"), L"57%");
            EXPECT_EQ(global.GetWirelessFlag(), wireless);
            EXPECT_EQ(Visible(L"progressPower"), wireless);
            EXPECT_EQ(Visible(L"labelPowerCharging"), !wireless);
            Snapshot("modern_" + spec.name);

            controller.Unplug();
            ASSERT_TRUE(PumpUntil([&] { return Text(L"labelCurrentDeviceName").empty(); }))
                << "the view stays";
        }
        EXPECT_FALSE(Enabled(L"btn_connect_device"));
        EXPECT_EQ(Text(L"btn_connect_device"), L"Device_is_not_connected_text");
        EXPECT_EQ(Control(L"labelCurrentDeviceImage")->GetBkImage(), L"UI/start_controller.png")
            << "the start view waits with the skin's picture";
        // Whatever was still on its way is handled before the count.
        EXPECT_TRUE(PumpUntil([] {
            std::lock_guard guard(g_lock);
            return g_outstanding.empty();
        })) << "a block was never released";
        EXPECT_EQ(g_foreignReleases, 0) << "a block was released twice";
        ResetDeviceRecord();
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = m_manager;
    }
    EXPECT_GT(g_releasesThroughLibrary, 0);
    EXPECT_GT(Seen(WM_GamepadKeyReport), 0u) << "the key press never arrived";
}

// The window asks the controller at its arrival without waiting: while the controller takes its time
// to name its protocol, the window goes on with the other answers, and the connection finishes when
// the protocol's answer comes.
TEST_F(TarnoxModernWindow, TheWindowGoesOnWhileTheControllerIsSlowToNameItsProtocol) {
    const simcontroller::ModelSpec spec = simcontroller::ModelByUsbId(0x413D, 0x2114).value();
    simcontroller::SimController controller(m_testbed, spec);
    controller.SetSetting(kPowerQuestion, {57, 0x00});
    controller.Script(kProtocolQuestion, simcontroller::Reaction::Answer(4s));
    const stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    ASSERT_TRUE(PumpUntil([&] { return Text(L"labelPowerPercent") == L"57%"; })) << "no battery level";
    bool answered = false;
    for (const simcontroller::TrafficEntry& entry : controller.Traffic())
        answered = answered || (entry.direction == simcontroller::TrafficEntry::Direction::ToHost &&
                                entry.report[2] == kProtocolQuestion);
    EXPECT_FALSE(answered) << "the battery level was shown only after the protocol's answer";
    EXPECT_EQ(record.nProtocolCode, 0);
    EXPECT_FALSE(Enabled(L"btn_connect_device"));

    ASSERT_TRUE(PumpUntil([&] { return Enabled(L"btn_connect_device"); })) << "the connection never finished";
    EXPECT_EQ(record.nProtocolCode, spec.kvzrVersion);
    EXPECT_EQ(record.nBaseProfileSize, spec.profileSize);
    controller.Unplug();
    ASSERT_TRUE(PumpUntil([&] { return Text(L"labelCurrentDeviceName").empty(); }));
}

} // namespace
