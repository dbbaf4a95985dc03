// The advanced editor's motion and button remap areas in the modern window over the real skin, against
// libTarnox and a simulated controller of each profile form (280 bytes, protocol 0x36, in the light
// archive; 484 bytes, 0x37, in the dark one). Each edit is checked in the image the controller holds.
#include <gtest/gtest.h>

#include <skinkit/combo.h>
#include <skinkit/label.h>
#include <skinkit/layouts.h>
#include <skinkit/message_filter.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/option.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DeviceTypes.h"
#include "fake_clock.h"
#include "TarnoxLibrary.h"
#include "WindowMessages.h"
#include "advanced/KeymapPage.h"
#include "advanced/MotionPage.h"
#include "app/DeviceBlocks.h"
#include "app/LanguageSetup.h"
#include "app/MainWndModern.h"
#include "controls/GyroscopeCurveUI.h"
#include "controls/MySliderUI.h"
#include "keymap/KeyCapture.h"
#include "keymap/KeymapSelkeyWnd.h"
#include "core/Global.h"
#include "main_window.h"
#include "models/ProfileWire.h"
#include "profile/ProfileAdaptor.h"
#include "simcontroller/SimController.h"
#include "test_window.h"
#include "win32/misc.h"
#include "win32/text.h"

namespace {

using simcontroller::Bytes;
using simcontroller::ModelByUsbId;
using simcontroller::SimController;
using simcontroller::Testbed;

constexpr int kPatienceMs = 90000;
constexpr uint8_t kProfileWrite = 0xD7;
constexpr uint8_t kProfileRead = 0xD6;

device_test::TarnoxLibrary* g_library = nullptr;
std::map<uint8_t, int> g_freed;
void CountingFree(void* block) {
    const auto* bytes = static_cast<const uint8_t*>(block);
    const bool profileReport = bytes[0] == 0xA4 && bytes[1] == 0xD6;
    ++g_freed[bytes[0] == 0xA5 ? bytes[2] : profileReport ? kProfileRead : 0];
    g_library->Free(block);
}

class ArrivalWatch : public DuiLib::IMessageFilterUI {
public:
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool&) override {
        if (uMsg == WM_PLUGDEVICE) ++arrivals;
        if (uMsg == WM_TIMER) ++ticks[wParam];
        return 0;
    }
    int arrivals = 0;
    std::map<WPARAM, int> ticks;
};

struct Form {
    const char* name;
    uint16_t vendorId, productId;
    int protocol;
    const char* archive;
    const wchar_t* keymapLayout; // the remap layout of the model
};

void PrintTo(const Form& form, std::ostream* out) {
    *out << form.name;
}

const Form kForms[] = {
    {"Fenk280", 0x057E, 0x2009, 0x36, "skin_Modern.dll", L"vlKeymap_Fenk"},
    {"Vandrel484", 0x413D, 0x2114, 0x37, "skin_Modern_Dark.dll", L"vlKeymap_Vandrel"},
};

using advanced_test::FakeClock;

class AdvancedAreas : public ::testing::TestWithParam<Form> {
protected:
    void SetUp() override {
        ASSERT_TRUE(Testbed::PreloadActive()) << "run with LD_PRELOAD=libumockdev-preload.so.0";
        ASSERT_TRUE(m_library.Bound());
        g_library = &m_library;
        g_freed.clear();
        m_previous = SetDeviceBlockReleaser(CountingFree);
        auto model = ModelByUsbId(GetParam().vendorId, GetParam().productId);
        ASSERT_TRUE(model.has_value());
        ASSERT_EQ(model->kvzrVersion, GetParam().protocol);
        m_sim = std::make_unique<SimController>(m_testbed, *model);
        mainwnd_test::UseArchive(GetParam().archive);
        m_window = new CMainWndModern();
        m_hWnd = mainwnd_test::CreateShown(*m_window, m_host);
        ASSERT_NE(m_hWnd, nullptr);
        m_window->m_PaintManager.AddMessageFilter(&m_watch);
        m_host.SetModalLoopHook([this](HWND hwnd) { OnModal(hwnd); });
        m_manager = m_library.Create(m_hWnd);
        ASSERT_NE(m_manager, nullptr);
        ASSERT_TRUE(Pump([&] { return m_watch.arrivals > 0 && m_manager->GetDevType() == DT_VORBO_SERIES; }));
        stGlobalParam& param = *CGlobal::GetInstance()->GetGlobalParam();
        param.pDevice = m_manager;
        param.nDeviceType = m_manager->GetDevType();
        param.nProtocolCode = GetParam().protocol;
        ASSERT_TRUE(Pump([&] { return g_freed[0xE1] >= 1; })) << "the connection did not finish";
        // The window takes the first report after a connection for itself; the pages see the later ones.
        ASSERT_TRUE(Pump([&] {
            DuiLib::CControlUI* connect = Control(L"btn_connect_device");
            return !connect || connect->IsEnabled();
        }));
        testwin::Drain();
        dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMain"))->SelectItem(2);
        m_host.PumpUntilIdle();
        m_requestsCleared += Commands(kProfileRead).size();
        m_sim->ClearRecords();
    }
    void TearDown() override {
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = nullptr;
        m_host.SetModalLoopHook(nullptr);
        if (m_hWnd && IsWindow(m_hWnd)) m_window->m_PaintManager.RemoveMessageFilter(&m_watch);
        if (m_manager) m_library.Destroy(m_manager);
        testwin::Drain();
        mainwnd_test::DestroyAndDrain(m_hWnd);
        m_sim.reset();
        SetDeviceBlockReleaser(m_previous);
        g_library = nullptr;
        EXPECT_TRUE(m_modalHooks.empty()) << m_modalHooks.size() << " dialogs expected did not open";
    }

    bool Pump(const std::function<bool()>& done) { return testwin::PumpUntil(done, kPatienceMs); }
    DuiLib::CControlUI* Control(const std::wstring& name) const {
        return m_window->m_PaintManager.FindControl(name.c_str());
    }
    template <class T> T* ControlAs(const std::wstring& name) const {
        auto* control = dynamic_cast<T*>(Control(name));
        EXPECT_NE(control, nullptr) << platform::win32::WideToUtf8(name);
        return control;
    }
    std::wstring TextOf(const std::wstring& name) const {
        DuiLib::CControlUI* control = Control(name);
        return control ? control->GetText().GetData() : L"?";
    }
    static std::wstring Attr(DuiLib::CControlUI* control, const wchar_t* name) {
        const wchar_t* value = control ? control->GetCustomAttribute(name) : nullptr;
        return value ? value : L"";
    }
    void ShowArea(const wchar_t* option) {
        ControlAs<DuiLib::COptionUI>(option)->Selected(true, true);
        m_host.PumpUntilIdle();
    }
    void Notify(DuiLib::CControlUI* control, const wchar_t* type, WPARAM wParam = 0, LPARAM lParam = 0) {
        ASSERT_NE(control, nullptr);
        m_window->m_PaintManager.SendNotify(control, type, wParam, lParam);
    }
    // Pictures for people to look at, when asked for: the light archive in Japanese as well.
    void Render(const std::string& name) {
        const char* dir = std::getenv("KORVANE_RENDER_DIR");
        if (!dir) return;
        const auto write = [&](const std::string& language) {
            m_window->m_PaintManager.GetRoot()->NeedUpdate();
            m_host.PumpUntilIdle();
            const std::string path = std::string(dir) + "/" + name + language + "_" + GetParam().name + ".png";
            EXPECT_TRUE(m_host.WritePng(m_hWnd, path.c_str()));
        };
        write("");
        if (GetParam().protocol != 0x36) return;
        const int language = ChooseLanguage();
        ASSERT_TRUE(ApplyLanguage(3));
        write("_jp");
        ApplyLanguage(language);
    }

    // ---- the controller's side
    std::vector<Bytes> Commands(uint8_t command) const {
        std::vector<Bytes> out;
        for (const Bytes& c : m_sim->ReceivedCommands()) {
            const bool isLong = c.size() > 4 && c[0] == 0xA4 && c[1] == command;
            const bool isShort = c.size() > 2 && c[0] == 0xA5 && c[2] == command;
            if (isLong || isShort) out.push_back(c);
        }
        return out;
    }
    stProfile Decode(const uint8_t* wire) const {
        Bytes image(wire, wire + m_sim->Model().profileSize);
        profile_wire::SwapFields(uint8_t(GetParam().protocol), image.data(), image.size());
        stProfile profile;
        if (GetParam().protocol == 0x36) {
            gamepad_set_280_v36_t set;
            std::memcpy(&set, image.data(), sizeof set);
            CProfileAdaptor::ExtractFromPadSet_280_v36(set, profile);
        } else {
            gamepad_set_484_v37_t set;
            std::memcpy(&set, image.data(), sizeof set);
            CProfileAdaptor::ExtractFromPadSet_484_v37(set, profile);
        }
        return profile;
    }
    size_t WriteCount() const { return Commands(kProfileWrite).size(); }
    size_t ReadCount() const { return Commands(kProfileRead).size(); }
    stProfile ControllerProfile() const {
        const Bytes image = m_sim->Profile();
        return Decode(image.data());
    }
    bool AllReportsAnswered() {
        return size_t(g_freed[kProfileRead]) >= m_requestsCleared + Commands(kProfileRead).size();
    }
    // The controller holds the profile, and every page shows its report.
    void Hold(const stProfile& profile) {
        CProfileAdaptor* adaptor = CProfileAdaptor::GetInstance();
        Bytes image;
        if (GetParam().protocol == 0x36) {
            gamepad_set_280_v36_t set;
            adaptor->Implant2PadSet_v36(profile, set);
            image.assign(reinterpret_cast<uint8_t*>(&set), reinterpret_cast<uint8_t*>(&set) + sizeof set);
        } else {
            gamepad_set_484_v37_t set;
            adaptor->Implant2PadSet_v37(profile, set);
            image.assign(reinterpret_cast<uint8_t*>(&set), reinterpret_cast<uint8_t*>(&set) + sizeof set);
        }
        profile_wire::SwapFields(uint8_t(GetParam().protocol), image.data(), image.size());
        m_sim->SetProfile(image);
        const size_t asked = ReadCount();
        ASSERT_TRUE(m_manager->GetBaseProfile());
        ASSERT_TRUE(Pump([&] { return ReadCount() > asked && AllReportsAnswered(); }));
        testwin::Drain();
        m_host.PumpUntilIdle();
    }
    // Waits for the write an action caused and, when it asked for one, the report that followed.
    void AwaitWrite(size_t writesBefore, size_t readsBefore, bool report) {
        ASSERT_TRUE(Pump([&] {
            return WriteCount() > writesBefore && (!report || ReadCount() > readsBefore) && AllReportsAnswered();
        }));
        testwin::Drain();
        m_host.PumpUntilIdle();
    }

    // ---- modal windows: the next one opened is handed to the hook, once
    void WhenOpen(std::function<void(DuiLib::WindowImplBase&)> hook) { m_modalHooks.push_back(std::move(hook)); }
    void OnModal(HWND hwnd) {
        auto* wnd = dynamic_cast<DuiLib::WindowImplBase*>(
            reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
        ASSERT_NE(wnd, nullptr);
        if (m_modalHooks.empty()) {
            ADD_FAILURE() << "an unexpected dialog opened";
            wnd->Close(0);
            return;
        }
        const auto hook = std::move(m_modalHooks.front());
        m_modalHooks.pop_front();
        hook(*wnd);
    }

    Testbed m_testbed;
    std::unique_ptr<SimController> m_sim;
    device_test::TarnoxLibrary m_library;
    DuiLib::COffscreenHost m_host;
    CMainWndModern* m_window = nullptr;
    HWND m_hWnd = nullptr;
    IDevice* m_manager = nullptr;
    DeviceBlockReleaser m_previous = nullptr;
    ArrivalWatch m_watch;
    std::deque<std::function<void(DuiLib::WindowImplBase&)>> m_modalHooks;
    size_t m_requestsCleared = 0;
};

// ---- motion

class MotionArea : public AdvancedAreas {
protected:
    void SetUp() override {
        AdvancedAreas::SetUp();
        if (HasFatalFailure()) return;
        ShowArea(L"optionMotionInAdvanceConfig");
    }
    static stProfile WithMotion(int stick, int mode, std::vector<int> keys = {}) {
        stProfile profile;
        profile.motion.enumSensorModeThis = stick;
        profile.motion.enumResponseMode = mode;
        profile.motion.vecTriggerKeys = std::move(keys);
        return profile;
    }
    bool Enabled(const std::wstring& name) const { return Control(name)->IsEnabled(); }
    bool Visible(const std::wstring& name) const { return Control(name)->IsVisible(); }
    bool Selected(const std::wstring& name) const { return ControlAs<DuiLib::COptionUI>(name)->IsSelected(); }
    static const wchar_t* Option(int code) { return CAdvanceConfigMotionVirtualWnd::kTriggerKeyOptions[code]; }
    static std::set<int> Keys(const stProfile& profile) {
        return {profile.motion.vecTriggerKeys.begin(), profile.motion.vecTriggerKeys.end()};
    }
};

TEST_P(MotionArea, TheDefaultsShowTheirValuesWithEverythingButTheStickChoiceDisabledAndWriteNothing) {
    Hold(stProfile());
    EXPECT_EQ(WriteCount(), 0u) << "the fill wrote to the controller";
    EXPECT_EQ(ControlAs<DuiLib::CComboUI>(L"comboBoxSimulationJoystick")->GetCurSel(), 0);
    EXPECT_EQ(TextOf(L"gyroscope_sens_value"), L"60");
    EXPECT_EQ(TextOf(L"gyroscope_hvratio_value"), L"1.0");
    EXPECT_EQ(TextOf(L"gyroscope_response_value"), L"42");
    EXPECT_EQ(TextOf(L"gyroscope_deadzone_value"), L"0");
    EXPECT_EQ(TextOf(L"label_gyroscope_response_deadzone_value"), L"42,0");
    EXPECT_EQ(ControlAs<CGyroscopeCurveUI>(L"gyroscope_curve")->GetMoveResp(), 42);
    EXPECT_TRUE(Enabled(L"comboBoxSimulationJoystick"));
    for (const wchar_t* name : {L"comboBoxResponseMode", L"myslider_gyroscope_sens", L"myslider_gyroscope_deadzone",
                                L"comboBox_MotionAxialSimulation", L"checkBox_axis_reversal_x", L"option_A"})
        EXPECT_FALSE(Enabled(name)) << platform::win32::WideToUtf8(name);
    for (const wchar_t* name : {L"vlMotionResponseMode", L"vlMotionOptions2", L"vlMotionAxialRollback"})
        EXPECT_FALSE(Visible(name)) << platform::win32::WideToUtf8(name);
}

TEST_P(MotionArea, TheStickAndResponseModeDecideWhatIsShownEnabledAndSelected) {
    const struct {
        int stick, mode;
        bool options2, rollback, keysShown, sliders, keysEnabled;
    } cases[] = {
        {1, 0, false, true, false, false, false},
        {1, 1, false, true, true, false, true},
        {2, 2, true, true, true, true, true},
        {2, 0, true, true, false, true, false},
        {0, 1, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick " << c.stick << " mode " << c.mode);
        Hold(WithMotion(c.stick, c.mode, {4, 12}));
        EXPECT_EQ(Visible(L"vlMotionOptions2"), c.options2);
        EXPECT_EQ(Visible(L"vlMotionAxialSimulation"), c.options2);
        EXPECT_EQ(Visible(L"controlMotionSeperator"), c.options2);
        EXPECT_EQ(Visible(L"vlMotionAxialRollback"), c.rollback);
        EXPECT_EQ(Visible(L"vlMotionResponseMode"), c.stick != 0);
        EXPECT_EQ(Visible(L"tileLayoutMotionResponseKey"), c.stick != 0 && c.mode != 0);
        EXPECT_EQ(Enabled(L"myslider_gyroscope_sens"), c.sliders);
        EXPECT_EQ(Enabled(L"comboBox_MotionAxialSimulation"), c.sliders);
        EXPECT_EQ(Enabled(L"comboBoxResponseMode"), c.stick != 0);
        EXPECT_EQ(Enabled(L"checkBox_axis_reversal_y"), c.stick != 0);
        EXPECT_EQ(Enabled(L"option_Up"), c.keysEnabled);
        EXPECT_EQ(Selected(L"option_A"), c.keysShown);
        EXPECT_EQ(Selected(L"option_Up"), c.keysShown);
        EXPECT_FALSE(Selected(L"option_B"));
    }
}

TEST_P(MotionArea, EachEditReachesTheControllersProfile) {
    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<void(stProfile&)> expect;
        bool report;
    };
    const Case cases[] = {
        {"the right stick by the combo box",
         [&] { ControlAs<DuiLib::CComboUI>(L"comboBoxSimulationJoystick")->SelectItem(2); },
         [](stProfile& p) { p.motion.enumSensorModeThis = 2; }, true},
        {"holding by a button", [&] { Notify(Control(L"btnResponseMode_KeepPressing"), L"click"); },
         [](stProfile& p) { p.motion.enumResponseMode = 2; }, true},
        {"a trigger key joins", [&] { ControlAs<DuiLib::COptionUI>(L"option_A")->Selected(true); },
         [](stProfile& p) { p.motion.vecTriggerKeys = {0, 4}; }, true},
        {"a trigger key leaves", [&] { ControlAs<DuiLib::COptionUI>(L"option_LB")->Selected(false); },
         [](stProfile& p) { p.motion.vecTriggerKeys = {4}; }, true},
        {"the Y axis by its option", [&] { ControlAs<DuiLib::COptionUI>(L"opt_axis_y")->Selected(true); },
         [](stProfile& p) { p.motion.nAxialSimulation = 1; }, true},
        {"the Z axis by its button", [&] { Notify(Control(L"btnMotionAxialSimulation_Z"), L"click"); },
         [](stProfile& p) { p.motion.nAxialSimulation = 0; }, true},
        {"the X axis reversed", [&] { ControlAs<DuiLib::COptionUI>(L"checkBox_axis_reversal_x")->Selected(true); },
         [](stProfile& p) { p.motion.bAxisReversal_x = 1; }, false},
        {"a slider let go",
         [&] {
             auto* slider = ControlAs<CMySliderUI>(L"myslider_gyroscope_hvratio");
             slider->SetValue(17, true);
         },
         [](stProfile& p) { p.motion.nHVRatio = 17; }, false},
    };
    Hold(WithMotion(1, 1, {0}));
    stProfile expected = ControllerProfile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t writes = WriteCount(), reads = ReadCount();
        c.act();
        AwaitWrite(writes, reads, c.report);
        c.expect(expected);
        const stProfile held = ControllerProfile();
        EXPECT_EQ(held.motion.enumSensorModeThis, expected.motion.enumSensorModeThis);
        EXPECT_EQ(held.motion.enumResponseMode, expected.motion.enumResponseMode);
        EXPECT_EQ(Keys(held), Keys(expected));
        EXPECT_EQ(held.motion.nAxialSimulation, expected.motion.nAxialSimulation);
        EXPECT_EQ(held.motion.bAxisReversal_x, expected.motion.bAxisReversal_x);
        EXPECT_EQ(held.motion.nHVRatio, expected.motion.nHVRatio);
        EXPECT_EQ(held.motion.nSensitivity, expected.motion.nSensitivity);
        EXPECT_EQ(ReadCount() > reads, c.report);
    }
    EXPECT_EQ(TextOf(L"gyroscope_hvratio_value"), L"1.7");
    EXPECT_EQ(TextOf(L"checkBox_axis_reversal_x"), L"X axis reversed");
    ShowArea(L"optionMotionInAdvanceConfig");
    Render("advanced_editor_motion");
}

TEST_P(MotionArea, DraggingOrReselectingWritesNothingAndAChangedStickClearsTheReversalOnScreenOnly) {
    Hold(WithMotion(2, 1, {}));
    stProfile reversed = ControllerProfile();
    reversed.motion.bAxisReversal_x = 1;
    reversed.motion.bAxisReversal_y = 1;
    Hold(reversed);
    EXPECT_TRUE(Selected(L"checkBox_axis_reversal_y"));
    m_sim->ClearRecords();
    m_requestsCleared = size_t(g_freed[kProfileRead]);
    // Dragging moves the labels only; the same item again sends nothing.
    auto* slider = ControlAs<CMySliderUI>(L"myslider_gyroscope_response");
    slider->SetValue(80, false);
    Notify(slider, L"movevaluechanged");
    EXPECT_EQ(TextOf(L"label_gyroscope_response_deadzone_value"), L"80,0");
    Notify(Control(L"btnSimulationJoystick_Right"), L"click");
    ControlAs<DuiLib::CComboUI>(L"comboBoxResponseMode")->SelectItem(1);
    m_host.PumpUntilIdle();
    EXPECT_EQ(WriteCount(), 0u);

    const size_t writes = WriteCount();
    Notify(Control(L"btnSimulationJoystick_Left"), L"click");
    EXPECT_FALSE(Selected(L"checkBox_axis_reversal_x"));
    EXPECT_EQ(TextOf(L"checkBox_axis_reversal_x"), L"X axis normal");
    AwaitWrite(writes, 0, true);
    const stProfile written = Decode(Commands(kProfileWrite).front().data() + 4);
    EXPECT_EQ(written.motion.enumSensorModeThis, 1);
    EXPECT_EQ(written.motion.bAxisReversal_x, 1) << "the stick change rewrote the reversal";
    // The controller's report shows what it holds.
    EXPECT_TRUE(Selected(L"checkBox_axis_reversal_x"));
}

TEST_P(MotionArea, AValueBeyondASlidersRangeShowsItsEndAndStaysStored) {
    stProfile profile = WithMotion(2, 0);
    profile.motion.nSensitivity = 120;
    profile.motion.nDeadzone = 70;
    Hold(profile);
    EXPECT_EQ(TextOf(L"gyroscope_sens_value"), L"100");
    EXPECT_EQ(TextOf(L"gyroscope_deadzone_value"), L"50");
    EXPECT_EQ(ControlAs<CGyroscopeCurveUI>(L"gyroscope_curve")->GetDeadZoneComp(), 50);
    EXPECT_EQ(WriteCount(), 0u);
    EXPECT_EQ(ControllerProfile().motion.nSensitivity, 120);
}

INSTANTIATE_TEST_SUITE_P(BothProfileForms, MotionArea, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- button remap

class KeymapArea : public AdvancedAreas {
protected:
    void SetUp() override {
        AdvancedAreas::SetUp();
        if (HasFatalFailure()) return;
        const stGlobalParam& param = *CGlobal::GetInstance()->GetGlobalParam();
        m_type = param.nDeviceType;
        m_model = param.nDeviceSubType;
        ShowArea(L"optionKeymapInAdvanceConfig");
        m_page = dynamic_cast<CAdvanceConfigKeymapVirtualWnd*>(m_window->GetVirtualWnd(L"AdvanceConfigKeymapVirtualWnd"));
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override {
        stGlobalParam& param = *CGlobal::GetInstance()->GetGlobalParam();
        param.nDeviceType = m_type;
        param.nDeviceSubType = m_model;
        AdvancedAreas::TearDown();
    }
    DuiLib::CControlUI* In(const std::wstring& layout, const std::wstring& name) const {
        return m_window->m_PaintManager.FindSubControlByName(Control(layout), name.c_str());
    }
    DuiLib::CControlUI* Key(const std::wstring& name) const {
        DuiLib::CControlUI* control = In(m_page->CurrentLayout(), name);
        EXPECT_NE(control, nullptr) << platform::win32::WideToUtf8(name);
        return control;
    }
    DuiLib::CCheckBoxUI* Box(int key) const {
        return dynamic_cast<DuiLib::CCheckBoxUI*>(Key(CAdvanceConfigKeymapVirtualWnd::CheckBoxName(key)));
    }
    std::wstring Text(const std::wstring& name) const { return Key(name)->GetText().GetData(); }
    DWORD Colour(const std::wstring& name) const { return dynamic_cast<DuiLib::CLabelUI*>(Key(name))->GetTextColor(); }
    DWORD Highlight() const { return ControlAs<DuiLib::CLabelUI>(L"labelSkinConfig")->GetTextColor(); }
    // What a plug of that controller tells the page.
    void Plug(int type, int model) {
        stGlobalParam& param = *CGlobal::GetInstance()->GetGlobalParam();
        param.nDeviceType = type;
        param.nDeviceSubType = model;
        BOOL handled = TRUE;
        m_page->HandleCustomMessage(WM_PLUGDEVICE, 0, 0, handled);
        m_host.PumpUntilIdle();
    }
    static stProfile WithBinding(int key, int type, std::vector<int> keys, bool turbo) {
        stProfile profile;
        profile.keymap[key].nMapType = type;
        profile.keymap[key].vecKeys = std::move(keys);
        profile.keymap[key].bTurbo = turbo;
        return profile;
    }
    // Waits until the controller holds the key's record and the page has seen the report asked for
    // after it.
    void AwaitKeyRecord(int key, const stKeyMap& record, size_t readsBefore) {
        ASSERT_TRUE(Pump([&] {
            return ControllerProfile().keymap[key] == record && ReadCount() > readsBefore && AllReportsAnswered();
        }));
        testwin::Drain();
        m_host.PumpUntilIdle();
    }
    static stKeyMap Record(int key, int type, std::vector<int> keys, int turbo) {
        stKeyMap record;
        record.nKey = key;
        record.nMapType = type;
        record.vecKeys = std::move(keys);
        record.bTurbo = turbo;
        return record;
    }

    CAdvanceConfigKeymapVirtualWnd* m_page = nullptr;
    int m_type = 0, m_model = 0;
};

TEST_P(KeymapArea, EachModelGetsItsLayoutAndOnlyTheUnrecognisedOneCaptures) {
    EXPECT_EQ(m_page->CurrentLayout(), GetParam().keymapLayout);
    const struct {
        int type, model;
        const wchar_t* layout;
        int item;
        bool capture;
    } cases[] = {
        {DT_VORBO_SERIES, VEXO_AMBRIEL2_PRO, L"vlKeymap_Ambriel2_Pro", 3, false},
        {DT_VORBO_SERIES, VEXO_TORVY2, L"vlKeymap_Torvy2", 5, false},
        {DT_VORBO_SERIES, VEXO_TORVY2_DONGLE, L"vlKeymap_Torvy2", 5, false},
        {DT_VORBO_SERIES, VEXO_FENK_HALL, L"vlKeymap_FenkHall", 1, false},
        {DT_VORBO_SERIES, VEXO_DEVICE_UNK, L"vlKeymap_Generic", 8, true},
        {1, VEXO_VANDREL, L"vlKeymap_Generic", 8, true}, // not a controller: nothing changes
        {DT_VORBO_SERIES, VEXO_VANDREL, L"vlKeymap_Vandrel", 7, false},
    };
    auto* tab = ControlAs<DuiLib::CTabLayoutUI>(L"tabLayoutKeymap");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.model);
        Plug(c.type, c.model);
        EXPECT_EQ(m_page->CurrentLayout(), c.layout);
        EXPECT_EQ(tab->GetCurSel(), c.item);
        EXPECT_EQ(tab->GetItemIndex(Control(c.layout)), c.item);
        for (int key : {0, 4, 20}) {
            EXPECT_EQ(Key(CAdvanceConfigKeymapVirtualWnd::CheckBoxName(key))->IsVisible(), c.capture);
            EXPECT_EQ(Key(CAdvanceConfigKeymapVirtualWnd::ButtonName(key))->IsVisible(), !c.capture);
        }
        BOOL handled = FALSE;
        m_page->HandleCustomMessage(WM_PageSwitch, 0, 0, handled);
        EXPECT_EQ(m_window->m_PaintManager.GetFocus(),
                  Key(c.capture ? L"checkboxKeymap_LB" : L"btnKeymap_LB"));
    }
}

TEST_P(KeymapArea, TheFillShowsEachBindingBesideItsKeyAndMatchesEntriesByTheirKey) {
    Hold(stProfile());
    stProfile profile;
    profile.keymap[4] = Record(4, 1, {4}, 0);            // A on keyboard key 4 still counts as its own
    profile.keymap[5] = Record(5, 1, {162, 65}, 0);      // B on L CTRL+A
    profile.keymap[7] = Record(7, 0, {7}, 1);            // Y itself with turbo
    profile.keymap[0] = Record(14, 0, {4, 5}, 0);        // RB's entry in M1's place
    profile.keymap[14] = Record(-1, 0, {-1}, 0);
    m_page->FillKeymaps(&profile);
    const struct {
        const wchar_t* key;
        const wchar_t *type, *indexes, *label;
        bool labelShown, turbo;
    } cases[] = {
        {L"A", L"1", L"4", L"", false, false},
        {L"B", L"1", L"162[||||]65", L"L CTRL+A", true, false},
        {L"Y", L"0", L"7", L"", false, true},
        {L"RB", L"0", L"4[||||]5", L"A+B", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::win32::WideToUtf8(c.key));
        for (const std::wstring& control : {std::wstring(L"btnKeymap_") + c.key, std::wstring(L"checkboxKeymap_") + c.key}) {
            EXPECT_EQ(Attr(Key(control), L"KeyType"), c.type);
            EXPECT_EQ(Attr(Key(control), L"KeyIndexs"), c.indexes);
            EXPECT_EQ(std::wstring(Key(control)->GetBkImage().GetData()).empty(), !c.turbo);
        }
        const std::wstring label = std::wstring(L"labelKeymap_") + c.key;
        EXPECT_EQ(Key(label)->IsVisible(), c.labelShown);
        EXPECT_EQ(Key(label + L"_Arrow")->IsVisible(), c.labelShown);
        if (c.labelShown) {
            EXPECT_EQ(Text(label), c.label);
        }
        EXPECT_EQ(Colour(std::wstring(L"btnKeymap_") + c.key) == Highlight(), c.labelShown);
    }
    EXPECT_EQ(Attr(Key(L"btnKeymap_B"), L"Keys"), L"L CTRL[||||]A");
    EXPECT_EQ(Attr(Key(L"btnKeymap_M1"), L"KeyIndexs"), L"0") << "an entry was matched by its place";
    // A plain key keeps the skin's own colour, readable on the theme.
    EXPECT_EQ(Colour(L"btnKeymap_A"), Colour(L"btnKeymap_M1"));
}

// The turbo picture is a key control's background: the state pictures above it must leave it showing,
// for the picker's buttons and the capture check boxes, at rest and focused.
TEST_P(KeymapArea, ATurboKeyShowsTheTurboPictureOnScreen) {
    stProfile profile;
    profile.keymap[7] = Record(7, 0, {7}, 1); // Y with turbo, X without
    const struct {
        int model;
        const wchar_t *turbo, *plain;
        bool focused;
    } cases[] = {
        {GetParam().protocol == 0x36 ? VEXO_FENK : VEXO_VANDREL, L"btnKeymap_Y", L"btnKeymap_X", false},
        {GetParam().protocol == 0x36 ? VEXO_FENK : VEXO_VANDREL, L"btnKeymap_Y", L"btnKeymap_X", true},
        {VEXO_DEVICE_UNK, L"checkboxKeymap_Y", L"checkboxKeymap_X", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::win32::WideToUtf8(c.turbo) + (c.focused ? " focused" : ""));
        Plug(DT_VORBO_SERIES, c.model);
        m_page->FillKeymaps(&profile);
        if (c.focused) Key(c.turbo)->SetFocus();
        m_host.PumpUntilIdle();
        // The middle of the picture's place, in each key.
        const RECT turbo = Key(c.turbo)->GetPos(), plain = Key(c.plain)->GetPos();
        ASSERT_GT(turbo.right - turbo.left, 0);
        EXPECT_NE(m_host.PixelAt(m_hWnd, turbo.left + 7, turbo.top + 10),
                  m_host.PixelAt(m_hWnd, plain.left + 7, plain.top + 10));
    }
}

TEST_P(KeymapArea, APickedBindingReachesTheControllersKeyRecordAndACancelledOneNothing) {
    Hold(WithBinding(4, 1, {162, 65}, false));
    EXPECT_EQ(Text(L"labelKeymap_A"), L"L CTRL+A");
    WhenOpen([&](DuiLib::WindowImplBase& wnd) {
        auto* picker = dynamic_cast<CKeymapSelkeyWnd*>(&wnd);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->GetTurboState(), CKeymapSelkeyWnd::kTurboOff);
        auto* turbo = dynamic_cast<DuiLib::COptionUI*>(wnd.m_PaintManager.FindControl(L"checkBoxTurbo"));
        ASSERT_NE(turbo, nullptr);
        EXPECT_TRUE(turbo->IsVisible());
        dynamic_cast<DuiLib::COptionUI*>(wnd.m_PaintManager.FindControl(L"opt_pad_key"))->Selected(true);
        dynamic_cast<DuiLib::COptionUI*>(wnd.m_PaintManager.FindControl(L"btn_key_b"))->Selected(true);
        turbo->Selected(true);
        wnd.m_PaintManager.SendNotify(wnd.m_PaintManager.FindControl(L"btnConfirm"), L"click");
    });
    const size_t reads = ReadCount();
    Notify(Key(L"btnKeymap_A"), L"click");
    AwaitKeyRecord(4, Record(4, 0, {5}, 1), reads);
    EXPECT_EQ(Text(L"labelKeymap_A"), L"B");
    EXPECT_FALSE(std::wstring(Key(L"btnKeymap_A")->GetBkImage().GetData()).empty());

    const size_t writes = WriteCount();
    WhenOpen([&](DuiLib::WindowImplBase& wnd) {
        EXPECT_EQ(dynamic_cast<CKeymapSelkeyWnd*>(&wnd)->GetTurboState(), CKeymapSelkeyWnd::kTurboHidden);
        EXPECT_FALSE(wnd.m_PaintManager.FindControl(L"checkBoxTurbo")->IsVisible());
        dynamic_cast<DuiLib::COptionUI*>(wnd.m_PaintManager.FindControl(L"btn_key_b"))->Selected(true);
        wnd.m_PaintManager.SendNotify(wnd.m_PaintManager.FindControl(L"btnCancel"), L"click");
    });
    Notify(Key(L"btnKeymap_Share"), L"click");
    m_host.PumpUntilIdle();
    EXPECT_EQ(WriteCount(), writes);
    EXPECT_EQ(Attr(Key(L"btnKeymap_Share"), L"KeyIndexs"), L"18");
    Render("advanced_editor_keymap");
}

struct CaptureCase {
    const char* what;
    std::vector<WPARAM> keys;
    std::vector<int> bound;
};

TEST_P(KeymapArea, AKeyboardCaptureTakesUpToThreeKeysWithOneModifierFirst) {
    Plug(DT_VORBO_SERIES, VEXO_DEVICE_UNK);
    Hold(stProfile());
    const CaptureCase cases[] = {
        {"the third other key is too many", {'A', 'B', 'C'}, {65, 66}},
        {"the third key ends it", {VK_LCONTROL, 'A', 'B'}, {162, 65, 66}},
        {"the modifier goes first", {'A', VK_SHIFT}, {160, 65}},
        {"one modifier at most", {VK_CONTROL, VK_SHIFT, 'A'}, {162, 65}},
    };
    FakeClock clock(GetTickCount64());
    for (const CaptureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t reads = ReadCount();
        Box(5)->Selected(true);
        EXPECT_EQ(Attr(Box(5), L"KeyType"), L"-1");
        EXPECT_EQ(Text(L"labelKeymap_B"), L"Press the keys to bind");
        for (WPARAM key : c.keys) SendMessageW(m_hWnd, WM_KEYDOWN, key, 0);
        clock.Advance(150);
        ASSERT_TRUE(Pump([&] { return !Box(5)->IsSelected(); }));
        AwaitKeyRecord(5, Record(5, 1, c.bound, 0), reads);
        EXPECT_EQ(Attr(Box(5), L"KeyType"), L"1");
        EXPECT_TRUE(Key(L"labelKeymap_B")->IsVisible());
    }
    Render("advanced_editor_keymap_capture");
}

TEST_P(KeymapArea, AControllerCaptureTakesButtonsInBitOrderAndRefusesKeyboardKeys) {
    Plug(DT_VORBO_SERIES, VEXO_DEVICE_UNK);
    Hold(WithBinding(12, 0, {12}, true));
    FakeClock clock(GetTickCount64());
    const size_t reads = ReadCount();
    Box(12)->Selected(true);
    SimController::InputState state;
    state.keys = (1u << 13) | (1u << 2);
    m_sim->SendInputReport(state);
    ASSERT_TRUE(Pump([&] { return Attr(Box(12), L"KeyType") == L"0"; }));
    SendMessageW(m_hWnd, WM_KEYDOWN, 'A', 0);
    clock.Advance(150);
    ASSERT_TRUE(Pump([&] { return !Box(12)->IsSelected(); }));
    // The turbo flag goes through the capture unchanged.
    AwaitKeyRecord(12,
                   Record(12, 0, {CProfileAdaptor::Transform2AppKey(1u << 2), CProfileAdaptor::Transform2AppKey(1u << 13)}, 1),
                   reads);
}

TEST_P(KeymapArea, AReportLandingDuringACaptureKeepsWhatItTook) {
    Plug(DT_VORBO_SERIES, VEXO_DEVICE_UNK);
    Hold(WithBinding(7, 1, {162, 67}, false));
    FakeClock clock(GetTickCount64());
    Box(7)->Selected(true);
    SendMessageW(m_hWnd, WM_KEYDOWN, 'Z', 0);
    // The read-back of a capture just ended, say, arrives now.
    const size_t asked = ReadCount();
    ASSERT_TRUE(m_manager->GetBaseProfile());
    ASSERT_TRUE(Pump([&] { return ReadCount() > asked && AllReportsAnswered(); }));
    EXPECT_EQ(Attr(Box(7), L"KeyIndexs"), L"90");
    EXPECT_EQ(Attr(Key(L"btnKeymap_Y"), L"KeyIndexs"), L"162[||||]67");
    SendMessageW(m_hWnd, WM_KEYDOWN, VK_LSHIFT, 0);
    const size_t reads = ReadCount();
    clock.Advance(150);
    ASSERT_TRUE(Pump([&] { return !Box(7)->IsSelected(); }));
    AwaitKeyRecord(7, Record(7, 1, {160, 90}, 0), reads);
}

TEST_P(KeymapArea, AnIdleCaptureEndsAfterTwoSecondsAndTheControllerShowsTheOldBindingAgain) {
    Plug(DT_VORBO_SERIES, VEXO_DEVICE_UNK);
    Hold(WithBinding(6, 1, {162, 67}, false));
    FakeClock clock(GetTickCount64());
    Box(6)->Selected(true);
    const size_t writes = WriteCount();
    const int ticks = m_watch.ticks[key_capture::kTimeoutTimer];
    clock.Advance(1500);
    ASSERT_TRUE(Pump([&] { return m_watch.ticks[key_capture::kTimeoutTimer] > ticks; }));
    testwin::Drain();
    EXPECT_TRUE(Box(6)->IsSelected()) << "ended before its time";
    clock.Advance(1000);
    ASSERT_TRUE(Pump([&] { return !Box(6)->IsSelected(); }));
    ASSERT_TRUE(Pump([&] { return WriteCount() > writes && AllReportsAnswered(); }));
    ASSERT_TRUE(Pump([&] { return Text(L"labelKeymap_X") == L"L CTRL+C"; }));
    EXPECT_EQ(ControllerProfile().keymap[6], Record(6, 1, {162, 67}, 0));
}

TEST_P(KeymapArea, AControlTheControllerNeverFilledRefusesAnEdit) {
    // The layout of the unrecognised controller has not been shown a report yet.
    Plug(DT_VORBO_SERIES, VEXO_DEVICE_UNK);
    const stKeyMap m1 = ControllerProfile().keymap[0];
    Box(4)->Selected(true);
    EXPECT_FALSE(Box(4)->IsSelected());
    Plug(DT_VORBO_SERIES, m_model);
    Key(L"btnKeymap_A")->RemoveCustomAttribute(L"iDefaultKey");
    Notify(Key(L"btnKeymap_A"), L"click"); // no picker opens
    m_host.PumpUntilIdle();
    EXPECT_EQ(WriteCount(), 0u);
    EXPECT_EQ(ControllerProfile().keymap[0], m1);
}

INSTANTIATE_TEST_SUITE_P(BothProfileForms, KeymapArea, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
