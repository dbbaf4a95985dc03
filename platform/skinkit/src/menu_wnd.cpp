// The menu window: placing, fitting, the highlight, submenus and the choice.
#include <algorithm>

#include "skinkit/builder.h"
#include "skinkit/menu.h"
#include "win32/misc.h"

namespace DuiLib {
namespace {

// Posted by a submenu to its parent menu on Left: close just that submenu.
constexpr UINT kCloseSubMenu = WM_APP + 0x0200;

// Width: the widest fixed width of the visible items (the root's own when none has one); height: the
// sum of their heights; both with the root's inset around them, so that its border and the last item
// stay inside the window.
SIZE FitSize(CMenuUI* root) {
    SIZE size{0, 0};
    if (!root) return SIZE{1, 1};
    for (int i = 0; i < root->GetCount(); ++i) {
        CControlUI* item = root->GetItemAt(i);
        if (!item->IsVisible()) continue;
        size.cx = std::max<LONG>(size.cx, item->GetFixedWidth());
        size.cy += item->EstimateSize(SIZE{0, 0}).cy;
    }
    const RECT inset = root->GetInset();
    if (size.cx <= 0) size.cx = root->GetFixedWidth();
    else size.cx += inset.left + inset.right;
    size.cy += inset.top + inset.bottom;
    return SIZE{std::max<LONG>(size.cx, 1), std::max<LONG>(size.cy, 1)};
}

} // namespace

void CPaintManagerUI::DeleteMenuCmd(MenuCmdRecord* record) {
    delete record;
}

CMenuWnd::CMenuWnd() = default;

CMenuWnd::CMenuWnd(CMenuWnd* parentMenu, CMenuElementUI* ownerItem)
    : m_pParentMenu(parentMenu), m_pOwnerItem(ownerItem) {}

CMenuWnd::~CMenuWnd() {
    DestroySubMenu();
    // Closed through its own procedure, while the members still live.
    if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
}

MenuObserverImpl& CMenuWnd::GetGlobalContextMenuObserver() {
    static MenuObserverImpl observer;
    return observer;
}

bool CMenuWnd::Init(CMenuElementUI*, LPCTSTR xml, POINT point, CPaintManagerUI* pMainPaintManager,
                    std::map<std::wstring, bool>*, DWORD dwAlignment) {
    if (m_hWnd || !xml || !pMainPaintManager || !pMainPaintManager->GetPaintWindow()) {
        SetLastError(m_hWnd ? ERROR_ALREADY_EXISTS : ERROR_INVALID_PARAMETER);
        return false;
    }
    CDialogBuilder builder;
    CControlUI* built = builder.Create(xml, nullptr, nullptr, &m_pm);
    auto* root = dynamic_cast<CMenuUI*>(built);
    if (!root) {
        delete built;
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    m_pHot = nullptr;
    m_xml = xml;
    m_pm.AttachRoot(root);
    m_pRoot = root;
    root->m_pWindow = this;
    m_hMainWnd = pMainPaintManager->GetPaintWindow();
    m_ptBase = point;
    m_dwAlignment = dwAlignment;
    if (!CreatePopup(m_hMainWnd)) {
        m_pm.DestroyRoot();
        m_pRoot = nullptr;
        return false;
    }
    return true;
}

bool CMenuWnd::CreatePopup(HWND owner) {
    m_szFit = FitSize(m_pRoot);
    if (!Create(owner, L"", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, m_ptBase.x, m_ptBase.y, m_szFit.cx,
                m_szFit.cy))
        return false;
    Place();
    ShowWindow(true, true);
    return true;
}

void CMenuWnd::FitToItems() {
    m_szFit = FitSize(m_pRoot);
    Place();
}

void CMenuWnd::Place() {
    if (!m_hWnd) return;
    const int cx = m_szFit.cx, cy = m_szFit.cy;
    int x = (m_dwAlignment & eMenuAlignment_Right) && !(m_dwAlignment & eMenuAlignment_Left) ? m_ptBase.x - cx : m_ptBase.x;
    int y = (m_dwAlignment & eMenuAlignment_Bottom) && !(m_dwAlignment & eMenuAlignment_Top) ? m_ptBase.y - cy : m_ptBase.y;
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    // A submenu with no room on its parent's right opens on its left rather than over it.
    if (m_pParentMenu && m_pParentMenu->m_hWnd && x + cx > screenW) {
        RECT parent{};
        GetWindowRect(m_pParentMenu->m_hWnd, &parent);
        if (parent.left - cx >= 0) x = parent.left - cx;
    }
    x = std::max(0, std::min(x, screenW - cx));
    y = std::max(0, std::min(y, screenH - cy));
    MoveWindow(m_hWnd, x, y, cx, cy, TRUE);
}

CMenuWnd* CMenuWnd::Root() {
    CMenuWnd* menu = this;
    while (menu->m_pParentMenu) menu = menu->m_pParentMenu;
    return menu;
}

bool CMenuWnd::InChain(HWND hwnd) {
    for (CMenuWnd* menu = Root(); menu; menu = menu->m_pSubMenu)
        if (hwnd && menu->m_hWnd == hwnd) return true;
    return false;
}

void CMenuWnd::SetHot(CMenuElementUI* item, bool bOpenSub) {
    if (m_pHot != item) {
        if (m_pHot) m_pHot->Invalidate();
        m_pHot = item;
        if (item) item->Invalidate();
    }
    if (!bOpenSub) return;
    if (item && item->HasSubMenu()) OpenSubMenu(item, false);
    else DestroySubMenu();
}

void CMenuWnd::MoveHot(int step) {
    std::vector<CMenuElementUI*> items;
    for (int i = 0; m_pRoot && i < m_pRoot->GetCount(); ++i) {
        auto* item = dynamic_cast<CMenuElementUI*>(m_pRoot->GetItemAt(i));
        if (item && item->IsVisible() && item->IsEnabled()) items.push_back(item);
    }
    if (items.empty()) return;
    const int n = static_cast<int>(items.size());
    auto at = std::find(items.begin(), items.end(), m_pHot);
    int next;
    if (at == items.end()) next = step > 0 ? 0 : n - 1;
    else next = (static_cast<int>(at - items.begin()) + (step > 0 ? 1 : n - 1)) % n;
    SetHot(items[static_cast<size_t>(next)], false);
}

void CMenuWnd::Choose(CMenuElementUI* item) {
    if (!item || !item->IsVisible() || !item->IsEnabled()) return;
    if (item->HasSubMenu()) {
        SetHot(item, false);
        OpenSubMenu(item, true);
        return;
    }
    CMenuWnd* root = Root();
    auto* record = new MenuCmdRecord{item->GetName(), item->GetUserData(), item->GetText()};
    // No window to receive it: nobody would ever free it.
    if (!root->m_hMainWnd || !PostMessageW(root->m_hMainWnd, WM_MENUCLICK, reinterpret_cast<WPARAM>(record), 0))
        delete record;
    root->Close(0);
}

void CMenuWnd::OpenSubMenu(CMenuElementUI* item, bool highlightFirst) {
    if (m_pSubMenu && m_pSubMenu->m_pOwnerItem == item) {
        if (highlightFirst && !m_pSubMenu->m_pHot) m_pSubMenu->MoveHot(1);
        return;
    }
    DestroySubMenu();
    if (!item || !item->HasSubMenu() || !m_hWnd) return;
    auto* sub = new CMenuWnd(this, item);
    // Built from the chain's layout, the submenu has its parent's box, border, fonts and colours; only
    // its items differ.
    sub->m_xml = m_xml;
    CMenuUI* root = nullptr;
    if (!m_xml.empty()) {
        CDialogBuilder builder;
        CControlUI* built = builder.Create(m_xml.c_str(), nullptr, nullptr, &sub->m_pm);
        root = dynamic_cast<CMenuUI*>(built);
        if (!root) delete built;
    }
    if (root) root->RemoveAll();
    else root = new CMenuUI();
    root->SetListInfo(m_pRoot->GetListInfo());
    root->m_pWindow = sub;
    sub->m_pm.AttachRoot(root);
    sub->m_pRoot = root;
    // The item's own items move to the submenu while it shows and go back when it closes.
    sub->m_borrowed = item->TakeSubItems();
    for (const CMenuElementUI::TSubItem& borrowed : sub->m_borrowed) root->Add(borrowed.item);
    sub->m_hMainWnd = m_hMainWnd;
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    const RECT& rc = item->GetPos();
    sub->m_ptBase = POINT{window.left + rc.right, window.top + rc.top};
    m_pSubMenu = sub;
    if (!sub->CreatePopup(m_hWnd)) {
        m_pSubMenu = nullptr;
        root->ReleaseItems();
        item->ReturnSubItems(sub->m_borrowed);
        sub->m_borrowed.clear();
        delete sub;
        return;
    }
    if (highlightFirst) sub->MoveHot(1);
}

void CMenuWnd::DestroySubMenu() {
    CMenuWnd* sub = m_pSubMenu;
    if (!sub) return;
    sub->DestroySubMenu();
    if (sub->m_hWnd && IsWindow(sub->m_hWnd)) DestroyWindow(sub->m_hWnd); // deletes it
    else {
        m_pSubMenu = nullptr;
        delete sub;
    }
}

LRESULT CMenuWnd::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool& bHandled) {
    if (uMsg != WM_KEYDOWN) return 0;
    bHandled = true;
    // The highlighted item may have been removed since it was highlighted.
    if (m_pHot && (!m_pRoot || m_pRoot->GetItemIndex(m_pHot) < 0)) m_pHot = nullptr;
    switch (wParam) {
    case VK_UP: MoveHot(-1); break;
    case VK_DOWN: MoveHot(1); break;
    case VK_TAB: MoveHot(GetKeyState(VK_SHIFT) < 0 ? -1 : 1); break;
    case VK_RETURN:
        if (m_pHot) Choose(m_pHot);
        break;
    case VK_RIGHT:
        if (m_pHot && m_pHot->HasSubMenu()) OpenSubMenu(m_pHot, true);
        break;
    case VK_LEFT:
        if (m_pParentMenu) PostMessageW(m_pParentMenu->m_hWnd, kCloseSubMenu, 0, 0);
        break;
    case VK_ESCAPE: Root()->Close(0); break;
    default: bHandled = false; break;
    }
    return 0;
}

LRESULT CMenuWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_CREATE:
        m_pm.Init(m_hWnd);
        m_pm.AddPreMessageFilter(this);
        return 0;
    case WM_PAINT:
        // Items changed since the last layout (hidden, resized): fit before painting.
        if (m_pm.IsUpdateNeeded()) {
            const SIZE fit = FitSize(m_pRoot);
            if (fit.cx != m_szFit.cx || fit.cy != m_szFit.cy) {
                m_szFit = fit;
                Place();
            }
        }
        break;
    case WM_ACTIVATE:
        // Deactivation to a window outside the menu chain (a click elsewhere) closes the chain.
        if (LOWORD(wParam) == WA_INACTIVE && !InChain(reinterpret_cast<HWND>(lParam))) Root()->Close(0);
        break;
    case WM_CLOSE:
        // Whichever menu of the chain is told to close, the whole chain closes from its root.
        if (m_pParentMenu) {
            Root()->Close(0);
            return 0;
        }
        DestroySubMenu();
        break;
    case kCloseSubMenu:
        DestroySubMenu();
        return 0;
    default:
        break;
    }
    LRESULT lRes = 0;
    if (m_pm.MessageHandler(uMsg, wParam, lParam, lRes)) return lRes;
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

void CMenuWnd::OnFinalMessage(HWND hWnd) {
    m_pm.RemovePreMessageFilter(this);
    DestroySubMenu();
    m_pHot = nullptr;
    if (m_pParentMenu) {
        // Only the items still here go back: one removed meanwhile was destroyed.
        const std::vector<CControlUI*> present = m_pRoot->ReleaseItems();
        std::erase_if(m_borrowed, [&present](const CMenuElementUI::TSubItem& b) {
            return std::find(present.begin(), present.end(), b.item) == present.end();
        });
        if (m_pOwnerItem) m_pOwnerItem->ReturnSubItems(m_borrowed);
        if (m_pParentMenu->m_pSubMenu == this) m_pParentMenu->m_pSubMenu = nullptr;
        delete this;
        return;
    }
    // The root object stays for its owner to delete.
    GetGlobalContextMenuObserver().Broadcast(ContextMenuParam{1, hWnd});
}

} // namespace DuiLib
