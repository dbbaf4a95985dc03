// The modern window following a controller: its arrival and removal for every model of the naming
// tables, the first profile report held back, the replies stored and shown, each block released
// once, the option bar the connect button opens, and the page-switch notice.
#include <skinkit/option.h>
#include <skinkit/progress.h>

#include <algorithm>
#include <set>

#include "DeviceTypes.h"
#include "ModernWindowFixture.h"
#include "ScriptedDevice.h"

namespace {

using namespace devview_test;

std::vector<std::string> Only(const std::vector<std::string>& ops, const std::set<std::string>& kept) {
    std::vector<std::string> out;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(out),
                 [&](const std::string& op) { return kept.count(op); });
    return out;
}

long Count(const std::vector<std::string>& ops, const std::string& op) {
    return std::count(ops.begin(), ops.end(), op);
}

const std::set<std::string> kQuestions = {
    "GetKvzrVersion",  "GetProfileSize3", "GetDeviceVersion", "GetBaseProfile",    "GetDeviceUUID",
    "GetWirelessFlag", "GetProfileSize",  "GetKVZRVersion",   "GetDeviceModeInfo", "GetDevicePowerInfo"};

struct ModelRow {
    int type;
    int model;
    const wchar_t* folder;
    const wchar_t* name;
    bool readyAtOnce; // the connect button needs no profile report
    bool asked;       // the controller is asked the connection's questions
};

const ModelRow kModels[] = {
    {DT_VORBO_SERIES, VEXO_AMBRIEL2_PRO, L"UI/device/ambriel2_pro", L"ambriel2_pro_text", false, true},
    {DT_VORBO_SERIES, VEXO_FENK, L"UI/device/fenk", L"fenk_text", false, true},
    {DT_VORBO_SERIES, VEXO_AMBRIEL2_SE, L"UI/device/ambriel2_se", L"ambriel2_se_text", false, true},
    {DT_VORBO_SERIES, VEXO_PRILL, L"UI/device/prill", L"prill_text", false, true},
    {DT_VORBO_SERIES, VEXO_TOLK, L"UI/device/tolk", L"tolk_text", false, true},
    {DT_VORBO_SERIES, VEXO_FENK_HALL, L"UI/device/fenk", L"fenk_hall_text", false, true},
    {DT_VORBO_SERIES, VEXO_TORVY2, L"UI/device/torvy2", L"torvy2_text", true, true},
    {DT_VORBO_SERIES, VEXO_TORVY2_DONGLE, L"UI/device/torvy2_dongle", L"torvy2_dongle_text", true, false},
    {DT_VORBO_SERIES, VEXO_VANDREL, L"UI/device/vandrel", L"vandrel_text", false, true},
    {DT_VORBO_SERIES, 1, L"UI/device/fenk", L"fenk_text", false, true},
    {DT_AMBRIEL2_PRO_UDISK, 0, L"UI/device/ambriel2_pro", L"ambriel2_pro_text", true, false},
    {DT_AMBRIEL2_PRO_DONGLE, 0, L"UI/device/ambriel2_pro_dongle", L"ambriel2_pro_dongle_text", true, false},
    {DT_FENK_UDISK, 0, L"UI/device/fenk", L"fenk_text", true, false},
    {DT_FENK_DONGLE, 0, L"UI/device/fenk_dongle", L"2_4_g_dongle_text", true, false},
    {DT_AMBRIEL2_SE_UDISK, 0, L"UI/device/ambriel2_se", L"ambriel2_se_text", true, false},
    {DT_AMBRIEL2_SE_DONGLE, 0, L"UI/device/ambriel2_se_dongle", L"2_4_g_dongle_text", true, false},
    {18, 0, L"UI/device/fenk", L"fenk_text", false, false},
    {DT_TOLK_UDISK, 0, L"UI/device/tolk", L"tolk_text", true, false},
    {DT_TOLK_DONGLE, 0, L"UI/device/tolk_dongle", L"tolk_dongle_text", true, false},
    {DT_FENK_HALL_UDISK, 0, L"UI/device/fenk", L"fenk_hall_text", true, false},
    {DT_FENK_HALL_DONGLE, 0, L"UI/device/fenk_dongle", L"fenk_text", false, false},
    {DT_TORVY2_UDISK, 0, L"UI/device/torvy2", L"torvy2_text", true, false},
    {DT_VANDREL_UDISK, 0, L"UI/device/vandrel", L"vandrel_text", true, false},
    {DT_VANDREL_DONGLE, 0, L"UI/device/Vandrel_dongle", L"vandrel_dongle_text", true, false},
    {DT_KORBIX_UDISK, 0, L"UI/device/fenk", L"fenk_text", false, false},
};

TEST_F(ModernWindow, EveryModelShowsItsPicturesNamesAndButtonStateAndRemovalClearsThem) {
    for (const ModelRow& row : kModels) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << " model " << row.model);
        ScriptedDevice device;
        device.type = row.type;
        device.model = row.model;
        device.version = L"300000";
        Plug(device, row.model);

        const std::wstring folder = row.folder;
        EXPECT_EQ(Picture(L"labelCurrentDeviceImage"), L"file='" + folder + L"\\device_enable.png'");
        EXPECT_EQ(Picture(L"labelDeviceImageInConfigWindow"), L"file='" + folder + L"\\device.png'");
        EXPECT_EQ(Picture(L"label_upgrade_device"), L"file='" + folder + L"\\device_upgrade.png'");
        for (const wchar_t* view : {L"device_enable", L"device_disable", L"device", L"device_front",
                                    L"device_back", L"device_upgrade", L"device_keystrock"}) {
            const std::wstring file = folder + L"/" + view + L".png";
            EXPECT_NE(m_window->m_PaintManager.GetImageEx(file.c_str()), nullptr)
                << "the skin lacks " << file;
        }
        EXPECT_EQ(Text(L"labelCurrentDeviceName"), row.name);
        EXPECT_NE(ShownText(L"labelCurrentDeviceName"), row.name) << "the name has no text in the skin";
        EXPECT_EQ(Text(L"labelDeviceNameInMainFunction"), row.name);
        EXPECT_EQ(Text(L"label_upgrade_device_name"), row.name);
        EXPECT_EQ(Text(L"labelStartHeading"), L"device_ready_heading_text");
        EXPECT_EQ(Text(L"labelStartHint"), L"device_ready_hint_text");
        const bool versionRead = row.asked || row.model == VEXO_TORVY2_DONGLE;
        EXPECT_EQ(Text(L"labelCurrentDeviceVersion"), versionRead ? L"v300000" : L"Unknown");
        EXPECT_EQ(Text(L"label_upgrade_device_version"),
                  versionRead ? L"Current version v300000" : L"Current version Unknown");
        EXPECT_EQ(Text(L"labelCurrentConfigDescription"), versionRead ? L"v300000" : L"Unknown");
        EXPECT_EQ(Enabled(L"btn_connect_device"), row.readyAtOnce);
        EXPECT_EQ(Text(L"btn_connect_device"),
                  row.readyAtOnce ? L"connect_device_text" : L"Device_is_not_connected_text");
        EXPECT_EQ(DeviceListCount(), 1);
        EXPECT_EQ(Count(device.Ops(), "GetKVZRVersion"), row.asked ? 1 : 0);
        EXPECT_EQ(Count(device.Ops(), "GetKvzrVersion"), 0) << "the window's thread never waits for the controller";
        EXPECT_EQ(Count(device.Ops(), "GetDeviceUUID"), row.asked ? 1 : 0);

        Unplug(device);
        EXPECT_EQ(Picture(L"labelCurrentDeviceImage"), L"UI/start_controller.png") << "the waiting picture";
        EXPECT_EQ(Text(L"labelCurrentDeviceName"), L"");
        EXPECT_EQ(Text(L"labelCurrentDeviceVersion"), L"");
        EXPECT_EQ(Text(L"labelStartHeading"), L"start_heading_text");
        EXPECT_EQ(Text(L"labelStartHint"), L"start_hint_text");
        EXPECT_FALSE(Enabled(L"btn_connect_device"));
        EXPECT_EQ(Text(L"btn_connect_device"), L"Device_is_not_connected_text");
        EXPECT_EQ(DeviceListCount(), 0);
        EXPECT_EQ(SelectedMainTab(), 0);
        EXPECT_FALSE(Visible(L"bottom_bar"));
        EXPECT_EQ(std::wstring(CGlobal::GetInstance()->GetDeviceVer()), L"");
        // The record keeps the device manager.
        EXPECT_EQ(CGlobal::GetInstance()->GetGlobalParam()->pDevice, &device);
        ResetRecord();
    }
}

// Every question is queued; the protocol code's reply finishes the connection with the profile request.
TEST_F(ModernWindow, AControllerIsAskedTheConnectionsQuestionsInOrderBeforeThePagesSeeIt) {
    ScriptedDevice device;
    device.model = VEXO_FENK;
    device.kvzr = 0x36;
    Plug(device, VEXO_FENK);
    EXPECT_EQ(Only(device.Ops(), kQuestions),
              (std::vector<std::string>{"GetDeviceVersion", "GetKVZRVersion", "GetDeviceUUID", "GetWirelessFlag",
                                        "GetProfileSize", "GetDeviceModeInfo", "GetDevicePowerInfo",
                                        "GetBaseProfile"}));
    const stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    EXPECT_EQ(record.pDevice, &device);
    EXPECT_EQ(record.nDeviceType, 0);
    EXPECT_EQ(record.nDeviceSubType, VEXO_FENK);
    EXPECT_EQ(record.nProtocolCode, 0x36);
    EXPECT_EQ(record.nBaseProfileSize, 280);
    EXPECT_EQ(std::wstring(record.sDeviceVer), L"300000");
    ASSERT_GT(SightsOf(WM_PLUGDEVICE), 0u);
    for (const PageSight& sight : g_sights) {
        if (sight.message == WM_PLUGDEVICE) {
            EXPECT_EQ(sight.modelInRecord, VEXO_FENK);
        }
    }
}

TEST_F(ModernWindow, TheTorvy2DongleIsOnlyAskedItsVersion) {
    ScriptedDevice device;
    device.model = VEXO_TORVY2_DONGLE;
    device.version = L"1234";
    Plug(device, VEXO_TORVY2_DONGLE);
    EXPECT_EQ(Only(device.Ops(), kQuestions), std::vector<std::string>{"GetDeviceVersion"});
    EXPECT_EQ(std::wstring(CGlobal::GetInstance()->GetGlobalParam()->sDeviceVer), L"1234");
}

TEST_F(ModernWindow, AControllerWithoutAProtocolAnswerStaysUnreadyButIsStillAsked) {
    ScriptedDevice device;
    device.model = VEXO_FENK;
    device.kvzrAnswers = false;
    Plug(device, VEXO_FENK);
    EXPECT_EQ(Only(device.Ops(), kQuestions),
              (std::vector<std::string>{"GetDeviceVersion", "GetKVZRVersion", "GetDeviceUUID", "GetWirelessFlag",
                                        "GetProfileSize", "GetDeviceModeInfo", "GetDevicePowerInfo"}))
        << "no profile request without the protocol code";
    EXPECT_EQ(CGlobal::GetInstance()->GetGlobalParam()->nProtocolCode, 0);
    EXPECT_FALSE(Enabled(L"btn_connect_device"));
    // The version is the device library's own, not an answer of the controller.
    EXPECT_EQ(Text(L"label_upgrade_device_version"), L"Current version v300000");
}

// The first protocol answer of a connection finishes it; a later one, or one that comes after the
// removal, only updates the code.
TEST_F(ModernWindow, OnlyTheFirstProtocolAnswerOfAConnectionFinishesIt) {
    ScriptedDevice device;
    device.model = VEXO_FENK;
    Plug(device, VEXO_FENK);
    ASSERT_EQ(Count(device.Ops(), "GetBaseProfile"), 1);
    Post(WM_GetKVZRVersionResponse, Block({0xA5, 0x05, 0x0B, 0x37, 0x00}));
    EXPECT_EQ(CGlobal::GetInstance()->GetGlobalParam()->nProtocolCode, 0x37);
    EXPECT_EQ(Count(device.Ops(), "GetBaseProfile"), 1) << "no second profile request";

    ScriptedDevice silent;
    silent.model = VEXO_TORVY2;
    silent.kvzrAnswers = false;
    Plug(silent, VEXO_TORVY2);
    EXPECT_FALSE(Enabled(L"btn_connect_device"));
    Unplug(silent);
    Post(WM_GetKVZRVersionResponse, Block({0xA5, 0x05, 0x0B, 0x37, 0x00}));
    EXPECT_FALSE(Enabled(L"btn_connect_device")) << "a removed controller is not made ready";
}

TEST_F(ModernWindow, TheProfileSizeFollowsTheProtocolWhenTheControllerGivesNoneItKnows) {
    const struct {
        bool answers;
        uint32_t size;
        uint8_t code;
        int expected;
    } table[] = {{true, 484, 0x37, 484}, {false, 0, 0x36, 280}, {false, 0, 0x35, 240},
                 {true, 300, 0x37, 484}, {true, 0, 0x34, 240},  {false, 0, 0x38, 0}};
    for (const auto& row : table) {
        ResetRecord();
        ScriptedDevice device;
        device.model = VEXO_FENK;
        device.sizeAnswers = row.answers;
        device.profileSize = row.size;
        device.kvzr = row.code;
        Plug(device, VEXO_FENK);
        EXPECT_EQ(CGlobal::GetInstance()->GetGlobalParam()->nBaseProfileSize, row.expected)
            << row.answers << " " << row.size << " " << int(row.code);
    }
}

TEST_F(ModernWindow, TheFirstProfileReportOnlyMakesTheConnectButtonReady) {
    ScriptedDevice device;
    device.model = VEXO_FENK;
    Plug(device, VEXO_FENK);
    ASSERT_FALSE(Enabled(L"btn_connect_device"));
    std::vector<uint8_t> report(284, 0);
    report[85] = 7;
    const uint8_t* first = Block(report);
    Post(WM_DeviceLastConfigReport, first, 0x36);
    EXPECT_TRUE(Enabled(L"btn_connect_device"));
    EXPECT_EQ(Text(L"btn_connect_device"), L"connect_device_text");
    EXPECT_EQ(Releases(first), 1);
    EXPECT_EQ(SightsOf(WM_DeviceLastConfigReport), 0u) << "no page sees the first report";

    const uint8_t* second = Block(report);
    Post(WM_DeviceLastConfigReport, second, 0x36);
    EXPECT_EQ(Releases(second), 1);
    EXPECT_EQ(SightsOf(WM_DeviceLastConfigReport), 22u) << "every page sees the next one";
}

TEST_F(ModernWindow, TwoConnectionsWithoutARemovalListTwoDevicesAndSelectTheSecond) {
    ScriptedDevice device;
    device.model = VEXO_TORVY2;
    Plug(device, VEXO_TORVY2);
    Plug(device, VEXO_TORVY2);
    EXPECT_EQ(DeviceListCount(), 2);
    auto* list = dynamic_cast<DuiLib::CComboUI*>(Control(L"comboDeviceList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(list->GetItemAt(1)->GetText(), L"torvy2_text");
}

TEST_F(ModernWindow, RepliesAreStoredAndShownAndEachBlockIsReleasedOnce) {
    ScriptedDevice device;
    device.model = VEXO_TORVY2;
    Plug(device, VEXO_TORVY2);
    g_releases.clear(); // the replies to the connection's own questions
    CGlobal& global = *CGlobal::GetInstance();
    stGlobalParam& record = *global.GetGlobalParam();

    const uint8_t* uuid = Block({0xA5, 0x0C, 0xFD, 0x0A, 0xF0, 0x00, 0x01, 0x7B, 0xCD, 0xEF, 0x99, 0x00});
    Post(WM_GetDeviceUUIDResponse, uuid);
    EXPECT_EQ(global.GetDeviceUUID(), "0AF000017BCDEF99");
    EXPECT_GT(SightsOf(WM_GetConfigList), 0u) << "the configuration list is reloaded for the device";
    EXPECT_GT(SightsOf(WM_GetMacroList), 0u);

    const uint8_t* size = Block({0xA5, 0x0A, 0xF2, 0x10, 0x00, 0xE4, 0x01, 0xDC, 0x00, 0x00});
    Post(WM_GetProfileSizeResponse, size);
    int board = 0, pa = 0, def = 0;
    global.GetProfileSize(&board, &pa, &def);
    EXPECT_EQ(board, 16);
    EXPECT_EQ(pa, 484);
    EXPECT_EQ(def, 220);
    EXPECT_EQ(record.nBaseProfileSize, 484);
    const uint8_t* oddSize = Block({0xA5, 0x0A, 0xF2, 0x10, 0x00, 0x2C, 0x01, 0xDC, 0x00, 0x00});
    Post(WM_GetProfileSizeResponse, oddSize);
    EXPECT_EQ(record.nBaseProfileSize, 484) << "a 300-byte profile is refused";
    global.GetProfileSize(&board, &pa, &def);
    EXPECT_EQ(pa, 484);

    const uint8_t* wireless = Block({0xA5, 0x05, 0xF8, 0x00, 0x00});
    Post(WM_GetWirelessFlagResponse, wireless);
    EXPECT_TRUE(global.GetWirelessFlag());
    EXPECT_EQ(Picture(L"labelConnectionMode"), L"file='UI\\ConnectionMode_Wireless.png' dest='15,5,35,25' ");
    EXPECT_FALSE(Visible(L"labelPowerCharging"));
    EXPECT_TRUE(Visible(L"progressPower"));
    const uint8_t* cable = Block({0xA5, 0x05, 0xF8, 0x01, 0x00});
    Post(WM_GetWirelessFlagResponse, cable);
    EXPECT_FALSE(global.GetWirelessFlag());
    EXPECT_EQ(Picture(L"labelConnectionMode"), L"file='UI\\ConnectionMode_Wire.png' dest='15,5,35,25' ");
    EXPECT_TRUE(Visible(L"labelPowerCharging"));
    EXPECT_FALSE(Visible(L"progressPower"));

    const uint8_t* power = Block({0xA5, 0x05, 0xF9, 57, 0x00});
    Post(WM_GetDevicePowerInfoResponse, power);
    auto* bar = dynamic_cast<DuiLib::CProgressUI*>(Control(L"progressPower"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetValue(), 57);
    EXPECT_EQ(Text(L"labelPowerPercent"), L"57%");
    const uint8_t* overfull = Block({0xA5, 0x05, 0xF9, 130, 0x00});
    Post(WM_GetDevicePowerInfoResponse, overfull);
    EXPECT_EQ(bar->GetValue(), 57) << "the bar keeps a value outside its range out";

    const uint8_t* kvzr = Block({0xA5, 0x05, 0xF5, 0x37, 0x00});
    Post(WM_GetKVZRVersionResponse, kvzr);
    EXPECT_EQ(record.nProtocolCode, 0x37);

    const uint8_t* testMode = Block({0xA5, 0x05, 0xF6, 0x01, 0x00});
    Post(WM_SetTestModeResponse, testMode);
    const uint8_t* reset = Block({0xA5, 0x05, 0xF4, 0x02, 0x00});
    std::wstring toast;
    m_host.SetModalLoopHook([&](HWND hwnd) {
        toast = KitText(hwnd, L"labelText");
        DestroyWindow(hwnd);
    });
    Post(WM_DeviceResetResponse, reset);
    m_host.SetModalLoopHook(nullptr);
    EXPECT_EQ(toast, L"The controller could not be reset.");

    for (const uint8_t* block :
         {uuid, size, oddSize, wireless, cable, power, overfull, kvzr, testMode, reset})
        EXPECT_EQ(Releases(block), 1);
    EXPECT_EQ(g_releases.size(), 10u);
}

TEST_F(ModernWindow, NullBlocksAreSkipped) {
    for (UINT message : {WM_GetDeviceUUIDResponse, WM_GetProfileSizeResponse, WM_GetWirelessFlagResponse,
                         WM_GetKVZRVersionResponse, WM_GetDevicePowerInfoResponse, WM_DeviceResetResponse,
                         WM_SetTestModeResponse, WM_DeviceLastConfigReport, WM_GamepadKeyReport,
                         WM_TRANS_GAMEPAD_KEY, WM_DeviceCalibrationResponse})
        Post(message, nullptr);
    EXPECT_TRUE(g_releases.empty());
    EXPECT_EQ(CGlobal::GetInstance()->GetDeviceUUID(), "");
}

// Blocks the pages read: the window still releases each once, after every page saw it.
TEST_F(ModernWindow, BlocksThePagesReadAreReleasedOnceByTheWindow) {
    std::vector<const uint8_t*> blocks;
    for (UINT message : {WM_GetDeviceModeInfoResponse, WM_RateOfReturnResponse, WM_GetStepAccuracyResponse,
                         WM_Get_SmartStartStop_SmartTriggerLock_InfoResponse,
                         WM_ReceiveMacroRecordDataPerFrame, WM_DeviceCalibrationResponse}) {
        for (uint8_t kind : {0x00, 0x01}) {
            const uint8_t* block = Block({0xA5, 0x05, 0xF0, kind, 0x00});
            blocks.push_back(block);
            Post(message, block);
        }
    }
    for (const uint8_t* block : blocks)
        EXPECT_EQ(Releases(block), 1);
}

// Until the pages that release them land, the window releases their blocks itself.
class ModernWindowWithoutPages : public ModernWindow {
protected:
    ModernWindowWithoutPages() { m_hostPages = false; }
};

TEST_F(ModernWindowWithoutPages, EveryDeviceMessagesBlockIsReleasedExactlyOnce) {
    ScriptedDevice device;
    device.model = VEXO_TORVY2;
    Plug(device, VEXO_TORVY2); // ready at once: the next report is no first report
    g_releases.clear();        // the replies to the connection's own questions
    const struct {
        UINT message;
        bool inLParam;
    } table[] = {{WM_DeviceLastConfigReport, false},
                 {WM_GetDeviceUUIDResponse, false},
                 {WM_GetProfileSizeResponse, false},
                 {WM_GetWirelessFlagResponse, false},
                 {WM_GetKVZRVersionResponse, false},
                 {WM_GetDevicePowerInfoResponse, false},
                 {WM_DeviceResetResponse, false},
                 {WM_SetTestModeResponse, false},
                 {WM_GamepadKeyReport, false},
                 {WM_TRANS_GAMEPAD_KEY, true},
                 {WM_GetDeviceModeInfoResponse, false},
                 {WM_RateOfReturnResponse, false},
                 {WM_GetStepAccuracyResponse, false},
                 {WM_Get_SmartStartStop_SmartTriggerLock_InfoResponse, false},
                 {WM_ReceiveMacroRecordDataPerFrame, false},
                 {WM_DeviceCalibrationResponse, false}};
    std::vector<const uint8_t*> blocks;
    for (const auto& row : table) {
        std::vector<uint8_t> bytes(row.message == WM_DeviceLastConfigReport ? 284 : 32, 0);
        bytes[0] = 0xA5;
        bytes[1] = uint8_t(bytes.size() > 255 ? 0 : bytes.size());
        bytes[5] = 0x18;
        bytes[6] = 0x01; // a 280-byte profile in a size reply
        const uint8_t* block = Block(bytes);
        blocks.push_back(block);
        if (row.inLParam) {
            ASSERT_TRUE(PostMessageW(m_hWnd, row.message, 0, reinterpret_cast<LPARAM>(block)));
            m_host.PumpUntilIdle();
        } else {
            Post(row.message, block, row.message == WM_DeviceLastConfigReport ? 0x36 : 0);
        }
        EXPECT_EQ(Releases(block), 1) << std::hex << row.message;
    }
    EXPECT_EQ(g_releases.size(), blocks.size());
}

TEST_F(ModernWindow, EveryTabChangePostsOnePageSwitch) {
    auto* mainTabs = dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMain"));
    auto* functionTabs = dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMainFunctions"));
    ASSERT_TRUE(mainTabs && functionTabs);
    const size_t pages = 22;
    g_sights.clear();
    mainTabs->SelectItem(1);
    m_host.PumpUntilIdle();
    EXPECT_EQ(SightsOf(WM_PageSwitch), 1 * pages);
    functionTabs->SelectItem(3);
    m_host.PumpUntilIdle();
    EXPECT_EQ(SightsOf(WM_PageSwitch), 2 * pages);
    functionTabs->SelectItem(3);
    m_host.PumpUntilIdle();
    EXPECT_EQ(SightsOf(WM_PageSwitch), 2 * pages) << "no change, no notice";
    EXPECT_FALSE(Visible(L"btnMendrelDownload"));
    Control(L"btn_connect_device")->SetEnabled(true); // a controller is ready: the button can hold focus
    mainTabs->SelectItem(0);
    m_host.PumpUntilIdle();
    EXPECT_EQ(SightsOf(WM_PageSwitch), 3 * pages);
    EXPECT_TRUE(Visible(L"btnMendrelDownload"));
    EXPECT_EQ(m_window->m_PaintManager.GetFocus(), Control(L"btn_connect_device"));
}

// The connect view has its own background picture, which no function page shows behind it.
TEST_F(ModernWindow, OnlyTheConnectViewShowsTheMainBackground) {
    auto* mainTabs = dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMain"));
    DuiLib::CControlUI* main = Control(L"MainWnd");
    ASSERT_TRUE(mainTabs && main);
    EXPECT_NE(m_window->m_PaintManager.GetImageEx(L"UI\\bk.Main.png"), nullptr) << "the archive holds the picture";
    EXPECT_EQ(std::wstring(main->GetBkImage().GetData()), L"UI/bk.Main.png") << "the window opens on the connect view";
    for (int page : {1, 2}) {
        mainTabs->SelectItem(page);
        m_host.PumpUntilIdle();
        EXPECT_EQ(std::wstring(main->GetBkImage().GetData()), L"") << "page " << page;
        mainTabs->SelectItem(0);
        m_host.PumpUntilIdle();
        EXPECT_EQ(std::wstring(main->GetBkImage().GetData()), L"UI\\bk.Main.png");
    }
}

TEST_F(ModernWindow, TheRemovalStopsBatteryPollAndKeyCaptureTimers) {
    ScriptedDevice device;
    device.model = VEXO_TORVY2;
    Plug(device, VEXO_TORVY2);
    // A timer that runs is killed once; a second kill finds none.
    Unplug(device);
    EXPECT_FALSE(KillTimer(m_hWnd, 40000));
    EXPECT_FALSE(KillTimer(m_hWnd, 40001));
    Plug(device, VEXO_TORVY2);
    EXPECT_TRUE(KillTimer(m_hWnd, 40000));
    EXPECT_TRUE(KillTimer(m_hWnd, 40001));
}

// ---- the option bar the connect button opens

enum Options { kTest, kConfig, kLight, kMacro, kFirmware, kSetting };
const wchar_t* const kOptionNames[] = {L"optionMainFunctionTest",     L"optionMainFunctionConfig",
                                       L"optionMainFunctionLight",    L"optionMainFunctionMacro",
                                       L"optionMainFunctionFirmware", L"optionMainFunctionSetting"};

struct LayoutRow {
    int type;
    int model;
    uint32_t size;
    uint8_t code;
    const wchar_t* version;
    bool full; // configuration, macros, firmware and settings; else firmware only
};

const LayoutRow kLayouts[] = {
    {0, VEXO_FENK, 280, 0x36, L"300000", true},
    {0, VEXO_FENK, 484, 0x37, L"1", true},
    {0, VEXO_FENK, 240, 0x35, L"300000", false},
    {0, VEXO_FENK, 280, 0x35, L"300000", false},
    {0, VEXO_FENK, 484, 0x38, L"300000", false},
    {0, VEXO_AMBRIEL2_PRO, 280, 0x35, L"300000", false},
    {0, VEXO_AMBRIEL2_PRO, 484, 0x37, L"300000", true},
    {0, VEXO_FENK_HALL, 240, 0x36, L"300000", false},
    {0, VEXO_PRILL, 280, 0x36, L"300000", false},
    {0, VEXO_TORVY2, 280, 0x36, L"292828", false},
    {0, VEXO_TORVY2, 280, 0x36, L"292829", true},
    {0, VEXO_TORVY2, 484, 0x37, L"2A0000", true},
    {0, VEXO_TORVY2, 484, 0x37, L"", false},
    {0, VEXO_TORVY2_DONGLE, 484, 0x37, L"300000", false},
    {0, VEXO_VANDREL, 484, 0x37, L"300000", false},
    {DT_FENK_DONGLE, 0, 484, 0x37, L"300000", false},
    {18, 0, 484, 0x37, L"300000", false},
    {DT_VANDREL_DONGLE, 0, 484, 0x37, L"300000", false},
};

TEST_F(ModernWindow, TheConnectButtonOpensTheOptionsTheDeviceSupports) {
    for (const LayoutRow& row : kLayouts) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << " model " << row.model << " size "
                                        << row.size << " code " << int(row.code));
        ResetRecord();
        ScriptedDevice device;
        device.type = row.type;
        device.model = row.model;
        device.profileSize = row.size;
        device.kvzr = row.code;
        device.version = row.version;
        Plug(device, row.model);
        m_window->m_PaintManager.SendNotify(Control(L"btn_connect_device"), L"click");
        m_host.PumpUntilIdle();

        EXPECT_EQ(SelectedMainTab(), 1);
        EXPECT_TRUE(Visible(L"bottom_bar"));
        EXPECT_FALSE(Visible(kOptionNames[kTest])) << "the key test is never in the bar";
        EXPECT_FALSE(Visible(kOptionNames[kLight]));
        EXPECT_TRUE(Visible(kOptionNames[kFirmware]));
        for (Options option : {kConfig, kMacro, kSetting})
            EXPECT_EQ(Visible(kOptionNames[option]), row.full) << kOptionNames[option];
        auto* selected =
            dynamic_cast<DuiLib::COptionUI*>(Control(kOptionNames[row.full ? kConfig : kFirmware]));
        ASSERT_NE(selected, nullptr);
        EXPECT_TRUE(selected->IsSelected());
        auto* functionTabs = dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMainFunctions"));
        ASSERT_NE(functionTabs, nullptr);
        EXPECT_EQ(functionTabs->GetCurSel(), row.full ? 1 : 4);
        Unplug(device);
    }
}

} // namespace
