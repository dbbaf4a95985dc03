#pragma once
// The editor page tests' fixture: the real classic window and the classic archive's own page on the
// offscreen host, a simulated controller of a large profile form under umockdev behind libTarnox, and
// the stand-in web service; the editor is open on the controller's own configuration.
#include <gtest/gtest.h>

#include <skinkit/container.h>
#include <skinkit/option.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "config/ConfigUIMgr.h"
#include "connected_window.h"
#include "profile/ProfileAdaptor.h"
#include "web/MacAddress.h"
#include "win32/text.h"

namespace config_test {

using simcontroller::Bytes;
using simcontroller::ModelByUsbId;
using simcontroller::SimController;
using simcontroller::Testbed;

constexpr int kPatienceMs = 90000;
constexpr uint8_t kProfileWrite = 0xD7;

struct stForm {
    const char* name;
    uint16_t vendor, product;
    int protocol;
    size_t size;
};
inline const stForm kForms[] = {
    {"Form280", 0x057E, 0x2009, 0x36, 280},
    {"Form484", 0x413D, 0x2114, 0x37, 484},
};
// The large forms and the 240-byte one.
inline const stForm kEveryForm[] = {{"Form240", 0x054C, 0x05C4, 0x35, 240}, kForms[0], kForms[1]};

// The classic window connected to a simulated controller of the form, with the editor opened on the
// controller's own configuration.
class EditorOnController : public ::testing::TestWithParam<stForm>, protected ConnectedWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(Testbed::PreloadActive()) << "run with LD_PRELOAD=libumockdev-preload.so.0";
        ASSERT_TRUE(m_library.Bound());
        ASSERT_FALSE(std::string(CMacAddress::GetMacAddressEx()).empty());
        m_server = web_test::StartStandIn(m_dir.path());
        config_test::BlockLibrary() = &m_library;
        m_previousReleaser = SetDeviceBlockReleaser(config_test::FreeThroughLibrary);
        m_sim = std::make_unique<SimController>(m_testbed, *ModelByUsbId(GetParam().vendor, GetParam().product));
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        // The controller starts from the default curve slots, which leave every slider room to move.
        stProfile start = Stored();
        for (stJoystick& stick : start.joystick)
            for (stJoystickCurve& slot : stick.curve) slot = stJoystickCurve{};
        CProfileAdaptor::GetInstance()->Apply2Gamepad(&start, false);
        Settle();
        // The user opens the controller's own configuration.
        Click(L"btn_config_shortcut");
        ASSERT_EQ(Manager()->LastProfileTag(), CConfigUIMgr::kDeviceConfigTag);
        Settle();
        ASSERT_FALSE(Manager()->Loading()) << "the fill did not end";
    }
    void TearDown() override {
        CloseWindowAndController();
        if (m_server) m_server->Stop();
        web_service::ResetHosts();
    }

    // The program starts with the controller plugged in: the classic window connects to it and shows
    // the configuration page with its list.
    void OpenWindow() {
        DuiLib::CPaintManagerUI::SetResourceType(1);
        DuiLib::CPaintManagerUI::SetResourcePath(
            (std::wstring(platform::win32::Utf8ToWide(PROGRAM_DIR)) + L"/../skins/skin.dll").c_str());
        RegisterCustomControls();
        m_window = new CMainWnd();
        m_hWnd = mainwnd_test::CreateShown(*m_window, m_host);
        ASSERT_NE(m_hWnd, nullptr);
        m_window->m_PaintManager.AddMessageFilter(&m_reports);
        m_reports.reports = 0;
        m_device = m_library.Create(m_hWnd);
        ASSERT_NE(m_device, nullptr);
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = m_device;
        ASSERT_TRUE(Pump([&] { return Control(L"btn_connect_device")->IsEnabled(); }));
        m_window->m_PaintManager.SendNotify(Control(L"btn_connect_device"), L"click");
        dynamic_cast<DuiLib::COptionUI*>(Control(L"opt_setting"))->Selected(true, true);
        ASSERT_TRUE(Pump([&] {
            DuiLib::CControlUI* refresh = Control(L"btnRefreshConfigList");
            return CGlobal::GetInstance()->GetProtocolCode() == GetParam().protocol && refresh &&
                   refresh->IsVisible() && m_reports.reports > 0;
        })) << "the controller did not connect";
    }
    bool Pump(const std::function<bool()>& done) { return testwin::PumpUntil(done, kPatienceMs); }
    CConfigUIMgr* Manager() const {
        return dynamic_cast<CConfigUIMgr*>(m_window->GetVirtualWnd(L"ConfigVirtualWnd"));
    }
    DuiLib::CControlUI* Control(const wchar_t* name) const { return m_window->m_PaintManager.FindControl(name); }
    // The copy of the connected protocol's section.
    DuiLib::CControlUI* Editor(const std::wstring& name) const {
        DuiLib::CControlUI* control = Manager()->FindConfigControl(name.c_str());
        EXPECT_NE(control, nullptr) << platform::win32::WideToUtf8(name);
        return control;
    }
    void Notify(const std::wstring& name, const wchar_t* type, WPARAM w = 0, LPARAM l = 0) {
        DuiLib::CControlUI* control = Editor(name);
        ASSERT_NE(control, nullptr);
        m_window->m_PaintManager.SendNotify(control, type, w, l);
        m_host.PumpUntilIdle();
    }
    void Click(const wchar_t* name) {
        m_window->m_PaintManager.SendNotify(Editor(name), L"click");
        m_host.PumpUntilIdle();
    }
    size_t Writes() const {
        size_t n = 0;
        for (const Bytes& c : m_sim->ReceivedCommands()) n += c.size() > 1 && c[1] == kProfileWrite;
        return n;
    }
    // Every queued notification handled and every command sent has reached the controller: the
    // controller answers a report request only after the commands before it.
    void Settle() {
        m_host.PumpUntilIdle();
        const int before = m_reports.reports;
        m_device->GetBaseProfile();
        ASSERT_TRUE(Pump([&] { return m_reports.reports > before; })) << "no report came back";
        m_host.PumpUntilIdle();
    }
    // The controller's image as its last report gave it to the editor (after Settle()).
    stProfile Stored() const {
        EXPECT_EQ(m_sim->Profile().size(), GetParam().size);
        return *Manager()->GetCurConfigProfile(CConfigUIMgr::kDeviceConfigTag);
    }
    // Runs an action and returns the image writes it caused once everything it queued has arrived.
    size_t WritesOf(const std::function<void()>& action) {
        const size_t before = Writes();
        action();
        Settle();
        return Writes() - before;
    }
    bool Large() const { return GetParam().protocol == 0x37; }
    // The profile the editor edits, before a report replaces it.
    stProfile& Edited() const { return *Manager()->GetCurConfigProfile(Manager()->LastProfileTag()); }
    template <class T> T* As(const std::wstring& name, const wchar_t* iface) {
        DuiLib::CControlUI* control = Editor(name);
        return control ? static_cast<T*>(control->GetInterface(iface)) : nullptr;
    }
    // With KORVANE_RENDER_DIR set, a picture of the editor on the section the option shows, scrolled down by
    // `scroll` pixels.
    void RenderSection(const wchar_t* option, const std::string& picture, int scroll = 300) {
        const char* dir = std::getenv("KORVANE_RENDER_DIR");
        if (!dir) return;
        if (auto* page = dynamic_cast<DuiLib::COptionUI*>(Editor(option))) page->Selected(true, true);
        if (auto* body = dynamic_cast<DuiLib::CContainerUI*>(Control(L"tab_setting_vlayout"))) body->SetScrollPos({0, scroll});
        m_host.PumpUntilIdle();
        m_host.WritePng(m_hWnd, std::string(dir) + "/config_" + picture + "_" + GetParam().name + ".png");
    }
};

} // namespace config_test
