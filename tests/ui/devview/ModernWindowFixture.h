#pragma once
// The modern main window on the offscreen host, built from skin_Modern.dll, with recording pages that
// note each private message together with the device model the application record held when they saw
// it, and a block release that counts every block it is handed.
#include <gtest/gtest.h>

#include <skinkit/combo.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/paint_manager.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedDevice.h"
#include "WindowMessages.h"
#include "app/DeviceReplies.h"
#include "app/MainWndModern.h"
#include "app/PageHost.h"
#include "core/ControlLookup.h"
#include "core/Global.h"
#include "core/PageBase.h"
#include "main_window.h"

namespace devview_test {

struct PageSight {
    std::wstring page;
    UINT message;
    int modelInRecord;
};

inline std::vector<PageSight> g_sights;
inline std::map<const void*, int> g_releases;

// A control of another kit window, such as a dialog the window opened; null when either is missing.
inline DuiLib::CControlUI* KitControl(HWND hwnd, const wchar_t* name) {
    auto* wnd = dynamic_cast<DuiLib::WindowImplBase*>(
        reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
    return wnd ? wnd->m_PaintManager.FindControl(name) : nullptr;
}
inline std::wstring KitText(HWND hwnd, const wchar_t* name) {
    DuiLib::CControlUI* control = KitControl(hwnd, name);
    return control ? control->GetText().GetData() : L"<missing>";
}

// No device, and nothing the last one reported.
inline void ResetDeviceRecord() {
    CGlobal& global = *CGlobal::GetInstance();
    stGlobalParam& record = *global.GetGlobalParam();
    record.pDevice = nullptr;
    record.nDeviceType = record.nDeviceSubType = record.nBaseProfileSize = record.nProtocolCode = 0;
    global.ResetDeviceState();
    global.SetProfileSize(0, 0, 0);
    global.SetDeviceUUID("");
}

class SightPage : public CPageBase {
public:
    explicit SightPage(std::wstring name) : m_name(std::move(name)) {}
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM, LPARAM, BOOL& bHandled) override {
        if (uMsg >= WM_RESTORE_WND)
            g_sights.push_back({m_name, uMsg, CGlobal::GetInstance()->GetGlobalParam()->nDeviceSubType});
        bHandled = TRUE; // a page's answer stops nothing
        return 1;
    }

private:
    std::wstring m_name;
};

class ModernWindow : public ::testing::Test {
protected:
    void SetUp() override {
        g_sights.clear();
        g_releases.clear();
        TakeSkinLookupMisses();
        device_replies::SetBlockRelease([](void* block) { ++g_releases[block]; });
        m_previous =
            SetPageFactory([this](const wchar_t* name, const stPageContext&) -> std::unique_ptr<CPageBase> {
                if (!m_hostPages) return nullptr;
                return std::make_unique<SightPage>(name);
            });
        ResetRecord();
        mainwnd_test::UseArchive("skin_Modern.dll");
        m_window = new CMainWndModern();
        m_hWnd = mainwnd_test::CreateShown(*m_window, m_host);
        ASSERT_NE(m_hWnd, nullptr);
        g_replyWindow = m_hWnd;
    }
    void TearDown() override {
        g_replyWindow = nullptr;
        ResetRecord(); // the tests' devices are gone before the window's destruction talks to one
        mainwnd_test::DestroyAndDrain(m_hWnd);
        SetPageFactory(m_previous);
        device_replies::SetBlockRelease(nullptr);
        EXPECT_EQ(TakeSkinLookupMisses(), std::vector<std::wstring>{}) << "the layout lacks a control";
    }
    static void ResetRecord() { ResetDeviceRecord(); }

    // The device library sends the arrival and removal and waits for them.
    void Plug(IDevice& device, int model) {
        SendMessageW(m_hWnd, WM_PLUGDEVICE, WPARAM(model), reinterpret_cast<LPARAM>(&device));
        m_host.PumpUntilIdle();
    }
    void Unplug(IDevice& device) {
        SendMessageW(m_hWnd, WM_PULLDEVICE, 0, reinterpret_cast<LPARAM>(&device));
        m_host.PumpUntilIdle();
    }
    // A reply block as the device library posts it: header A5, its length, the command, then the bytes.
    const uint8_t* Block(std::vector<uint8_t> bytes) {
        m_blocks.push_back(std::make_unique<std::vector<uint8_t>>(std::move(bytes)));
        return m_blocks.back()->data();
    }
    void Post(UINT message, const void* block, LPARAM lParam = 0) {
        ASSERT_TRUE(PostMessageW(m_hWnd, message, reinterpret_cast<WPARAM>(block), lParam));
        m_host.PumpUntilIdle();
    }
    int Releases(const void* block) const {
        auto it = g_releases.find(block);
        return it == g_releases.end() ? 0 : it->second;
    }
    size_t SightsOf(UINT message) const {
        size_t n = 0;
        for (const PageSight& sight : g_sights)
            n += sight.message == message;
        return n;
    }

    DuiLib::CControlUI* Control(const wchar_t* name) { return m_window->m_PaintManager.FindControl(name); }
    std::wstring Text(const wchar_t* name) {
        DuiLib::CControlUI* control = Control(name);
        return control ? control->GetText().GetData() : L"<missing>";
    }
    std::wstring ShownText(const wchar_t* name) {
        DuiLib::CControlUI* control = Control(name);
        return control ? control->GetShownText().GetData() : L"<missing>";
    }
    std::wstring Picture(const wchar_t* name) {
        DuiLib::CControlUI* control = Control(name);
        return control ? control->GetBkImage().GetData() : L"<missing>";
    }
    bool Visible(const wchar_t* name) {
        DuiLib::CControlUI* control = Control(name);
        return control && control->IsVisible();
    }
    bool Enabled(const wchar_t* name) {
        DuiLib::CControlUI* control = Control(name);
        return control && control->IsEnabled();
    }
    int DeviceListCount() {
        auto* list = dynamic_cast<DuiLib::CComboUI*>(Control(L"comboDeviceList"));
        return list ? list->GetCount() : -1;
    }
    int SelectedMainTab() {
        auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"tabLayoutMain"));
        return tabs ? tabs->GetCurSel() : -1;
    }

    DuiLib::COffscreenHost m_host;
    CMainWndModern* m_window = nullptr;
    HWND m_hWnd = nullptr;
    PageFactory m_previous;
    bool m_hostPages = true; // false: no page has landed
    std::vector<std::unique_ptr<std::vector<uint8_t>>> m_blocks;
};

} // namespace devview_test
