// The classic window following a controller: the record filled by the connection, the first profile
// report held back, every block released once by the window while no page that would release it has
// landed, and removal disabling the connect button again.
#include <gtest/gtest.h>

#include <skinkit/offscreen_host.h>

#include "DeviceTypes.h"
#include "ModernWindowFixture.h"
#include "ScriptedDevice.h"
#include "app/MainWnd.h"

namespace {

using namespace devview_test;

class ClassicWindow : public ::testing::Test {
protected:
    void SetUp() override {
        g_releases.clear();
        device_replies::SetBlockRelease([](void* block) { ++g_releases[block]; });
        m_previous =
            SetPageFactory([](const wchar_t*, const stPageContext&) { return std::unique_ptr<CPageBase>(); });
        ResetDeviceRecord();
        mainwnd_test::UseArchive("skin.dll");
        m_window = new CMainWnd();
        m_hWnd = mainwnd_test::CreateShown(*m_window, m_host);
        ASSERT_NE(m_hWnd, nullptr);
        g_replyWindow = m_hWnd;
    }
    void TearDown() override {
        g_replyWindow = nullptr;
        ResetDeviceRecord();
        mainwnd_test::DestroyAndDrain(m_hWnd);
        SetPageFactory(m_previous);
        device_replies::SetBlockRelease(nullptr);
    }
    const uint8_t* Block(size_t size, std::initializer_list<uint8_t> head) {
        m_blocks.push_back(std::make_unique<std::vector<uint8_t>>(size, 0));
        std::copy(head.begin(), head.end(), m_blocks.back()->begin());
        return m_blocks.back()->data();
    }
    void Post(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        ASSERT_TRUE(PostMessageW(m_hWnd, message, wParam, lParam));
        m_host.PumpUntilIdle();
    }
    int Releases(const void* block) { return g_releases.count(block) ? g_releases[block] : 0; }
    bool ConnectEnabled() {
        DuiLib::CControlUI* button = m_window->m_PaintManager.FindControl(L"btn_connect_device");
        return button && button->IsEnabled();
    }

    DuiLib::COffscreenHost m_host;
    CMainWnd* m_window = nullptr;
    HWND m_hWnd = nullptr;
    PageFactory m_previous;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> m_blocks;
};

TEST_F(ClassicWindow, AConnectionFillsTheRecordAndTheFirstReportOnlyReadiesTheButton) {
    EXPECT_FALSE(ConnectEnabled()) << "the button waits for a controller from the start";
    ScriptedDevice device;
    device.model = VEXO_FENK;
    device.kvzr = 0x36;
    device.sizeAnswers = false;
    SendMessageW(m_hWnd, WM_PLUGDEVICE, VEXO_FENK, reinterpret_cast<LPARAM>(&device));
    m_host.PumpUntilIdle();  // the replies to the queued questions
    const stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    EXPECT_EQ(record.pDevice, &device);
    EXPECT_EQ(record.nDeviceSubType, VEXO_FENK);
    EXPECT_EQ(record.nProtocolCode, 0x36);
    EXPECT_EQ(record.nBaseProfileSize, 280);
    EXPECT_EQ(std::wstring(record.sDeviceVer), L"300000");
    EXPECT_FALSE(ConnectEnabled());
    const std::vector<std::string> ops = device.Ops();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "GetDevicePowerInfo"), 0)
        << "the classic window shows no battery";

    const uint8_t* first = Block(284, {0xA4});
    Post(WM_DeviceLastConfigReport, WPARAM(first), 0x36);
    EXPECT_TRUE(ConnectEnabled());
    EXPECT_EQ(Releases(first), 1);

    SendMessageW(m_hWnd, WM_PULLDEVICE, 0, reinterpret_cast<LPARAM>(&device));
    m_host.PumpUntilIdle();
    EXPECT_FALSE(ConnectEnabled());
    EXPECT_EQ(std::wstring(CGlobal::GetInstance()->GetDeviceVer()), L"");
}

TEST_F(ClassicWindow, EveryDeviceMessagesBlockIsReleasedExactlyOnce) {
    ScriptedDevice device;
    device.model = VEXO_TORVY2; // ready at once: the next report is no first report
    SendMessageW(m_hWnd, WM_PLUGDEVICE, VEXO_TORVY2, reinterpret_cast<LPARAM>(&device));
    m_host.PumpUntilIdle();  // the protocol code's reply finishes the connection
    ASSERT_TRUE(ConnectEnabled());
    g_releases.clear();      // the replies to the connection's own questions
    const UINT inWParam[] = {WM_DeviceLastConfigReport,
                             WM_GetDeviceUUIDResponse,
                             WM_GetProfileSizeResponse,
                             WM_GetWirelessFlagResponse,
                             WM_GetKVZRVersionResponse,
                             WM_GetDevicePowerInfoResponse,
                             WM_DeviceResetResponse,
                             WM_SetTestModeResponse,
                             WM_GamepadKeyReport,
                             WM_GetDeviceModeInfoResponse,
                             WM_RateOfReturnResponse,
                             WM_GetStepAccuracyResponse,
                             WM_Get_SmartStartStop_SmartTriggerLock_InfoResponse,
                             WM_ReceiveMacroRecordDataPerFrame,
                             WM_DeviceCalibrationResponse};
    for (UINT message : inWParam) {
        const uint8_t* block = Block(message == WM_DeviceLastConfigReport ? 284 : 32,
                                     {0xA5, 0x20, 0x00, 0x00, 0x00, 0x18, 0x01});
        Post(message, WPARAM(block), message == WM_DeviceLastConfigReport ? 0x36 : 0);
        EXPECT_EQ(Releases(block), 1) << std::hex << message;
    }
    const uint8_t* key = Block(16, {});
    Post(WM_TRANS_GAMEPAD_KEY, 0, LPARAM(key));
    EXPECT_EQ(Releases(key), 1);
    EXPECT_EQ(g_releases.size(), std::size(inWParam) + 1);
    EXPECT_EQ(CGlobal::GetInstance()->GetGlobalParam()->nBaseProfileSize, 280);
}

TEST_F(ClassicWindow, EnteringTheKeyTestStartsTestModeAndLeavingItEndsIt) {
    ScriptedDevice device;
    CGlobal::GetInstance()->GetGlobalParam()->pDevice = &device;
    auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(m_window->m_PaintManager.FindControl(L"tabLayoutMain"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_GE(tabs->GetCount(), 10);
    auto modes = [&] {
        std::vector<std::string> out;
        for (const std::string& op : device.Ops())
            if (op.rfind("SetTestMode", 0) == 0 || op.rfind("Get", 0) == 0) out.push_back(op);
        return out;
    };
    tabs->SelectItem(7);
    m_host.PumpUntilIdle();
    EXPECT_EQ(modes(), std::vector<std::string>{"SetTestMode 1"});
    tabs->SelectItem(9);
    m_host.PumpUntilIdle();
    EXPECT_EQ(modes(), (std::vector<std::string>{
                           "SetTestMode 1", "GetDeviceModeInfo", "GetStepAccuracy", "GetRateOfReturn",
                           "Get_SmartStartStop_SmartTriggerLock_Info", "SetTestMode 0"}));
    tabs->SelectItem(3);
    m_host.PumpUntilIdle();
    EXPECT_EQ(modes().size(), 6u) << "a switch that does not leave the key test sends nothing";
}

} // namespace
