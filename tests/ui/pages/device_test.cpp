// The pages against the real device library: libTarnox loaded by its path finds the simulated
// controller, the main window on the offscreen host receives its messages, and the window gives every
// block back to the library once. The settings, calibrations and key tests are driven as a user would.
#include <gtest/gtest.h>

#include <skinkit/label.h>
#include <skinkit/layouts.h>
#include <skinkit/message_filter.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/option.h>
#include <skinkit/progress.h>
#include <skinkit/resources.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TarnoxLibrary.h"
#include "WindowMessages.h"
#include "app/DeviceBlocks.h"
#include "app/MainWnd.h"
#include "app/MainWndModern.h"
#include "controls/JoyKeyUI.h"
#include "core/Global.h"
#include "main_window.h"
#include "pages/DevicePages.h"
#include "pages/KeyTestPages.h"
#include "simcontroller/SimController.h"
#include "test_window.h"

namespace {

using simcontroller::Bytes;
using simcontroller::ModelByUsbId;
using simcontroller::Reaction;
using simcontroller::SimController;
using simcontroller::Testbed;

// Long enough that only a fault makes a test wait for it.
constexpr int kPatienceMs = 20000;

// The library's free export, counting each block it is handed by the command byte of the reply.
device_test::TarnoxLibrary* g_library = nullptr;
std::map<uint8_t, int> g_freed;
void CountingFree(void* block) {
    const auto* bytes = static_cast<const uint8_t*>(block);
    // The key record of WM_TRANS_GAMEPAD_KEY has no command byte; it is counted under 0. The profile
    // report (A4 D6 ...) that follows the classic configuration list's load is counted under 0xD6.
    const bool profileReport = bytes[0] == 0xA4 && bytes[1] == 0xD6;
    ++g_freed[bytes[0] == 0xA5 ? bytes[2] : profileReport ? 0xD6 : 0];
    g_library->Free(block);
}

template <class Window> struct Archive;
template <> struct Archive<CMainWnd> { static constexpr const char* name = "skin.dll"; };
template <> struct Archive<CMainWndModern> { static constexpr const char* name = "skin_Modern.dll"; };

// Notes the controller's arrival and counts each message as the window receives it (after the window
// handled it: the block is gone by then, only the message is counted).
class ArrivalWatch : public DuiLib::IMessageFilterUI {
public:
    LRESULT MessageHandler(UINT uMsg, WPARAM, LPARAM, bool&) override {
        if (uMsg == WM_PLUGDEVICE) ++arrivals;
        ++received[uMsg];
        return 0;
    }
    int arrivals = 0;
    std::map<UINT, int> received;
};

// The reply message of each settings read.
const std::map<uint8_t, UINT> kSettingReplies = {
    {0xE1, WM_GetDeviceModeInfoResponse},
    {0xF6, WM_RateOfReturnResponse},
    {0xF7, WM_GetStepAccuracyResponse},
    {0xF8, WM_Get_SmartStartStop_SmartTriggerLock_InfoResponse},
};

template <class Window> class PagesOverTarnox : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Testbed::PreloadActive()) << "run with LD_PRELOAD=libumockdev-preload.so.0";
        ASSERT_TRUE(m_library.Bound());
        g_library = &m_library;
        g_freed.clear();
        m_previous = SetDeviceBlockReleaser(CountingFree);
        auto model = ModelByUsbId(0x413D, 0x2114);
        ASSERT_TRUE(model.has_value());
        m_sim = std::make_unique<SimController>(m_testbed, *model);

        mainwnd_test::UseArchive(Archive<Window>::name);
        m_window = new Window();
        m_hWnd = mainwnd_test::CreateShown(*m_window, m_host);
        ASSERT_NE(m_hWnd, nullptr);
        m_window->m_PaintManager.AddMessageFilter(&m_arrival);
        m_manager = m_library.Create(m_hWnd);
        ASSERT_NE(m_manager, nullptr);
        // The pages have seen the arrival before the test begins.
        ASSERT_TRUE(Pump([&] {
            return m_arrival.arrivals > 0 && m_manager->GetDevType() == DT_VORBO_SERIES;
        })) << "the manager did not find the simulated controller";
        stGlobalParam& param = *CGlobal::GetInstance()->GetGlobalParam();
        param.pDevice = m_manager;
        param.nDeviceType = m_manager->GetDevType();
        param.nDeviceSubType = m_manager->GetVexoDevType();
        param.nProtocolCode = 0x37;
        // The window's connection asks for the working mode last; its replies arriving later would be
        // taken for the test's own.
        ASSERT_TRUE(PumpUntilFreed(0xE1, 1)) << "the connection did not finish";
        testwin::Drain();
        m_sim->ClearRecords();
        // Both counts change only on this thread, so what arrives from now on is in both.
        g_freed.clear();
        m_arrival.received.clear();
    }
    void TearDown() override {
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = nullptr;
        if (m_hWnd && IsWindow(m_hWnd)) m_window->m_PaintManager.RemoveMessageFilter(&m_arrival);
        // The library's threads end first; the window then takes the replies still queued for it.
        if (m_manager) m_library.Destroy(m_manager);
        testwin::Drain();
        mainwnd_test::DestroyAndDrain(m_hWnd);
        m_sim.reset();
        SetDeviceBlockReleaser(m_previous);
        g_library = nullptr;
    }

    bool Pump(const std::function<bool()>& done) { return testwin::PumpUntil(done, kPatienceMs); }
    DuiLib::CControlUI* Control(const wchar_t* name) {
        DuiLib::CControlUI* control = m_window->m_PaintManager.FindControl(name);
        EXPECT_NE(control, nullptr) << platform::win32::WideToUtf8(name);
        return control;
    }
    DuiLib::COptionUI* Option(const wchar_t* name) { return dynamic_cast<DuiLib::COptionUI*>(Control(name)); }
    std::wstring TextOf(const wchar_t* name) {
        DuiLib::CControlUI* control = Control(name);
        return control ? control->GetText().GetData() : L"";
    }
    // The text as it is painted: a language id resolved in the current language.
    std::wstring ShownText(const wchar_t* name) {
        DuiLib::CControlUI* control = Control(name);
        if (!control) return L"";
        if (!control->IsResourceText()) return control->GetText().GetData();
        return DuiLib::CResourceManager::GetInstance()->GetText(control->GetText().GetData()).GetData();
    }
    void Click(const wchar_t* name) {
        if (DuiLib::CControlUI* control = Control(name))
            m_window->m_PaintManager.SendNotify(control, L"click");
    }
    // The commands with this command byte the controller received, in order.
    std::vector<Bytes> Commands(uint8_t command) const {
        std::vector<Bytes> out;
        for (const Bytes& c : m_sim->ReceivedCommands())
            if (c.size() > 2 && c[2] == command) out.push_back(c);
        return out;
    }
    bool PumpUntilCommands(uint8_t command, size_t count) {
        return Pump([&] { return Commands(command).size() >= count; });
    }
    bool PumpUntilFreed(uint8_t command, int count) {
        return Pump([&] { return g_freed[command] >= count; });
    }
    // Opens the area that holds the settings: the modern settings page, the classic diagnostics tab.
    void OpenSettings() {
        if constexpr (std::is_same_v<Window, CMainWndModern>) {
            dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMain"))->SelectItem(1);
            Option(L"optionMainFunctionSetting")->Selected(true);
        } else {
            dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMain"))->SelectItem(9);
            Click(L"btnDebugRocker");
            CPageBase* page = dynamic_cast<CPageBase*>(m_window->GetVirtualWnd(L"DebugSettingVirtualWnd"));
            ASSERT_NE(page, nullptr);
            // The window asks the page when a controller connects.
            BOOL handled = FALSE;
            page->HandleCustomMessage(WM_PLUGDEVICE, 0, 0, handled);
        }
        m_host.PumpUntilIdle();
    }
    void OpenCalibration(const wchar_t* part) {
        const std::wstring kind = part;
        if constexpr (std::is_same_v<Window, CMainWndModern>) {
            dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMain"))->SelectItem(1);
            Option(L"optionMainFunctionSetting")->Selected(true);
            Option((L"option" + kind + L"Calibration").c_str())->Selected(true);
        } else {
            dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMain"))->SelectItem(8);
            Click((L"btnCalibration" + kind).c_str());
        }
        m_host.PumpUntilIdle();
    }

    Testbed m_testbed;
    std::unique_ptr<SimController> m_sim;
    device_test::TarnoxLibrary m_library;
    DuiLib::COffscreenHost m_host;
    Window* m_window = nullptr;
    HWND m_hWnd = nullptr;
    IDevice* m_manager = nullptr;
    DeviceBlockReleaser m_previous = nullptr;
    ArrivalWatch m_arrival;
};

using Windows = ::testing::Types<CMainWnd, CMainWndModern>;
TYPED_TEST_SUITE(PagesOverTarnox, Windows);

TYPED_TEST(PagesOverTarnox, TheSettingsShowWhatTheControllerHoldsAndEachBlockIsFreedOnce) {
    this->m_sim->SetSetting(0xE1, {2, 7, 0, 0, 0, 0});
    this->m_sim->SetSetting(0xF6, {4, 0});
    this->m_sim->SetSetting(0xF7, {0, 0x2C, 0x01}); // 300, flag set (kept inverted)
    this->m_sim->SetSetting(0xF8, {1, 0, 1});
    this->OpenSettings();

    for (uint8_t command : {0xE1, 0xF6, 0xF7, 0xF8}) {
        ASSERT_TRUE(this->PumpUntilFreed(command, 1)) << "no reply to 0x" << std::hex << int(command);
        EXPECT_EQ(this->Commands(command).front(), SimController::ShortPacket(command, {})) << "a plain read";
    }
    EXPECT_TRUE(this->Option(L"optionDeviceMode_2")->IsSelected());
    EXPECT_FALSE(this->Option(L"optionDeviceMode_0")->IsSelected());
    EXPECT_TRUE(this->Option(L"optionReturnRate_4")->IsSelected());
    EXPECT_FALSE(this->Option(L"optionReturnRate_1")->IsSelected());
    EXPECT_EQ(this->TextOf(L"labelStepAccuracyValue"), L"300");
    EXPECT_TRUE(this->Option(L"checkSmartStartStop")->IsSelected());
    EXPECT_FALSE(this->Option(L"checkSmartTriggerLock")->IsSelected());
    // Showing a reply writes nothing back, and every reply is freed once.
    for (uint8_t command : {0xE1, 0xF6, 0xF7, 0xF8}) {
        SCOPED_TRACE(command);
        const std::vector<Bytes> sent = this->Commands(command);
        for (const Bytes& c : sent)
            EXPECT_EQ(c, SimController::ShortPacket(command, {}));
        ASSERT_TRUE(this->PumpUntilFreed(command, int(sent.size())));
        testwin::Drain();
        // Compared with the replies the window received: a late second arrival may have asked again
        // before the records were cleared.
        EXPECT_EQ(g_freed[command], this->m_arrival.received[kSettingReplies.at(command)]);
        EXPECT_GE(g_freed[command], int(sent.size()));
    }
}

struct SettingWrite {
    const char* what;
    std::function<void(DuiLib::WindowImplBase&)> act; // what the user does
    uint8_t command;
    Bytes params; // what the controller receives
    Bytes kept;   // what it holds afterwards
};

TYPED_TEST(PagesOverTarnox, EachSettingTheUserChangesIsWrittenToTheController) {
    this->m_sim->SetSetting(0xE1, {0, 5, 0, 0, 0, 0});
    this->m_sim->SetSetting(0xF6, {1, 0});
    this->m_sim->SetSetting(0xF7, {1, 100, 0}); // 100, flag clear
    this->m_sim->SetSetting(0xF8, {0, 0, 1});
    this->OpenSettings();
    ASSERT_TRUE(this->PumpUntilFreed(0xF8, 1));
    ASSERT_TRUE(this->PumpUntilFreed(0xF7, 1));
    auto select = [](const wchar_t* name) {
        return [name](DuiLib::WindowImplBase& w) {
            dynamic_cast<DuiLib::COptionUI*>(w.m_PaintManager.FindControl(name))->Selected(true);
        };
    };
    auto click = [](const wchar_t* name) {
        return [name](DuiLib::WindowImplBase& w) {
            w.m_PaintManager.SendNotify(w.m_PaintManager.FindControl(name), L"click");
        };
    };
    const std::vector<SettingWrite> cases = {
        {"mode 1 keeps the sub-mode", select(L"optionDeviceMode_1"), 0xE1, {1, 5}, {1, 5, 0, 0, 0, 0}},
        {"rate 8", select(L"optionReturnRate_8"), 0xF6, {8}, {8, 0}},
        {"step accuracy up by one step", click(L"btnStepAccuracyUp"), 0xF7, {1, 110, 0}, {1, 110, 0}},
        {"smart start-stop on keeps the third flag",
         select(L"checkSmartStartStop"),
         0xF8,
         {1, 0, 1},
         {1, 0, 1}},
    };
    for (const SettingWrite& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = this->Commands(c.command).size();
        const Bytes written = SimController::ShortPacket(c.command, c.params);
        c.act(*this->m_window);
        // A read still on its way may reach the controller first: the write itself is waited for.
        ASSERT_TRUE(this->Pump([&] {
            const std::vector<Bytes> sent = this->Commands(c.command);
            return std::find(sent.begin() + std::ptrdiff_t(before), sent.end(), written) != sent.end();
        })) << "not written";
        const std::vector<Bytes> sent = this->Commands(c.command);
        for (auto it = sent.begin() + std::ptrdiff_t(before); it != sent.end(); ++it)
            EXPECT_TRUE(*it == written || *it == SimController::ShortPacket(c.command, {})) << "another write";
        EXPECT_EQ(this->m_sim->Setting(c.command), c.kept);
    }
    // The controller's answers show what it kept.
    ASSERT_TRUE(this->PumpUntilFreed(0xF7, 2));
    EXPECT_EQ(this->TextOf(L"labelStepAccuracyValue"), L"110");
}

// Notes each text the step accuracy shows, as the window's messages go by.
class LabelHistory : public DuiLib::IMessageFilterUI {
public:
    LabelHistory(DuiLib::CPaintManagerUI& pm, const wchar_t* name) : m_pm(pm), m_name(name) {}
    LRESULT MessageHandler(UINT, WPARAM, LPARAM, bool&) override {
        Note();
        return 0;
    }
    void Note() {
        DuiLib::CControlUI* label = m_pm.FindControl(m_name);
        const std::wstring text = label ? label->GetText().GetData() : L"";
        if (shown.empty() || shown.back() != text) shown.push_back(text);
    }
    std::vector<std::wstring> shown;

private:
    DuiLib::CPaintManagerUI& m_pm;
    const wchar_t* m_name;
};

// The controller answers a read sent before the user's change only after it took the change: that
// answer is older than the change and is not shown over it.
TYPED_TEST(PagesOverTarnox, AReplyToAReadSentBeforeAChangeDoesNotUndoIt) {
    this->m_sim->SetSetting(0xF7, {1, 100, 0});
    this->OpenSettings();
    ASSERT_TRUE(this->PumpUntilFreed(0xF8, 1));
    ASSERT_TRUE(this->PumpUntilFreed(0xF7, 1));
    ASSERT_TRUE(this->Pump([&] { return g_freed[0xF7] >= int(this->Commands(0xF7).size()); }))
        << "every read answered";
    ASSERT_EQ(this->TextOf(L"labelStepAccuracyValue"), L"100");
    // A second read whose answer the controller holds back until the write has come.
    const size_t reads = this->Commands(0xF7).size();
    this->m_sim->Script(0xF7, Reaction::Silence());
    if constexpr (std::is_same_v<TypeParam, CMainWndModern>) {
        // The page reads its values each time it comes into view.
        this->Option(L"optionMainFunctionConfig")->Selected(true);
        this->m_host.PumpUntilIdle();
    }
    this->OpenSettings();
    ASSERT_TRUE(this->PumpUntilCommands(0xF7, reads + 1));
    const int freed = g_freed[0xF7];
    this->m_sim->Script(0xF7, Reaction::WithPackets({SimController::ShortPacket(0xF7, {1, 100, 0}),
                                                     SimController::ShortPacket(0xF7, {1, 110, 0})}));
    LabelHistory history(this->m_window->m_PaintManager, L"labelStepAccuracyValue");
    this->m_window->m_PaintManager.AddMessageFilter(&history);
    history.Note();
    this->Click(L"btnStepAccuracyUp");
    history.Note();
    const Bytes written = SimController::ShortPacket(0xF7, {1, 110, 0});
    ASSERT_TRUE(this->Pump([&] {
        const std::vector<Bytes> sent = this->Commands(0xF7);
        return g_freed[0xF7] >= freed + 2 && std::find(sent.begin(), sent.end(), written) != sent.end();
    })) << "the write or the controller's two answers did not come";
    history.Note();
    this->m_window->m_PaintManager.RemoveMessageFilter(&history);
    EXPECT_EQ(history.shown, (std::vector<std::wstring>{L"100", L"110"}));
}

// A step from a value nobody read would overwrite what the controller holds: the page reads instead.
TYPED_TEST(PagesOverTarnox, NothingIsWrittenBeforeTheControllersValueCame) {
    this->m_sim->SetSetting(0xF7, {1, 100, 0});
    this->m_sim->Script(0xF7, Reaction::Silence(), SimController::kAlways);
    this->OpenSettings();
    ASSERT_TRUE(this->PumpUntilCommands(0xF7, 1));
    this->Click(L"btnStepAccuracyUp");
    ASSERT_TRUE(this->PumpUntilCommands(0xF7, 2)) << "the value is asked for again";
    for (const Bytes& command : this->Commands(0xF7))
        EXPECT_EQ(command, SimController::ShortPacket(0xF7, {})) << "a read, no write";
    EXPECT_NE(this->TextOf(L"labelStepAccuracyValue"), L"10");

    this->m_sim->ClearScripts();
    this->Click(L"btnStepAccuracyUp");
    ASSERT_TRUE(this->Pump([&] { return this->TextOf(L"labelStepAccuracyValue") == L"100"; }));
    this->Click(L"btnStepAccuracyUp");
    ASSERT_TRUE(this->Pump([&] { return this->m_sim->Setting(0xF7) == Bytes{1, 110, 0}; }))
        << "one step up from what the controller holds";
}

TYPED_TEST(PagesOverTarnox, StepAccuracyStaysInItsRangeAndWritesNothingAtTheEnd) {
    this->m_sim->SetSetting(0xF7, {1, 0, 0}); // 0
    this->OpenSettings();
    ASSERT_TRUE(this->PumpUntilFreed(0xF7, 1));
    this->m_sim->ClearRecords();
    this->Click(L"btnStepAccuracyDown");
    this->m_host.PumpUntilIdle();
    // A read the opening queued may still arrive; no write may.
    for (const Bytes& c : this->Commands(0xF7))
        EXPECT_EQ(c, SimController::ShortPacket(0xF7, {})) << "nothing below 0";
    EXPECT_EQ(this->TextOf(L"labelStepAccuracyValue"), L"0");
}

struct CalibrationCase {
    const wchar_t* part;
    uint8_t kind;
};

TYPED_TEST(PagesOverTarnox, CalibrationStartsReportsProgressAndFinishesForBothKinds) {
    for (const CalibrationCase& c : {CalibrationCase{L"Rocker", 0}, CalibrationCase{L"Gyroscope", 1}}) {
        SCOPED_TRACE(platform::win32::WideToUtf8(c.part));
        g_freed.clear();
        this->m_sim->ClearRecords();
        this->OpenCalibration(c.part);
        const std::wstring part = c.part;
        const std::wstring status = L"label" + part + L"CalibrationStatus";
        auto* bar =
            dynamic_cast<DuiLib::CProgressUI*>(this->Control((L"progress" + part + L"Calibration").c_str()));
        ASSERT_NE(bar, nullptr);
        // The controller answers the start, then reports progress of its own; a reply of the other kind
        // in between belongs to the other page.
        const uint8_t other = uint8_t(1 - c.kind);
        this->m_sim->Script(0x1B, Reaction::WithPackets({SimController::ShortPacket(0x1B, {c.kind, 1, 0}),
                                                         SimController::ShortPacket(0x1B, {other, 1, 90}),
                                                         SimController::ShortPacket(0x1B, {c.kind, 1, 40})}));
        this->Click((L"btnStart" + part + L"Calibration").c_str());
        ASSERT_TRUE(this->PumpUntilCommands(0x1B, 1));
        EXPECT_EQ(this->Commands(0x1B).front(), SimController::ShortPacket(0x1B, {c.kind, 1}));
        ASSERT_TRUE(this->PumpUntilFreed(0x1B, 3));
        EXPECT_EQ(bar->GetValue(), 40);
        EXPECT_NE(this->TextOf(status.c_str()).find(L"40%"), std::wstring::npos);
        EXPECT_FALSE(this->Control((L"btnStart" + part + L"Calibration").c_str())->IsEnabled()) << "running";

        this->m_sim->SendPacket(SimController::ShortPacket(0x1B, {c.kind, 1, 100}));
        ASSERT_TRUE(this->PumpUntilFreed(0x1B, 4));
        EXPECT_EQ(bar->GetValue(), 100);
        EXPECT_EQ(this->ShownText(status.c_str()), L"Calibration finished");
        EXPECT_TRUE(this->Control((L"btnStart" + part + L"Calibration").c_str())->IsEnabled());
        EXPECT_EQ(g_freed[0x1B], 4) << "each reply freed once, by the window";
    }
}

TYPED_TEST(PagesOverTarnox, StoppingACalibrationTellsTheControllerAndShowsTheStop) {
    this->OpenCalibration(L"Rocker");
    this->m_sim->Script(0x1B, Reaction::WithPackets({SimController::ShortPacket(0x1B, {0, 1, 10})}));
    this->Click(L"btnStartRockerCalibration");
    ASSERT_TRUE(this->PumpUntilFreed(0x1B, 1));
    this->Click(L"btnStopRockerCalibration");
    ASSERT_TRUE(this->PumpUntilCommands(0x1B, 2));
    EXPECT_EQ(this->Commands(0x1B).back(), SimController::ShortPacket(0x1B, {0, 0}));
    ASSERT_TRUE(this->PumpUntilFreed(0x1B, 2));
    EXPECT_EQ(this->ShownText(L"labelRockerCalibrationStatus"), L"Calibration stopped");
}

TYPED_TEST(PagesOverTarnox, TheLightAndStatusPagesShowTheConnectedController) {
    // The name is shown by its language id.
    const std::wstring name = CGlobal::GetInstance()->GetDeviceName();
    ASSERT_NE(DuiLib::CResourceManager::GetInstance()->GetText(name.c_str()).GetData(), name) << "a known id";
    if constexpr (std::is_same_v<TypeParam, CMainWndModern>) {
        dynamic_cast<DuiLib::CTabLayoutUI*>(this->Control(L"tabLayoutMain"))->SelectItem(1);
        this->Option(L"optionMainFunctionLight")->Selected(true);
        this->m_host.PumpUntilIdle();
        EXPECT_EQ(this->TextOf(L"labelLightDeviceName"), name);
        EXPECT_EQ(this->TextOf(L"labelLightDeviceVersion"), L"v" + std::wstring(this->m_manager->GetDeviceVersion()));
    } else {
        auto* status =
            dynamic_cast<CDeviceStatusVirtualWnd*>(this->m_window->GetVirtualWnd(L"DeviceStatusVirtualWnd"));
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(this->TextOf(L"labelStatusDeviceName"), L"no_device_text")
            << "opened before the controller";
        // Showing the page brings it up to date.
        dynamic_cast<DuiLib::CTabLayoutUI*>(this->Control(L"tabLayoutMain"))->SelectItem(1);
        this->m_host.PumpUntilIdle();
        EXPECT_EQ(this->TextOf(L"labelStatusDeviceName"), name);
        EXPECT_EQ(this->TextOf(L"labelStatusDeviceVersion"), L"v" + std::wstring(this->m_manager->GetDeviceVersion()));
    }
}

// ---- key tests

class KeyTestOverTarnox : public PagesOverTarnox<CMainWndModern> {
protected:
    CJoyKeyUI* Key(const wchar_t* name) {
        return dynamic_cast<CJoyKeyUI*>(Control((std::wstring(L"keyTest_") + name).c_str()));
    }
    void ShowFunction(const wchar_t* option) {
        dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMain"))->SelectItem(1);
        Option(option)->Selected(true);
        m_host.PumpUntilIdle();
    }
    const CMainFunctionsTestVirtualWnd* Page() {
        return dynamic_cast<CMainFunctionsTestVirtualWnd*>(
            m_window->GetVirtualWnd(L"MainFunctionsTestVirtualWnd"));
    }
};

TEST_F(KeyTestOverTarnox, TestModeIsOnWhileTheTestPageIsShownAndOffOnceItIsLeft) {
    ASSERT_NE(Page(), nullptr);
    EXPECT_FALSE(Page()->IsTestModeOn()) << "the start page is in front";
    ShowFunction(L"optionMainFunctionTest");
    ASSERT_TRUE(PumpUntilCommands(0x19, 1));
    EXPECT_EQ(Commands(0x19).back(), SimController::ShortPacket(0x19, {1}));
    EXPECT_EQ(m_sim->Setting(0x19), Bytes{1}) << "the controller is in test mode";
    EXPECT_TRUE(Page()->IsTestModeOn());

    ShowFunction(L"optionMainFunctionLight");
    ASSERT_TRUE(PumpUntilCommands(0x19, 2));
    EXPECT_EQ(Commands(0x19).back(), SimController::ShortPacket(0x19, {0}));
    EXPECT_EQ(m_sim->Setting(0x19), Bytes{0});
    EXPECT_FALSE(Page()->IsTestModeOn());
    // Other page switches leave the controller alone.
    ShowFunction(L"optionMainFunctionSetting");
    ASSERT_TRUE(PumpUntilFreed(0xF8, 1));
    EXPECT_EQ(Commands(0x19).size(), 2u);
    ASSERT_TRUE(PumpUntilFreed(0x19, 2));
    EXPECT_EQ(g_freed[0x19], 2) << "each answer freed once";
}

TEST_F(KeyTestOverTarnox, TheModernKeyTestLightsEachReportedKeyAndMovesTheStickDots) {
    ShowFunction(L"optionMainFunctionTest");
    ASSERT_TRUE(PumpUntilFreed(0x19, 1));
    const POINT leftRest = Key(L"LeftStick")->GetDotPosition();
    const POINT rightRest = Key(L"RightStick")->GetDotPosition();

    struct Step {
        uint32_t keys;
        int16_t lx, ly, rx, ry;
        std::vector<std::pair<const wchar_t*, int>> states; // indicator, expected state
    };
    const std::vector<Step> script = {
        {1u << 0, 0, 0, 0, 0, {{L"A", CJoyKeyUI::StatePushed}, {L"B", CJoyKeyUI::StateNormal}}},
        {(1u << 1) | (1u << 16),
         0,
         0,
         0,
         0,
         {{L"A", CJoyKeyUI::StateTested}, {L"B", CJoyKeyUI::StatePushed}, {L"Up", CJoyKeyUI::StatePushed}}},
        {1u << 23,
         32767,
         0,
         0,
         -32767,
         {{L"B", CJoyKeyUI::StateTested},
          {L"Up", CJoyKeyUI::StateTested},
          {L"M1", CJoyKeyUI::StatePushed},
          {L"X", CJoyKeyUI::StateNormal}}},
    };
    int reports = 0;
    for (const Step& step : script) {
        SimController::InputState state;
        state.keys = step.keys;
        state.lx = step.lx;
        state.ly = step.ly;
        state.rx = step.rx;
        state.ry = step.ry;
        m_sim->SendInputReport(state);
        ++reports;
        ASSERT_TRUE(PumpUntilFreed(0x02, reports)) << "report " << reports;
        for (const auto& [name, expected] : step.states)
            EXPECT_EQ(Key(name)->GetState(), expected)
                << "report " << reports << " " << platform::win32::WideToUtf8(name);
    }
    EXPECT_GT(Key(L"LeftStick")->GetDotPosition().x, leftRest.x) << "full right";
    EXPECT_EQ(Key(L"LeftStick")->GetDotPosition().y, leftRest.y);
    EXPECT_NE(Key(L"RightStick")->GetDotPosition().y, rightRest.y) << "full down";

    // Leaving the page resets the indicators.
    ShowFunction(L"optionMainFunctionLight");
    EXPECT_EQ(Key(L"A")->GetState(), CJoyKeyUI::StateNormal);
    EXPECT_EQ(Key(L"LeftStick")->GetDotPosition().x, leftRest.x);
}

class ClassicKeyTestOverTarnox : public PagesOverTarnox<CMainWnd> {};

TEST_F(ClassicKeyTestOverTarnox, TheKeyRecordsLightTheClassicIndicatorsAndAreFreedByTheWindow) {
    dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMain"))->SelectItem(7);
    m_host.PumpUntilIdle();
    auto key = [&](const wchar_t* name) {
        return dynamic_cast<CJoyKeyUI*>(Control((std::wstring(L"keyTest_") + name).c_str()));
    };
    const POINT rest = key(L"LeftStick")->GetDotPosition();
    SimController::InputState state;
    state.keys = (1u << 4) | (1u << 26);
    state.lx = -32767;
    m_sim->SendInputReport(state);
    // One key record and one report per input report, each freed once.
    ASSERT_TRUE(PumpUntilFreed(0x02, 1));
    ASSERT_TRUE(PumpUntilFreed(0, 1));
    EXPECT_EQ(key(L"Y")->GetState(), CJoyKeyUI::StatePushed);
    EXPECT_EQ(key(L"M4")->GetState(), CJoyKeyUI::StatePushed);
    EXPECT_EQ(key(L"A")->GetState(), CJoyKeyUI::StateNormal);
    EXPECT_LT(key(L"LeftStick")->GetDotPosition().x, rest.x);

    m_sim->SendInputReport(SimController::InputState{});
    ASSERT_TRUE(PumpUntilFreed(0, 2));
    EXPECT_EQ(key(L"Y")->GetState(), CJoyKeyUI::StateTested);
    EXPECT_EQ(key(L"LeftStick")->GetDotPosition().x, rest.x);
    // Back resets the test.
    Click(L"btn_back_keystrock");
    EXPECT_EQ(key(L"Y")->GetState(), CJoyKeyUI::StateNormal);
    ASSERT_TRUE(PumpUntilFreed(0x02, 2)) << "the report follows its key record";
    testwin::Drain();
    EXPECT_EQ(g_freed[0], 2);
    EXPECT_EQ(g_freed[0x02], 2);
}

} // namespace
