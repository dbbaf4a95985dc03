#pragma once
// The stick pages in the modern window over the real skin, against libTarnox and a simulated controller
// of each profile form: 280 bytes (protocol 0x36) and 484 bytes (0x37). The skin holds the stick area
// once per protocol with the same names; the fixture finds controls in the group of the connected
// protocol, so that a test fails when a fill, an edit or a capture lands in the other copy.
#include <gtest/gtest.h>
#include <skinkit/container.h>
#include <skinkit/layouts.h>
#include <skinkit/message_filter.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/option.h>
#include <skinkit/resources.h>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "DeviceTypes.h"
#include "fake_clock.h"
#include "models/ProfileWire.h"
#include "TarnoxLibrary.h"
#include "WindowMessages.h"
#include "advanced/StickCurvePage.h"
#include "app/DeviceBlocks.h"
#include "app/MainWndModern.h"
#include "controls/DigitalBox.h"
#include "controls/JoystickCompensationDeadzoneUI.h"
#include "controls/JoystickCurveStrongerUI.h"
#include "controls/Toast.h"
#include "controls/TwoWaySliderUI.h"
#include "core/ControlLookup.h"
#include "core/Global.h"
#include "keymap/KeyCodes.h"
#include "keymap/KeymapSelBtnUI.h"
#include "main_window.h"
#include "profile/ProfileAdaptor.h"
#include "simcontroller/SimController.h"
#include "test_window.h"
#include "win32/misc.h"
#include "win32/text.h"

namespace stick_test {


using simcontroller::Bytes;
using simcontroller::ModelByUsbId;
using simcontroller::Reaction;
using simcontroller::SimController;
using simcontroller::Testbed;

inline constexpr int kPatienceMs = 20000;
inline constexpr uint8_t kProfileWrite = 0xD7;
inline constexpr uint8_t kProfileRead = 0xD6;
inline constexpr uint8_t kTestMode = 0x19;

inline device_test::TarnoxLibrary* g_library = nullptr;
inline std::map<uint8_t, int> g_freed;
inline void CountingFree(void* block) {
    const auto* bytes = static_cast<const uint8_t*>(block);
    const bool profileReport = bytes[0] == 0xA4 && bytes[1] == 0xD6;
    ++g_freed[bytes[0] == 0xA5 ? bytes[2] : profileReport ? kProfileRead : 0];
    g_library->Free(block);
}

// Counts the capture time-out ticks the window receives.
class TimerWatch : public DuiLib::IMessageFilterUI {
public:
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool&) override {
        if (uMsg == WM_TIMER) ++ticks[wParam];
        if (uMsg == WM_PLUGDEVICE) ++arrivals;
        if (uMsg == WM_PageSwitch) ++pageSwitches;
        if (uMsg == WM_PULLDEVICE) ++removals;
        return 0;
    }
    std::map<WPARAM, int> ticks;
    int arrivals = 0;
    int pageSwitches = 0;
    int removals = 0;
};

struct Form {
    const char* name;
    uint16_t vendorId, productId;
    int protocol;
    const wchar_t* group;
    const wchar_t* hidden;
    const char* archive; // a light and a dark one
};

inline void PrintTo(const Form& form, std::ostream* out) {
    *out << form.name;
}

inline const Form kForms[] = {
    {"Fenk280", 0x057E, 0x2009, 0x36, L"vlJoystick_v36", L"vlJoystick_v37", "skin_Modern.dll"},
    {"Vandrel484", 0x413D, 0x2114, 0x37, L"vlJoystick_v37", L"vlJoystick_v36", "skin_Modern_Dark.dll"},
};

inline const wchar_t* const kPageNames[2][3] = {
    {L"AdvanceConfigJoystickLeftDefaultVirtualWnd", L"AdvanceConfigJoystickLeftCurve1VirtualWnd",
     L"AdvanceConfigJoystickLeftCurve2VirtualWnd"},
    {L"AdvanceConfigJoystickRightDefaultVirtualWnd", L"AdvanceConfigJoystickRightCurve1VirtualWnd",
     L"AdvanceConfigJoystickRightCurve2VirtualWnd"}};

using advanced_test::FakeClock;

class StickPages : public ::testing::TestWithParam<Form> {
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
        testwin::Drain();
        // Captures are made on the check boxes, which the pages show for this model number.
        param.nDeviceSubType = VEXO_DEVICE_UNK;
        BOOL handled = FALSE;
        for (auto& side : kPageNames)
            for (const wchar_t* name : side) Page(name)->HandleCustomMessage(WM_PLUGDEVICE, 0, 0, handled);
        ShowGroup();
        stProfile start;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j) {
                stJoystickCurve& slot = start.joystick[i].curve[j];
                slot.ptCurve[0] = {10 + i * 3 + j, 0};
                slot.ptCurve[3] = {100, 90 - i * 3 - j};
                slot.nStabilization = int8_t(-(1 + i * 3 + j));
                slot.ptCenterOffset = {5 * (i * 3 + j), -5 * (i * 3 + j)};
                for (int d = 0; d < 4; ++d) slot.directional[d].nPercent = 20 + 10 * i + 3 * j + d;
            }
        // The window takes the first report after a connection for itself; the pages see the later ones.
        ASSERT_TRUE(Pump([&] {
            DuiLib::CControlUI* connect = m_window->m_PaintManager.FindControl(L"btn_connect_device");
            return !connect || connect->IsEnabled();
        }));
        LoadIntoController(start);
        ASSERT_TRUE(Report());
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
        EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " dialogs did not open";
    }

    bool Pump(const std::function<bool()>& done) { return testwin::PumpUntil(done, kPatienceMs); }
    // The 280-byte image holds the curve points only; stabilisation, offsets and the directional
    // triggers are in the 484-byte image.
    bool Extended() const { return m_protocol == 0x37; }

    // Shows the advanced area with the stick group of the connected protocol.
    void ShowGroup() {
        dynamic_cast<DuiLib::CTabLayoutUI*>(m_window->m_PaintManager.FindControl(L"tabLayoutMain"))->SelectItem(2);
        Group(GetParam().group)->SetVisible(true);
        Group(GetParam().hidden)->SetVisible(false);
        m_host.PumpUntilIdle();
    }
    DuiLib::CControlUI* Group(const wchar_t* group) { return m_window->m_PaintManager.FindControl(group); }
    // The control of that name in a stick group.
    DuiLib::CControlUI* In(const wchar_t* group, const std::wstring& name) {
        DuiLib::CControlUI* control = m_window->m_PaintManager.FindSubControlByName(Group(group), name.c_str());
        EXPECT_NE(control, nullptr) << platform::win32::WideToUtf8(name);
        return control;
    }
    DuiLib::CControlUI* Shown(const std::wstring& name) { return In(GetParam().group, name); }
    DuiLib::CControlUI* Hidden(const std::wstring& name) { return In(GetParam().hidden, name); }
    std::wstring TextOf(DuiLib::CControlUI* control) { return control ? control->GetText().GetData() : L"?"; }
    std::wstring Attr(DuiLib::CControlUI* control, const wchar_t* name) {
        const wchar_t* value = control ? control->GetCustomAttribute(name) : nullptr;
        return value ? value : L"";
    }
    CStickCurvePage* Page(const wchar_t* name) {
        auto* page = dynamic_cast<CStickCurvePage*>(m_window->GetVirtualWnd(name));
        EXPECT_NE(page, nullptr) << platform::win32::WideToUtf8(name);
        return page;
    }
    CStickCurvePage* Page(int side, int slot) { return Page(kPageNames[side][slot]); }
    void Notify(DuiLib::CControlUI* control, const wchar_t* type, WPARAM wParam = 0, LPARAM lParam = 0) {
        ASSERT_NE(control, nullptr);
        m_window->m_PaintManager.SendNotify(control, type, wParam, lParam);
    }
    // Types into an edit and leaves it.
    void Enter(const std::wstring& edit, const std::wstring& text) {
        DuiLib::CControlUI* control = Shown(edit);
        ASSERT_NE(control, nullptr);
        control->SetText(text.c_str());
        Notify(control, L"killfocus");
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
    // An image in the controller's byte order.
    stProfile Decode(const uint8_t* wire) const {
        Bytes image(wire, wire + m_sim->Model().profileSize);
        profile_wire::SwapFields(uint8_t(m_protocol), image.data(), image.size());
        stProfile profile;
        if (m_protocol == 0x36) {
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
    // The profiles the controller was sent, in order.
    std::vector<stProfile> Writes() const {
        std::vector<stProfile> out;
        for (const Bytes& c : Commands(kProfileWrite)) out.push_back(Decode(c.data() + 4));
        return out;
    }
    bool PumpUntilWrites(size_t count) {
        return Pump([&] { return Commands(kProfileWrite).size() >= count; });
    }
    stProfile ControllerProfile() const {
        const Bytes image = m_sim->Profile();
        return Decode(image.data());
    }
    void LoadIntoController(const stProfile& profile) {
        CProfileAdaptor* adaptor = CProfileAdaptor::GetInstance();
        Bytes image;
        if (m_protocol == 0x36) {
            gamepad_set_280_v36_t set;
            adaptor->Implant2PadSet_v36(profile, set);
            image.assign(reinterpret_cast<uint8_t*>(&set), reinterpret_cast<uint8_t*>(&set) + sizeof set);
        } else {
            gamepad_set_484_v37_t set;
            adaptor->Implant2PadSet_v37(profile, set);
            image.assign(reinterpret_cast<uint8_t*>(&set), reinterpret_cast<uint8_t*>(&set) + sizeof set);
        }
        profile_wire::SwapFields(uint8_t(m_protocol), image.data(), image.size());
        m_sim->SetProfile(image);
    }
    // Asks the controller for its report and waits until every page has seen it.
    // The reports asked for so far have all come back: the last one shows what the controller holds.
    bool AllReportsAnswered() {
        return size_t(g_freed[kProfileRead]) >= m_requestsCleared + Commands(kProfileRead).size();
    }
    bool Report() {
        const size_t asked = Commands(kProfileRead).size();
        if (!m_manager->GetBaseProfile()) return false;
        return Pump([&] { return Commands(kProfileRead).size() > asked && AllReportsAnswered(); });
    }

    // ---- modal dialogs: each expected one is answered in turn
    struct stAnswer {
        bool toast;
        int value; // the numeric pop-up's choice; kDigitalBoxCancelled cancels it
        std::function<void(DuiLib::WindowImplBase&)> act = {}; // any other dialog: what is done in it
    };
    void OnModal(HWND hwnd) {
        auto* wnd = dynamic_cast<DuiLib::WindowImplBase*>(
            reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
        ASSERT_NE(wnd, nullptr);
        const bool toast = dynamic_cast<CToast*>(wnd) != nullptr;
        ++m_dialogs[toast];
        if (toast) m_toastTexts.push_back(wnd->m_PaintManager.FindControl(L"labelText")
                                              ? wnd->m_PaintManager.FindControl(L"labelText")->GetText().GetData()
                                              : L"");
        if (m_answers.empty() || m_answers.front().toast != toast) {
            ADD_FAILURE() << "an unexpected " << (toast ? "toast" : "pop-up") << " opened";
            wnd->Close(toast ? 1 : 0);
            return;
        }
        const stAnswer answer = m_answers.front();
        m_answers.pop_front();
        if (toast) {
            wnd->Close(1);
            return;
        }
        if (answer.act) {
            answer.act(*wnd);
            return;
        }
        if (answer.value == kDigitalBoxCancelled) {
            wnd->m_PaintManager.SendNotify(wnd->m_PaintManager.FindControl(L"btnCancel"), L"click");
            return;
        }
        auto* slider = dynamic_cast<CTwoWaySliderUI*>(wnd->m_PaintManager.FindControl(L"twowayslider_Digital"));
        ASSERT_NE(slider, nullptr);
        slider->SetValue(answer.value);
        wnd->m_PaintManager.SendNotify(wnd->m_PaintManager.FindControl(L"btnOK"), L"click");
    }

    Testbed m_testbed;
    std::unique_ptr<SimController> m_sim;
    device_test::TarnoxLibrary m_library;
    DuiLib::COffscreenHost m_host;
    CMainWndModern* m_window = nullptr;
    HWND m_hWnd = nullptr;
    IDevice* m_manager = nullptr;
    DeviceBlockReleaser m_previous = nullptr;
    TimerWatch m_watch;
    int m_protocol = GetParam().protocol; // of the controller plugged in now
    std::deque<stAnswer> m_answers;
    std::map<bool, int> m_dialogs;
    std::vector<std::wstring> m_toastTexts;
    size_t m_requestsCleared = 0; // the report requests the records no longer hold
};

} // namespace stick_test
