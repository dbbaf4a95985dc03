#pragma once
// Menus: a popup of class "DuiMenuWnd" built from a menu layout (<Menu> with <MenuElement> items,
// items inside an item forming its submenu), placed at a point, chosen with the pointer or the keys.
// A choice posts WM_MENUCLICK with a MenuCmdRecord to the main window and closes the menu chain.
#include <map>
#include <string>
#include <vector>

#include "skinkit/list.h"
#include "skinkit/message_filter.h"
#include "skinkit/paint_manager.h"
#include "skinkit/window_wnd.h"

namespace DuiLib {

class CMenuWnd;

// Where the menu lies relative to its point: left = the point is its left edge, top = its top edge
// (left | top, 6, puts its top-left corner there), right and bottom likewise.
enum MenuAlignment {
    eMenuAlignment_Left = 1 << 1,
    eMenuAlignment_Top = 1 << 2,
    eMenuAlignment_Right = 1 << 3,
    eMenuAlignment_Bottom = 1 << 4,
};

// What a choice tells the main window (wParam of WM_MENUCLICK). The main window frees it with
// CPaintManagerUI::DeleteMenuCmd once every page has seen it.
struct MenuCmdRecord {
    CDuiString szName;
    CDuiString szUserData;
    CDuiString szText;
};

// What the observer broadcasts: wParam 1 when a menu closed, with its window.
struct ContextMenuParam {
    WPARAM wParam = 0;
    HWND hWnd = nullptr;
};

class MenuObserverImpl;

// A receiver of the menu broadcasts; it leaves the observer when it is destroyed.
class MenuMenuReceiverImplBase {
public:
    MenuMenuReceiverImplBase() = default;
    virtual ~MenuMenuReceiverImplBase();
    MenuMenuReceiverImplBase(const MenuMenuReceiverImplBase&) = delete;
    MenuMenuReceiverImplBase& operator=(const MenuMenuReceiverImplBase&) = delete;

    virtual void AddObserver(MenuObserverImpl* observer) = 0;
    virtual void RemoveObserver() = 0;
    virtual bool Receive(ContextMenuParam param) = 0;
};

// The process's menu observer (the user-interface thread's): receivers in the order added, each once.
class MenuObserverImpl {
public:
    // Adding a receiver already present keeps the one entry.
    void AddReceiver(MenuMenuReceiverImplBase* receiver);
    void RemoveReceiver(MenuMenuReceiverImplBase* receiver);
    // Every receiver, in order; receivers removed meanwhile are skipped.
    void Broadcast(ContextMenuParam param);

private:
    friend class MenuMenuReceiverImplBase;
    std::vector<MenuMenuReceiverImplBase*> m_receivers;
};

// The root list of a menu layout.
class CMenuUI : public CListUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    CMenuWnd* GetMenuWnd() const { return m_pWindow; }

private:
    friend class CMenuWnd;
    // Hands the items back without destroying them (a submenu returning its owner item's items).
    std::vector<CControlUI*> ReleaseItems();
    CMenuWnd* m_pWindow = nullptr;
};

// An item: a list container row with a name, text and user data; items inside it are its submenu,
// which takes no room in the menu itself.
class CMenuElementUI : public CListContainerElementUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;

    bool AddAt(CControlUI* control, int index) override;
    bool HasSubMenu() const;
    // The menu window showing this item, or null.
    CMenuWnd* GetMenuWnd() const;

    // Entering highlights (and opens the submenu); a release inside chooses.
    void DoEvent(TEventUI& event) override;
    void PaintBkColor(HDC hDC) override;
    void PaintText(HDC hDC) override;

private:
    friend class CMenuWnd;
    struct TSubItem {
        int index;
        CControlUI* item;
    };
    std::vector<TSubItem> TakeSubItems();
    void ReturnSubItems(const std::vector<TSubItem>& items);
};

class CMenuWnd : public CWindowWnd, public IMessageFilterUI {
public:
    CMenuWnd();
    // An open menu is closed first (its submenus with it).
    ~CMenuWnd() override;

    // The process's observer of menus.
    static MenuObserverImpl& GetGlobalContextMenuObserver();

    // Builds `xml` (a file of the skin or inline XML whose root is a Menu, or a Window holding one),
    // creates the top-most popup owned by the main manager's window, places it at `point` (screen)
    // with `dwAlignment`, kept on screen, and shows it. There are no check items, so the check map is
    // not read. False (nothing shown) when the layout or the window cannot be made.
    bool Init(CMenuElementUI* pOwner, LPCTSTR xml, POINT point, CPaintManagerUI* pMainPaintManager,
              std::map<std::wstring, bool>* pMenuCheckInfo = nullptr,
              DWORD dwAlignment = eMenuAlignment_Left | eMenuAlignment_Top);
    CMenuUI* GetMenuRoot() const { return m_pRoot; }
    // Width: the widest fixed width of the visible items; height: the sum of their heights. Also done
    // by the menu itself before it paints after its items changed.
    void FitToItems();

    LPCTSTR GetWindowClassName() const override { return L"DuiMenuWnd"; }
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

    CMenuElementUI* GetHot() const { return m_pHot; }
    // Highlights `item`; with bOpenSub its submenu opens (another one closes).
    void SetHot(CMenuElementUI* item, bool bOpenSub);
    // A leaf posts its record and closes the chain; an item with a submenu opens it.
    void Choose(CMenuElementUI* item);

protected:
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;

private:
    CMenuWnd(CMenuWnd* parentMenu, CMenuElementUI* ownerItem);
    CMenuWnd* Root();
    bool InChain(HWND hwnd);
    bool CreatePopup(HWND owner);
    void Place();
    void OpenSubMenu(CMenuElementUI* item, bool highlightFirst);
    void DestroySubMenu();
    void MoveHot(int step);

    CPaintManagerUI m_pm;
    CMenuUI* m_pRoot = nullptr;
    CMenuWnd* m_pParentMenu = nullptr;
    CMenuElementUI* m_pOwnerItem = nullptr;
    std::vector<CMenuElementUI::TSubItem> m_borrowed; // the owner item's items while shown here
    CMenuWnd* m_pSubMenu = nullptr;
    CMenuElementUI* m_pHot = nullptr;
    HWND m_hMainWnd = nullptr;
    POINT m_ptBase{0, 0};
    DWORD m_dwAlignment = eMenuAlignment_Left | eMenuAlignment_Top;
    SIZE m_szFit{0, 0};
    std::wstring m_xml; // the layout the chain was built from; its submenus are built from it too
};

} // namespace DuiLib
