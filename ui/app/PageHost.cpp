#include "app/PageHost.h"

#include <algorithm>
#include <cwchar>

#include "Log.h"

namespace {
PageFactory& CurrentFactory() {
    static PageFactory factory = MakeLibraryPage;
    return factory;
}

bool Listed(PageNames names, const std::wstring& name) {
    return std::any_of(names.begin(), names.end(), [&](const wchar_t* n) { return name == n; });
}
} // namespace

PageFactory SetPageFactory(PageFactory factory) {
    PageFactory previous = std::move(CurrentFactory());
    CurrentFactory() = factory ? std::move(factory) : PageFactory(MakeLibraryPage);
    return previous;
}

CPageHost::CPageHost(const stPageOrders& orders, DuiLib::CNotifyPump& pump)
    : m_orders(orders), m_pump(pump) {}

CPageHost::~CPageHost() {
    Withdraw();
}

void CPageHost::Register(const stPageContext& context) {
    for (const wchar_t* name : m_orders.registration) {
        std::unique_ptr<CPageBase> page = CurrentFactory()(name, context);
        if (!page) continue;
        if (!Listed(m_orders.managers, name)) page->SetPaintManager(context.pPaintManager, nullptr);
        if (!m_pump.AddVirtualWnd(name, page.get())) {
            LogPrintfW(L"AddVirtualWnd(%s) failed", name);
            continue;
        }
        m_pages.emplace_back(name, std::move(page));
    }
}

CPageBase* CPageHost::Find(const wchar_t* name) const {
    for (const auto& [pageName, page] : m_pages)
        if (pageName == name) return page.get();
    return nullptr;
}

template <class F> void CPageHost::ForEach(PageNames names, F&& call) const {
    // Looked up afresh for each name: a page's call may run a nested loop that reaches the host again.
    for (const wchar_t* name : names)
        if (CPageBase* page = Find(name)) call(*page);
}

void CPageHost::SetHWND(HWND hWnd) {
    ForEach(m_orders.setHwnd, [&](CPageBase& page) { page.SetHWND(hWnd); });
}

void CPageHost::InitWindow() {
    ForEach(m_orders.initWindow, [](CPageBase& page) { page.InitWindow(); });
}

void CPageHost::OnWindowInitialized(DuiLib::TNotifyUI& msg) {
    ForEach(m_orders.windowInitialized, [&](CPageBase& page) { page.OnWindowInitialized(msg); });
}

void CPageHost::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    ForEach(m_orders.messages, [&](CPageBase& page) { page.HandleMessage(uMsg, wParam, lParam); });
}

void CPageHost::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    ForEach(m_orders.messages,
            [&](CPageBase& page) { page.HandleCustomMessage(uMsg, wParam, lParam, bHandled); });
}

void CPageHost::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    ForEach(m_orders.messageFilter,
            [&](CPageBase& page) { page.MessageHandler(uMsg, wParam, lParam, bHandled); });
}

void CPageHost::Withdraw() {
    for (const wchar_t* name : m_orders.removal)
        if (Find(name)) m_pump.RemoveVirtualWnd(name);
    // A page registered but missing from the removal order must not stay in the pump either.
    for (const auto& [name, page] : m_pages)
        m_pump.RemoveVirtualWnd(name.c_str());
    while (!m_pages.empty())
        m_pages.pop_back();
}
