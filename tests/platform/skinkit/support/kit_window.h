#pragma once
// Skinned windows for the tests: layouts given inline, every step of a window's life written to a log
// that outlives the window object, handlers set by the test; an offscreen host with a manual clock.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skinkit/skinkit.h"

namespace skintest {

using Log = std::shared_ptr<std::vector<std::wstring>>;
inline Log NewLog() {
    return std::make_shared<std::vector<std::wstring>>();
}

// "type:sender" of a notification.
std::wstring Describe(const DuiLib::TNotifyUI& msg);

class TestWindow : public DuiLib::WindowImplBase {
public:
    TestWindow(std::wstring layout, Log log, std::wstring className = L"SkinTestWnd");

    // Creates the window owned by `owner` (CW_USEDEFAULT: the layout's size) and returns its handle.
    HWND Make(HWND owner = nullptr, DWORD style = WS_POPUP | WS_VISIBLE, int x = CW_USEDEFAULT,
              int y = CW_USEDEFAULT);

    LPCTSTR GetWindowClassName() const override { return m_class.c_str(); }
    DuiLib::CDuiString GetSkinFile() override { return DuiLib::CDuiString(m_layout); }
    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    void OnClick(DuiLib::TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    void OnFinalMessage(HWND hWnd) override;
    bool ResponseDefaultKeyEvent(WPARAM wParam) override { return onDefaultKey && onDefaultKey(wParam); }

    DuiLib::CControlUI* Find(LPCTSTR name) { return m_PaintManager.FindControl(name); }
    RECT PosOf(LPCTSTR name);
    POINT CentreOf(LPCTSTR name);

    std::function<void(DuiLib::TNotifyUI&)> onNotify;
    std::function<void(DuiLib::TNotifyUI&)> onClick;
    // Sets bHandled itself; unset: messages go on.
    std::function<LRESULT(UINT, WPARAM, LPARAM, BOOL&)> onCustom;
    // Answers Enter and Escape for the window's filter; unset: the kit's default (not consumed).
    std::function<bool(WPARAM)> onDefaultKey;
    bool deleteOnFinal = false;

private:
    std::wstring m_layout;
    std::wstring m_class;
    Log m_log;
};

// The offscreen host with a clock that moves only when the test says so (no timer fires by itself).
class KitFixtureBase {
public:
    KitFixtureBase() { host.UseManualClock(); }
    void AdvanceClock(unsigned milliseconds) { host.AdvanceClock(milliseconds); }

    DuiLib::COffscreenHost host;
};

} // namespace skintest
