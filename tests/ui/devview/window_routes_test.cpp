// What both main windows do with the notifications and clicks they handle themselves: the colour
// readouts, the reset behind its confirmation and the reset's answer as a toast, further light-effect
// rows, the classic window's connect click with the functions of the recorded device and its firmware
// notes, and the modern window's focus candidates.
#include <gtest/gtest.h>

#include <skinkit/button.h>
#include <skinkit/label.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/option.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DeviceTypes.h"
#include "ModernWindowFixture.h"
#include "ScriptedDevice.h"
#include "control_fit.h"
#include "app/MainWnd.h"
#include "app/MainWndModern.h"
#include "win32/text.h"

namespace {

using namespace devview_test;

struct WindowKind {
    const char* name;
    const char* archive;
    bool modern;
};

void PrintTo(const WindowKind& kind, std::ostream* os) {
    *os << kind.name;
}

const WindowKind kWindows[] = {
    {"Classic", "skin.dll", false},
    {"ClassicPartner", "skin_Morvessa.dll", false},
    {"Modern", "skin_Modern.dll", true},
    {"ModernDark", "skin_Modern_Dark.dll", true},
};

// One main window of either layout, without pages, on the offscreen host.
class MainWindowFixture {
protected:
    void OpenWindow(const WindowKind& kind) {
        g_releases.clear();
        device_replies::SetBlockRelease([](void* block) { ++g_releases[block]; });
        m_previous =
            SetPageFactory([](const wchar_t*, const stPageContext&) { return std::unique_ptr<CPageBase>(); });
        ResetDeviceRecord();
        mainwnd_test::UseArchive(kind.archive);
        if (kind.modern)
            m_window = new CMainWndModern();
        else
            m_window = new CMainWnd();
        m_hWnd = m_window->Create(nullptr, L"Veltrano", 0x100, 0, 0, 0, 1280, 720);
        ASSERT_NE(m_hWnd, nullptr);
        m_window->ShowWindow(true, true);
        m_host.PumpUntilIdle();
        g_replyWindow = m_hWnd;
    }
    void CloseWindow() {
        g_replyWindow = nullptr;
        m_host.SetModalLoopHook(nullptr);
        ResetDeviceRecord();
        mainwnd_test::DestroyAndDrain(m_hWnd);
        SetPageFactory(m_previous);
        device_replies::SetBlockRelease(nullptr);
    }

    DuiLib::CPaintManagerUI& Pm() { return m_window->m_PaintManager; }
    DuiLib::CControlUI* Control(const wchar_t* name) { return Pm().FindControl(name); }
    bool Visible(const wchar_t* name) {
        DuiLib::CControlUI* control = Control(name);
        return control && control->IsVisible();
    }
    // The user's click on a control of the window; a control the layout lacks is clicked detached.
    void ClickOn(const wchar_t* name) {
        DuiLib::CControlUI* control = Control(name);
        std::unique_ptr<DuiLib::CButtonUI> detached;
        if (!control) {
            detached = std::make_unique<DuiLib::CButtonUI>();
            detached->SetName(name);
            control = detached.get();
        }
        Pm().SendNotify(control, L"click", 0, 0, false);
        m_host.PumpUntilIdle();
    }
    // A label added to the window's tree under the name.
    DuiLib::CControlUI* AddLabel(const wchar_t* name) {
        auto* root = dynamic_cast<DuiLib::CContainerUI*>(Control(L"root"));
        if (!root) return nullptr;
        auto* label = new DuiLib::CLabelUI();
        label->SetName(name);
        root->Add(label);
        return Control(name);
    }
    // Runs `act` with every window whose modal loop starts, then makes sure it is gone.
    void WhenModal(std::function<void(HWND)> act) {
        m_host.SetModalLoopHook([this, act](HWND hwnd) {
            ++m_modalCount;
            m_host.PumpUntilIdle();
            act(hwnd);
            m_host.PumpUntilIdle();
            if (IsWindow(hwnd)) DestroyWindow(hwnd);
        });
    }
    void ClickInDialog(HWND hwnd, const wchar_t* name) {
        DuiLib::CControlUI* control = KitControl(hwnd, name);
        ASSERT_NE(control, nullptr) << "no " << std::string(name, name + wcslen(name));
        const RECT rc = control->GetPos();
        m_host.Click(hwnd, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        m_host.PumpUntilIdle();
    }

    void ShowLightPage() {
        auto* main = dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMain"));
        auto* functions = dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMainFunctions"));
        if (functions) {
            main->SelectItem(1);
            functions->SelectItem(2);
        } else if (main) {
            main->SelectItem(2);
        }
    }
    // Written when KORVANE_DEVVIEW_PNG names a folder, for people to look at.
    void Snapshot(const std::string& stem) {
        const char* folder = std::getenv("KORVANE_DEVVIEW_PNG");
        if (!folder) return;
        m_host.PumpUntilIdle();
        EXPECT_TRUE(m_host.WritePng(m_hWnd, (std::filesystem::path(folder) / (stem + ".png")).c_str()));
    }

    DuiLib::COffscreenHost m_host;
    DuiLib::WindowImplBase* m_window = nullptr;
    HWND m_hWnd = nullptr;
    PageFactory m_previous;
    int m_modalCount = 0;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> m_blocks;
};

class BothWindows : public ::testing::TestWithParam<WindowKind>, public MainWindowFixture {
protected:
    void SetUp() override { OpenWindow(GetParam()); }
    void TearDown() override { CloseWindow(); }
};

TEST_P(BothWindows, AColourNotificationShowsBothValuesInTheirReadouts) {
    DuiLib::CControlUI* raw = Control(L"raw_color");
    DuiLib::CControlUI* hsv = Control(L"hsv_color");
    ASSERT_NE(raw, nullptr);
    ASSERT_NE(hsv, nullptr);
    const struct {
        WPARAM hsvColour;
        LPARAM rawColour;
        const wchar_t* hsvText;
        const wchar_t* rawText;
    } cases[] = {
        {0xFF112233, 0xFFABCDEF, L"0xFF112233", L"0xFFABCDEF"},
        {0x00000000, 0x0000000A, L"0x00000000", L"0x0000000A"},
    };
    DuiLib::CButtonUI wheel;
    wheel.SetName(L"colorWheel");
    for (const auto& c : cases) {
        Pm().SendNotify(&wheel, L"colorchanged", c.hsvColour, c.rawColour, false);
        EXPECT_EQ(std::wstring(raw->GetText().GetData()), c.rawText);
        EXPECT_EQ(std::wstring(hsv->GetText().GetData()), c.hsvText);
        EXPECT_EQ(raw->GetBkColor(), DWORD(c.rawColour));
        EXPECT_EQ(hsv->GetBkColor(), DWORD(c.hsvColour));
    }
}

TEST_P(BothWindows, TheConnectButtonWaitsForAControllerFromTheStartAsAfterARemoval) {
    DuiLib::CControlUI* connect = Control(L"btn_connect_device");
    ASSERT_NE(connect, nullptr);
    auto state = [&] {
        return std::wstring(connect->IsEnabled() ? L"enabled " : L"disabled ") + connect->GetText().GetData();
    };
    // The modern button names the missing controller; the classic one keeps its text.
    const std::wstring waiting =
        GetParam().modern ? L"disabled Device_is_not_connected_text" : L"disabled connect_device_text";
    EXPECT_EQ(state(), waiting) << "at the start";
    ScriptedDevice device;
    device.model = VEXO_TORVY2; // ready at once
    SendMessageW(m_hWnd, WM_PLUGDEVICE, VEXO_TORVY2, reinterpret_cast<LPARAM>(&device));
    m_host.PumpUntilIdle();
    EXPECT_EQ(state(), L"enabled connect_device_text");
    if (GetParam().modern) EXPECT_EQ(Pm().GetFocus(), connect) << "the ready button takes the view's focus";
    SendMessageW(m_hWnd, WM_PULLDEVICE, 0, reinterpret_cast<LPARAM>(&device));
    m_host.PumpUntilIdle();
    EXPECT_EQ(state(), waiting) << "after the removal";
    // A profile report the removed controller sent before it went readies nothing.
    const uint8_t report[284] = {0xA4};
    SendMessageW(m_hWnd, WM_DeviceLastConfigReport, reinterpret_cast<WPARAM>(report), 0x36);
    m_host.PumpUntilIdle();
    EXPECT_EQ(state(), waiting) << "after a late report";
}

// The lighting page's wheel: a pick on its rim is a full colour of the hue at that angle, shown in
// the page's readouts, which fit beside the wheel.
TEST_P(BothWindows, APickOnTheLightingWheelShowsItsColourBesideIt) {
    ShowLightPage();
    m_host.PumpUntilIdle();
    DuiLib::CControlUI* wheel = Control(L"colorWheelLight");
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(wheel->IsVisible());
    const RECT box = wheel->GetPos();
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2, r = (box.right - box.left) / 2;
    const struct {
        POINT at;
        const wchar_t* colour;
    } picks[] = {{{box.left, cy}, L"0xFF00FFFF"}, {{cx, cy}, L"0xFFFFFFFF"}};
    for (const auto& pick : picks) {
        m_host.Click(m_hWnd, pick.at);
        m_host.PumpUntilIdle();
        EXPECT_EQ(std::wstring(Control(L"hsv_color")->GetText().GetData()), pick.colour)
            << pick.at.x - cx << "," << pick.at.y - cy << " of radius " << r;
    }
    EXPECT_EQ(std::wstring(Control(L"raw_color")->GetText().GetData()), L"0x00000000") << "the wheel sends no raw value";
    auto* page = Control(L"hsv_color")->GetParent()->GetParent()->GetParent()->GetParent();
    EXPECT_EQ(fit_test::ControlsCutOff(page), std::vector<std::string>{});
}

TEST_P(BothWindows, TheResetClickResetsTheControllerOnlyWhenTheUserConfirms) {
    const struct {
        const wchar_t* answer;
        long resets;
    } cases[] = {{L"btnConfirm", 1}, {L"btnCancel", 0}, {L"closebtn", 0}};
    for (const auto& c : cases) {
        ScriptedDevice device;
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = &device;
        std::wstring question;
        WhenModal([&](HWND hwnd) {
            question = KitText(hwnd, L"msg_text");
            ClickInDialog(hwnd, c.answer);
        });
        ClickOn(L"btnReset");
        const std::vector<std::string> ops = device.Ops();
        EXPECT_EQ(std::count(ops.begin(), ops.end(), "Reset"), c.resets)
            << std::string(c.answer, c.answer + wcslen(c.answer));
        EXPECT_EQ(question, std::wstring(DuiLib::CResourceManager::GetInstance()
                                             ->GetText(L"are_you_sure_reset_device_text")
                                             .GetData()));
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = nullptr;
    }
    EXPECT_EQ(m_modalCount, 3);
}

// No reply comes for a reset that never reached the controller: the failure shows at once.
TEST_P(BothWindows, AResetTheControllerNeverGotShowsTheFailure) {
    m_host.UseManualClock();
    ScriptedDevice device;
    device.resetTaken = false;
    CGlobal::GetInstance()->GetGlobalParam()->pDevice = &device;
    std::wstring shown;
    WhenModal([&](HWND hwnd) {
        if (KitControl(hwnd, L"msg_text")) {
            ClickInDialog(hwnd, L"btnConfirm");
            return;
        }
        shown = KitText(hwnd, L"labelText");
        m_host.AdvanceClock(1600);
        m_host.PumpUntilIdle();
    });
    ClickOn(L"btnReset");
    CGlobal::GetInstance()->GetGlobalParam()->pDevice = nullptr;
    EXPECT_EQ(shown, std::wstring(DuiLib::CResourceManager::GetInstance()->GetText(L"device_reset_failed_text").GetData()));
    EXPECT_EQ(m_modalCount, 2) << "the question and the toast";
}

TEST_P(BothWindows, TheResetReplyShowsItsOutcomeAsAToastForOneAndAHalfSeconds) {
    m_host.UseManualClock();
    const struct {
        uint8_t outcome;
        const wchar_t* text;
    } cases[] = {{0, L"device_reset_successful_text"}, {2, L"device_reset_failed_text"}};
    for (const auto& c : cases) {
        m_blocks.push_back(
            std::make_unique<std::vector<uint8_t>>(std::vector<uint8_t>{0xA5, 0x05, 0xF4, c.outcome, 0}));
        const uint8_t* block = m_blocks.back()->data();
        std::wstring shown;
        bool openBeforeItsTime = false, closedAtItsTime = false;
        WhenModal([&](HWND hwnd) {
            shown = KitText(hwnd, L"labelText");
            m_host.AdvanceClock(1400);
            m_host.PumpUntilIdle();
            openBeforeItsTime = IsWindow(hwnd);
            m_host.AdvanceClock(200);
            m_host.PumpUntilIdle();
            closedAtItsTime = !IsWindow(hwnd);
        });
        ASSERT_TRUE(PostMessageW(m_hWnd, WM_DeviceResetResponse, WPARAM(block), 0));
        m_host.PumpUntilIdle();
        EXPECT_EQ(shown, std::wstring(DuiLib::CResourceManager::GetInstance()->GetText(c.text).GetData()));
        EXPECT_TRUE(openBeforeItsTime);
        EXPECT_TRUE(closedAtItsTime);
        EXPECT_EQ(g_releases[block], 1);
    }
}

TEST_P(BothWindows, EachAddEffectClickInsertsARowJustBeforeTheAddButton) {
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(Control(L"tab_light_vlayout"));
    ASSERT_NE(list, nullptr);
    const int before = list->GetCount();
    ClickOn(L"btn_add_custom_effect");
    ClickOn(L"btn_add_custom_effect");
    ShowLightPage();
    Snapshot(std::string(GetParam().name) + "_light");
    ASSERT_EQ(list->GetCount(), before + 2);
    EXPECT_EQ(std::wstring(list->GetItemAt(list->GetCount() - 1)->GetName().GetData()),
              L"hl_add_more_effect");
    for (int i = list->GetCount() - 3; i < list->GetCount() - 1; ++i) {
        auto* row = dynamic_cast<DuiLib::CContainerUI*>(list->GetItemAt(i));
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->GetName(), L"hl_add_more_effect");
        EXPECT_GT(row->GetCount(), 0) << "the row came from its own skin file";
    }
}

TEST_P(BothWindows, APluggedControllerShowsItsPictureNameAndVersion) {
    ScriptedDevice device;
    device.model = VEXO_FENK;
    device.version = L"310205";
    SendMessageW(m_hWnd, WM_PLUGDEVICE, VEXO_FENK, reinterpret_cast<LPARAM>(&device));
    m_host.PumpUntilIdle();
    const std::wstring fenk = DuiLib::CResourceManager::GetInstance()->GetText(L"fenk_text").GetData();
    DuiLib::CControlUI* picture = Control(L"labelCurrentDeviceImage");
    DuiLib::CControlUI* name = Control(L"labelCurrentDeviceName");
    DuiLib::CControlUI* version = Control(L"labelCurrentDeviceVersion");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(version, nullptr);
    EXPECT_NE(std::wstring(picture->GetBkImage().GetData()).find(L"UI/device/fenk"), std::wstring::npos);
    EXPECT_EQ(std::wstring(name->GetShownText().GetData()), fenk);
    EXPECT_EQ(std::wstring(version->GetText().GetData()), L"v310205");
    if (!GetParam().modern) {
        // The left bar's card shows the controller with the functions.
        ASSERT_NE(Control(L"labelCurrentDeviceImage1"), nullptr);
        EXPECT_NE(std::wstring(Control(L"labelCurrentDeviceImage1")->GetBkImage().GetData())
                      .find(L"device_enable.png"),
                  std::wstring::npos);
        EXPECT_EQ(std::wstring(Control(L"labelCurrentDeviceName1")->GetShownText().GetData()), fenk);
        EXPECT_EQ(std::wstring(Control(L"labelCurrentDeviceVersion1")->GetText().GetData()), L"v310205");
        // The connect view and the bottom bar no longer ask for a controller.
        EXPECT_EQ(std::wstring(Control(L"labelDeviceName")->GetShownText().GetData()), fenk);
        EXPECT_EQ(std::wstring(Control(L"labelDeviceViewHeading")->GetText().GetData()),
                  L"device_ready_heading_text");
        // One logo at a time: the caption's until the functions are opened with the left bar's own.
        EXPECT_TRUE(Visible(L"corp_name"));
        EXPECT_FALSE(Visible(L"left_bar"));
    }
    Snapshot(std::string(GetParam().name) + "_start");
    const uint8_t report[284] = {0xA4};
    ASSERT_TRUE(PostMessageW(m_hWnd, WM_DeviceLastConfigReport, reinterpret_cast<WPARAM>(report), 0x36));
    m_host.PumpUntilIdle();
    ClickOn(L"btn_connect_device");
    m_host.PumpUntilIdle();
    if (!GetParam().modern) {
        EXPECT_FALSE(Visible(L"corp_name"));
        EXPECT_TRUE(Visible(L"main_logo"));
    }
    Snapshot(std::string(GetParam().name) + "_functions");
}

// Every picture control of a window shows the plugged controller's own picture of the skin: the
// control is in the layout and the picture its description names is in the archive.
TEST_P(BothWindows, EveryDevicePictureOfTheWindowIsPlacedAndInTheArchive) {
    const std::vector<const wchar_t*> pictures =
        GetParam().modern
            ? std::vector<const wchar_t*>{L"labelCurrentDeviceImage", L"labelDeviceImageInConfigWindow",
                                          L"label_upgrade_device"}
            : std::vector<const wchar_t*>{L"labelCurrentDeviceImage", L"labelCurrentDeviceImage1",
                                          L"config_device_static",    L"config_device_gif",
                                          L"highlight_device_gif",    L"macro_device_static",
                                          L"macro_device_gif",        L"label_upgrade_device",
                                          L"key_test_static"};
    for (int model : {VEXO_FENK, VEXO_AMBRIEL2_PRO, VEXO_TORVY2}) {
        ScriptedDevice device;
        device.model = model;
        SendMessageW(m_hWnd, WM_PLUGDEVICE, model, reinterpret_cast<LPARAM>(&device));
        m_host.PumpUntilIdle();
        for (const wchar_t* name : pictures) {
            const std::string what = platform::win32::WideToUtf8(name) + " of model " + std::to_string(model);
            DuiLib::CControlUI* control = Control(name);
            ASSERT_NE(control, nullptr) << what << " is in no layout";
            const std::wstring image = control->GetBkImage().GetData();
            EXPECT_NE(image.find(L"UI/device/"), std::wstring::npos) << what << ": " << platform::win32::WideToUtf8(image);
            const DuiLib::TDrawInfo* info = Pm().GetDrawInfo(image.c_str(), L"");
            ASSERT_NE(info, nullptr) << what;
            EXPECT_NE(Pm().GetImageEx(info->sImageName, info->sResType, info->dwMask), nullptr)
                << what << ": the archive lacks " << platform::win32::WideToUtf8(info->sImageName.GetData());
        }
        SendMessageW(m_hWnd, WM_PULLDEVICE, 0, reinterpret_cast<LPARAM>(&device));
        m_host.PumpUntilIdle();
    }
}

// Every label of a window that shows the controller's firmware shows it in one form, whatever form
// the controller reports (one, two or three bytes as hex digits, or none).
TEST_P(BothWindows, EveryVersionLabelShowsTheFirmwareInOneForm) {
    const struct {
        const wchar_t* reported;
        const wchar_t* shown;
    } cases[] = {{L"31", L"v31"}, {L"0105", L"v0105"}, {L"310205", L"v310205"}, {L"", L"Unknown"}};
    const std::vector<const wchar_t*> labels =
        GetParam().modern ? std::vector<const wchar_t*>{L"labelCurrentDeviceVersion", L"labelCurrentConfigDescription"}
                          : std::vector<const wchar_t*>{L"labelCurrentDeviceVersion", L"labelCurrentDeviceVersion1"};
    for (const auto& c : cases) {
        ScriptedDevice device;
        device.model = VEXO_FENK;
        device.version = c.reported;
        SendMessageW(m_hWnd, WM_PLUGDEVICE, VEXO_FENK, reinterpret_cast<LPARAM>(&device));
        m_host.PumpUntilIdle();
        const std::string reported = platform::win32::WideToUtf8(c.reported);
        for (const wchar_t* label : labels) {
            ASSERT_NE(Control(label), nullptr);
            EXPECT_EQ(std::wstring(Control(label)->GetText().GetData()), c.shown)
                << platform::win32::WideToUtf8(label) << " for " << reported;
        }
        ASSERT_NE(Control(L"label_upgrade_device_version"), nullptr);
        EXPECT_EQ(std::wstring(Control(L"label_upgrade_device_version")->GetText().GetData()),
                  std::wstring(L"Current version ") + c.shown)
            << reported;
        SendMessageW(m_hWnd, WM_PULLDEVICE, 0, reinterpret_cast<LPARAM>(&device));
        m_host.PumpUntilIdle();
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BothWindows, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowKind>& info) {
                             return std::string(info.param.name);
                         });

// ---- the classic window's connect click

struct ConnectCase {
    const char* name;
    int type;
    int model;
    int size;
    int code;
    const wchar_t* version;
    const char* shown; // the left bar's options then shown, in the bar's order
};

void PrintTo(const ConnectCase& c, std::ostream* os) {
    *os << c.name;
}

const char* const kFull = "opt_setting opt_macro opt_upgrade opt_debug";
const ConnectCase kConnectCases[] = {
    {"Fenk", DT_VORBO_SERIES, VEXO_FENK, 280, 0x36, L"300000", kFull},
    {"Tolk", DT_VORBO_SERIES, VEXO_TOLK, 484, 0x37, L"300000", kFull},
    {"Ambriel2Se", DT_VORBO_SERIES, VEXO_AMBRIEL2_SE, 240, 0x35, L"300000", kFull},
    {"Ambriel2Pro", DT_VORBO_SERIES, VEXO_AMBRIEL2_PRO, 280, 0x36, L"300000", kFull},
    {"Ambriel2ProSmallProfile", DT_VORBO_SERIES, VEXO_AMBRIEL2_PRO, 240, 0x36, L"300000", "opt_upgrade"},
    {"FenkHallOldProtocol", DT_VORBO_SERIES, VEXO_FENK_HALL, 280, 0x35, L"300000", "opt_upgrade"},
    {"PrillTouchesNoHighlight", DT_VORBO_SERIES, VEXO_PRILL, 280, 0x36, L"300000",
     "opt_highlight opt_upgrade"},
    {"Torvy2", DT_VORBO_SERIES, VEXO_TORVY2, 484, 0x37, L"300000", kFull},
    {"Torvy2HexVersion", DT_VORBO_SERIES, VEXO_TORVY2, 484, 0x37, L"2A0000", kFull},
    {"Torvy2AtTheThreshold", DT_VORBO_SERIES, VEXO_TORVY2, 484, 0x37, L"292828", "opt_upgrade"},
    {"Torvy2WithoutVersion", DT_VORBO_SERIES, VEXO_TORVY2, 484, 0x37, L"", "opt_upgrade"},
    {"Torvy2SmallProfile", DT_VORBO_SERIES, VEXO_TORVY2, 280, 0x37, L"300000", "opt_upgrade"},
    {"Torvy2OldProtocol", DT_VORBO_SERIES, VEXO_TORVY2, 484, 0x36, L"300000", "opt_upgrade"},
    {"Torvy2Receiver", DT_VORBO_SERIES, VEXO_TORVY2_DONGLE, 0, 0, L"300000", "opt_upgrade"},
    {"Vandrel", DT_VORBO_SERIES, VEXO_VANDREL, 484, 0x37, L"300000", "opt_highlight opt_upgrade"},
    {"UnknownProfileSize", DT_VORBO_SERIES, VEXO_FENK, 300, 0x36, L"300000", "opt_upgrade"},
    {"UnknownProtocol", DT_VORBO_SERIES, VEXO_FENK, 280, 0x33, L"300000", "opt_upgrade"},
    {"UnknownModel", DT_VORBO_SERIES, 1, 280, 0x36, L"300000", kFull},
    {"UpgradeDisk", DT_FENK_UDISK, 0, 0, 0, L"", "opt_highlight opt_upgrade"},
    {"Type18", 18, 0, 0, 0, L"", "opt_highlight opt_upgrade"},
    {"OtherType", 3, 0, 280, 0x36, L"", kFull},
};

class ClassicConnectClick : public ::testing::TestWithParam<ConnectCase>, public MainWindowFixture {
protected:
    void SetUp() override { OpenWindow(kWindows[0]); }
    void TearDown() override { CloseWindow(); }
};

TEST_P(ClassicConnectClick, ShowsTheFunctionsTheRecordedDeviceSupports) {
    const ConnectCase& c = GetParam();
    stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    record.nDeviceType = c.type;
    record.nDeviceSubType = c.model;
    record.nBaseProfileSize = c.size;
    record.nProtocolCode = c.code;
    swprintf_s(record.sDeviceVer, L"%s", c.version);
    // The highlight option is only ever hidden by the click.
    Control(L"opt_highlight")->SetVisible(true);
    ClickOn(L"btn_connect_device");

    std::string shown;
    for (const wchar_t* name :
         {L"opt_keystrock", L"opt_setting", L"opt_macro", L"opt_light", L"opt_highlight", L"opt_upgrade",
          L"opt_calibration", L"opt_debug", L"btnReset"}) {
        ASSERT_NE(Control(name), nullptr);
        if (Control(name)->IsVisible())
            shown += (shown.empty() ? "" : " ") + std::string(name, name + wcslen(name));
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(Visible(L"left_bar"));
    EXPECT_TRUE(Visible(L"vlLeftMainFunctionOptions"));
    EXPECT_FALSE(Visible(L"corp_name"));
    EXPECT_EQ(Control(L"main_logo")->GetPadding().top, 30);
    auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMain"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetCurSel(), 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, ClassicConnectClick, ::testing::ValuesIn(kConnectCases),
                         [](const ::testing::TestParamInfo<ConnectCase>& info) {
                             return std::string(info.param.name);
                         });

class ClassicWindowRoutes : public ::testing::Test, public MainWindowFixture {
protected:
    void SetUp() override { OpenWindow(kWindows[0]); }
    void TearDown() override { CloseWindow(); }
};

TEST_F(ClassicWindowRoutes, TheConnectViewComesBackOnRemovalAfterTheClick) {
    ScriptedDevice device;
    device.model = VEXO_TORVY2;
    device.kvzr = 0x37;
    device.profileSize = 484;
    SendMessageW(m_hWnd, WM_PLUGDEVICE, VEXO_TORVY2, reinterpret_cast<LPARAM>(&device));
    m_host.PumpUntilIdle();
    ClickOn(L"btn_connect_device");
    ASSERT_TRUE(Visible(L"opt_setting"));
    SendMessageW(m_hWnd, WM_PULLDEVICE, 0, reinterpret_cast<LPARAM>(&device));
    m_host.PumpUntilIdle();
    for (const wchar_t* name : {L"opt_setting", L"opt_macro", L"opt_upgrade", L"opt_debug", L"left_bar"})
        EXPECT_FALSE(Visible(name));
    EXPECT_TRUE(Visible(L"corp_name"));
    // The way back in stays in reach while the bottom bar is hidden.
    EXPECT_TRUE(Visible(L"btn_connect_device"));
    EXPECT_EQ(Control(L"main_logo")->GetPadding().top, 7);
    EXPECT_EQ(std::wstring(Control(L"labelDeviceName")->GetText().GetData()), L"no_device_text");
    EXPECT_EQ(std::wstring(Control(L"labelDeviceViewHeading")->GetText().GetData()), L"start_heading_text");
    EXPECT_EQ(std::wstring(Control(L"labelDeviceViewHint")->GetText().GetData()), L"start_hint_classic_text");
}

TEST_F(ClassicWindowRoutes, SelectingTheFirmwareOptionShowsTheUpgradeNotesModallyAndLeavingItDoesNot) {
    std::wstring dialogClass;
    WhenModal([&](HWND hwnd) {
        wchar_t name[64] = {};
        GetClassNameW(hwnd, name, 64);
        dialogClass = name;
        ClickInDialog(hwnd, L"btnOK");
    });
    auto* upgrade = dynamic_cast<DuiLib::COptionUI*>(Control(L"opt_upgrade"));
    auto* setting = dynamic_cast<DuiLib::COptionUI*>(Control(L"opt_setting"));
    ASSERT_NE(upgrade, nullptr);
    ASSERT_NE(setting, nullptr);
    upgrade->Selected(true, true);
    m_host.PumpUntilIdle();
    EXPECT_EQ(m_modalCount, 1);
    EXPECT_EQ(dialogClass, L"FirmwareUpgradeTipDlg_Wnd");
    auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMain"));
    EXPECT_EQ(tabs->GetCurSel(), 6);
    setting->Selected(true, true); // unselects the firmware option of the same group
    m_host.PumpUntilIdle();
    EXPECT_FALSE(upgrade->IsSelected());
    EXPECT_EQ(m_modalCount, 1);
    EXPECT_EQ(tabs->GetCurSel(), 3);
}

// ---- the modern window's focus candidates

class ModernFocusCandidates : public ::testing::Test, public MainWindowFixture {
protected:
    void SetUp() override { OpenWindow(kWindows[2]); }
    void TearDown() override { CloseWindow(); }
    bool Candidate(const wchar_t* name) {
        std::vector<DuiLib::CControlUI*> list;
        static_cast<CMainWndModern*>(m_window)->CollectFocusableControls(Pm().GetRoot(), list);
        return std::find(list.begin(), list.end(), Control(name)) != list.end();
    }
};

TEST_F(ModernFocusCandidates, AreTheShownEnabledControlsOfTheWindowsClasses) {
    DuiLib::CControlUI* connect = Control(L"btn_connect_device");
    ASSERT_NE(connect, nullptr);
    connect->SetEnabled(true);
    EXPECT_TRUE(Candidate(L"btn_connect_device"));
    connect->SetEnabled(false);
    EXPECT_FALSE(Candidate(L"btn_connect_device")) << "a disabled button";
    connect->SetEnabled(true);
    connect->SetVisible(false);
    EXPECT_FALSE(Candidate(L"btn_connect_device")) << "a hidden button";
    connect->SetVisible(true);
    // The function options lie in the main tab's hidden page while the connect view shows.
    EXPECT_FALSE(Candidate(L"optionMainFunctionConfig"));
}

} // namespace
