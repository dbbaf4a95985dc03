#pragma once
// A page of a main window: one area of the skin with its own message map, registered with the window's
// notify pump under a fixed name. Pages are not windows: they hold the window's paint manager and
// handle, and the window hands them its set-up calls and every message before it acts itself.
#include <skinkit/notify_pump.h>
#include <skinkit/option.h>
#include <skinkit/paint_manager.h>

class CPageBase : public DuiLib::CNotifyPump {
public:
    virtual void SetPaintManager(DuiLib::CPaintManagerUI* pPaintManager, HWND hWnd) {
        m_pPaintManager = pPaintManager;
        m_hWnd = hWnd;
    }
    virtual void SetHWND(HWND hWnd) { m_hWnd = hWnd; }
    // Finds the page's controls, once the window's layout is built.
    virtual void InitWindow() {}
    // The window's "windowinit", after its first layout.
    virtual void OnWindowInitialized(DuiLib::TNotifyUI& msg) {}
    // Every window message, before the window handles it; the result is not used.
    virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) { return 0; }
    // Every private message, before the window handles it; the result is not used.
    virtual LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) { return 0; }
    // The window's pre-message filter, for the pages the window passes it to.
    virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) { return 0; }

protected:
    // Back at the window's top level: no option of the left bar chosen (without a notification) and
    // no bottom bar.
    void LeaveToTopLevel() {
        if (!m_pPaintManager) return;
        if (const std::vector<DuiLib::CControlUI*>* category = m_pPaintManager->GetOptionGroup(L"category"))
            for (DuiLib::CControlUI* control : *category)
                if (auto* option = dynamic_cast<DuiLib::COptionUI*>(control); option && option->IsSelected()) {
                    option->Selected(false, false);
                    break;
                }
        if (DuiLib::CControlUI* bar = m_pPaintManager->FindControl(L"bottom_bar")) bar->SetVisible(false);
    }

    DuiLib::CPaintManagerUI* m_pPaintManager = nullptr;
    HWND m_hWnd = nullptr;
};
