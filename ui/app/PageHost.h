#pragma once
// The pages of a main window: built by name when the window is constructed, registered with its notify
// pump, handed the window's set-up calls and messages in the window's fixed orders, and withdrawn and
// destroyed with the window. A name no page class answers to is simply absent.
#include <skinkit/builder.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/PageBase.h"

using PageNames = std::span<const wchar_t* const>;

// The orders in which a window hands its pages each call, by registered name.
struct stPageOrders {
    PageNames registration;      // construction; also the members' order
    PageNames managers;          // built with the window's callback, given no SetPaintManager
    PageNames setHwnd;           // InitWindow, first step
    PageNames initWindow;        // InitWindow, the pages' own look-ups
    PageNames windowInitialized; // "windowinit"
    PageNames messages;          // HandleMessage and HandleCustomMessage
    PageNames messageFilter;     // the window's pre-message filter
    PageNames removal;           // destruction
};

// What a page class is built with.
struct stPageContext {
    DuiLib::CPaintManagerUI* pPaintManager;
    DuiLib::IDialogBuilderCallback* pCallback; // the window's control-creation callback
};

// Builds the page registered under a name, or null when there is none.
using PageFactory = std::function<std::unique_ptr<CPageBase>(const wchar_t* name, const stPageContext&)>;
// The page classes the library has.
std::unique_ptr<CPageBase> MakeLibraryPage(const wchar_t* name, const stPageContext& context);
// Replaces the factory windows use from now on; returns the previous one.
PageFactory SetPageFactory(PageFactory factory);

class CPageHost {
public:
    CPageHost(const stPageOrders& orders, DuiLib::CNotifyPump& pump);
    // Destroys the pages left, from the last to the first.
    ~CPageHost();
    CPageHost(const CPageHost&) = delete;
    CPageHost& operator=(const CPageHost&) = delete;

    // Builds every page in registration order, gives the members the paint manager and no window yet,
    // and registers each with the pump.
    void Register(const stPageContext& context);
    void SetHWND(HWND hWnd);
    void InitWindow();
    void OnWindowInitialized(DuiLib::TNotifyUI& msg);
    void HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    void MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled);
    // Unregisters every page from the pump in removal order, then destroys them last to first.
    void Withdraw();

    CPageBase* Find(const wchar_t* name) const;
    template <class T> T* FindAs(const wchar_t* name) const { return dynamic_cast<T*>(Find(name)); }

private:
    template <class F> void ForEach(PageNames names, F&& call) const;

    const stPageOrders& m_orders;
    DuiLib::CNotifyPump& m_pump;
    std::vector<std::pair<std::wstring, std::unique_ptr<CPageBase>>> m_pages;
};
