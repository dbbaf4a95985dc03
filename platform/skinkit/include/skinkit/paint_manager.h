#pragma once
// The paint manager: one per window. Holds the control tree, the window's fonts, colours and default
// attribute lists, lays the tree out against the client size and paints it into a DC; bound to a
// window, it turns the window's messages into control events and notifications. Its static part is the
// process-wide skin source and the message loops' pre-translation.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "skinkit/control.h"
#include "skinkit/dc.h"
#include "skinkit/fontinfo.h"
#include "skinkit/image.h"
#include "skinkit/kit_messages.h"
#include "skinkit/message_filter.h"
#include "skinkit/notify.h"
#include "win32/input.h"
#include "win32/window.h"

namespace DuiLib {

struct MenuCmdRecord;

class CPaintManagerUI {
public:
    CPaintManagerUI();
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    // Process-wide skin source (set up once by the program).
    static void SetInstance(HINSTANCE instance);
    static HINSTANCE GetInstance();
    // Kept for the caller; resources never come from it (there are no embedded resources).
    static void SetResourceDll(HINSTANCE instance);
    static HINSTANCE GetResourceDll();
    // 2: files come from the zip archive; 1: from the folder under the resource path.
    static void SetResourceType(int type);
    static int GetResourceType();
    // The program folder; '\' and '/' accepted; a trailing separator is added.
    static void SetResourcePath(LPCTSTR path);
    static CDuiString GetResourcePath();
    // Opens resource path + name once and keeps it. No password is supported: a non-empty one fails.
    // False when the archive is missing or unreadable; every file then reads as absent.
    static bool SetResourceZip(LPCTSTR zip, bool cached = true, LPCTSTR password = nullptr);

    // Every message loop of the thread offers each retrieved message here before TranslateMessage and
    // DispatchMessageW: the manager of the message's window runs its pre-message filters, then its own
    // pre-handling (Tab moves the focus). True when the message was consumed.
    static bool TranslateMessage(const MSG* pMsg);
    // A message loop that ends with WM_QUIT only.
    static void MessageLoop();
    // Frees the record a menu choice posted with WM_MENUCLICK; null is ignored.
    static void DeleteMenuCmd(MenuCmdRecord* record);

    // Binds the manager to the window it paints and takes input for.
    void Init(HWND hWnd);
    HWND GetPaintWindow() const { return m_hWndPaint; }
    // The kit's handling of one of the window's messages: input to control events, WM_PAINT to layout
    // and painting, posted notifications, control timers, the cursor. True when it handled the message,
    // with its result in lRes.
    bool MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);

    // The control tree. AttachRoot takes ownership and attaches the tree (names findable, OnAttach).
    bool AttachRoot(CControlUI* root);
    CControlUI* GetRoot() const { return m_pRoot; }
    // Detaches the tree and destroys it once dispatch allows (see CDispatchScope).
    void DestroyRoot();

    // Layout at paint time: NeedUpdate marks the tree for relayout, Invalidate for repaint.
    void NeedUpdate();
    bool IsUpdateNeeded() const { return m_bUpdateNeeded; }
    void Invalidate();
    void Invalidate(const RECT& rc);
    // The union of what was invalidated since the last paint; empty when nothing is.
    RECT GetInvalidRect() const { return m_rcInvalid; }
    // Lays the tree out against the client size when needed, then paints what meets rcPaint.
    void Render(HDC hDC, SIZE client, const RECT& rcPaint);
    SIZE GetClientSize() const { return m_szClient; }
    // A DC for measuring text at any time, also outside painting.
    HDC GetPaintDC();

    // Lookups over the attached tree, depth first in document order, hidden controls included.
    CControlUI* FindControl(LPCTSTR name) const;
    // The deepest visible, mouse-enabled control at a client point (later siblings and floating controls
    // on top); null when the point is outside the tree.
    CControlUI* FindControl(POINT pt) const;
    // The same inside `parent`'s descendants; a null parent searches from the root.
    CControlUI* FindSubControlByName(CControlUI* parent, LPCTSTR name) const;

    // Keyboard focus.
    CControlUI* GetFocus() const { return m_pFocus; }
    // Moves the focus to `control` (null clears it): "killfocus" to the loser, then "setfocus" to the
    // gainer. A control that cannot take the focus changes nothing.
    void SetFocus(CControlUI* control);
    // Next (or previous) control that can take the focus in depth-first order, wrapping around.
    bool SetNextTabControl(bool forward = true);

    // Option groups: the options whose group is `group` (exact), in the order they joined; null when
    // no option has that group. Options join when attached and leave when detached or regrouped.
    const std::vector<CControlUI*>* GetOptionGroup(LPCTSTR group) const;
    bool AddOptionGroup(LPCTSTR group, CControlUI* control);
    void RemoveOptionGroup(LPCTSTR group, CControlUI* control);

    // Notifiers get every notification in registration order. Sent: before SendNotify returns. Posted
    // (bAsync): queued, with one WM_APP_DUILIB_NOTIFY posted to the window for it, and delivered when the
    // thread's loop retrieves that message, in order with every other post; dropped when its sender has
    // been removed meanwhile. The routing name is taken from the sender when SendNotify is called.
    bool AddNotifier(INotifyUI* notifier);
    bool RemoveNotifier(INotifyUI* notifier);
    void SendNotify(TNotifyUI& msg, bool bAsync = false);
    void SendNotify(CControlUI* sender, LPCTSTR type, WPARAM wParam = 0, LPARAM lParam = 0, bool bAsync = false);

    // Pre-message filters (TranslateMessage) and message filters (MessageHandler), in registration order.
    bool AddPreMessageFilter(IMessageFilterUI* filter);
    bool RemovePreMessageFilter(IMessageFilterUI* filter);
    bool AddMessageFilter(IMessageFilterUI* filter);
    bool RemoveMessageFilter(IMessageFilterUI* filter);

    // Control timers: UIEVENT_TIMER to `control` every `uElapse` ms with wParam = nTimerID. They ride on
    // the window's timers with ids from a range the program never uses. False without a window.
    bool SetTimer(CControlUI* control, UINT nTimerID, UINT uElapse);
    bool KillTimer(CControlUI* control, UINT nTimerID);
    void KillTimer(CControlUI* control);

    // The pressed control keeps getting the pointer's moves and the release, inside the window or not.
    void SetCapture();
    void ReleaseCapture();
    bool IsCaptured() const { return m_bMouseCapture; }
    // The pointer's last position in client coordinates.
    POINT GetMousePos() const { return m_ptLastMousePos; }

    // Fonts of the window. An unknown id answers the default font.
    const TFontInfo* AddFont(int id, LPCTSTR name, int size, bool bold, bool underline, bool italic,
                             bool isDefault = false);
    const TFontInfo* GetFont(int id) const;
    const TFontInfo* GetDefaultFontInfo() const;
    // Face name of a font file in the skin, registered for the process; empty when it cannot be read.
    static CDuiString AddFontFile(LPCTSTR file);

    DWORD GetDefaultFontColor() const { return m_dwDefaultFontColor; }
    void SetDefaultFontColor(DWORD color) { m_dwDefaultFontColor = color; }
    DWORD GetDefaultDisabledColor() const { return m_dwDefaultDisabledColor; }
    void SetDefaultDisabledColor(DWORD color) { m_dwDefaultDisabledColor = color; }

    // <Default name="Button" value="…"/>: applied to every element of that class before its own.
    void AddDefaultAttributeList(LPCTSTR controlName, LPCTSTR list);
    LPCTSTR GetDefaultAttributeList(LPCTSTR controlName) const;

    // <Window> attributes for the window that shows this manager.
    SIZE GetInitSize() const { return m_szInitWindowSize; }
    void SetInitSize(int cx, int cy);
    RECT GetCaptionRect() const { return m_rcCaption; }
    void SetCaptionRect(const RECT& rc) { m_rcCaption = rc; }
    RECT GetSizeBox() const { return m_rcSizeBox; }
    void SetSizeBox(const RECT& rc) { m_rcSizeBox = rc; }
    SIZE GetMinInfo() const { return m_szMinWindow; }
    void SetMinInfo(int cx, int cy) { m_szMinWindow = SIZE{cx, cy}; }
    SIZE GetMaxInfo() const { return m_szMaxWindow; }
    void SetMaxInfo(int cx, int cy) { m_szMaxWindow = SIZE{cx, cy}; }
    SIZE GetRoundCorner() const { return m_szRoundCorner; }
    void SetRoundCorner(int cx, int cy) { m_szRoundCorner = SIZE{cx, cy}; }

    // Images. GetDrawInfo answers null for an empty description; the result lives as long as the manager.
    const TDrawInfo* GetDrawInfo(LPCTSTR description, LPCTSTR modifier);
    // The decoded picture (cached for the process), or null when missing or undecodable.
    const TImageInfo* GetImageEx(LPCTSTR name, LPCTSTR type = nullptr, DWORD mask = 0, bool useHsl = false);
    // Starts decoding, on threads of their own, the pictures the shown controls draw, so that the first
    // paint finds them decoded (or waits only for what is still being decoded).
    void PrefetchShownImages();

    // DPI scale in percent (100 unless an experiment sets another).
    int GetDpiScale() const { return m_nDpiScale; }
    void SetDpiScale(int percent);
    int ScaleValue(int value) const;
    RECT ScaleRect(const RECT& rc) const;

private:
    struct TQueuedNotify {
        UINT_PTR seq;
        TNotifyUI msg;
    };
    struct TTimerInfo {
        CControlUI* control;
        UINT id;
        UINT_PTR windowTimer;
    };

    // Kit objects belong to the thread that made the manager; debug builds assert on other threads.
    void CheckThread() const;
    void OnControlDetached(CControlUI* control);
    void LayoutIfNeeded(SIZE client);
    RECT ClientRect() const;
    void DeliverNotify(TNotifyUI& msg);
    void DeliverPosted(UINT_PTR seq);
    bool PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam);
    bool RunFilters(const std::vector<IMessageFilterUI*>& filters, UINT uMsg, WPARAM wParam, LPARAM lParam,
                    LRESULT& lRes);
    void OnPaint();
    bool OnTimer(UINT_PTR windowTimer);
    void KillAllTimers();
    void OnMouseMove(POINT pt, WPARAM keys);
    void OnMouseLeave();
    void OnButtonDown(int type, POINT pt, WPARAM keys);
    void OnButtonUp(POINT pt, WPARAM keys);
    void OnRightButton(int type, POINT pt, WPARAM keys);
    void OnContextMenu(WPARAM wParam, LPARAM lParam);
    void OnWheel(WPARAM wParam, LPARAM lParam);
    bool OnSetCursor(LPARAM lParam);
    bool OnKey(int type, WPARAM wParam, LPARAM lParam);
    // Moves the entered controls (the one under the pointer and its ancestors containing it) to `hit`.
    void UpdateHover(CControlUI* hit, POINT pt);
    void RestartHoverTimer();
    // Sends `event` to `control` when it and its ancestors take input; false when `this` was destroyed.
    bool SendEvent(CControlUI* control, TEventUI& event);
    POINT ScreenToClientPoint(LPARAM screen) const;

    // Name lookups walk the whole tree; their answers are kept until any tree changes.
    struct TNameLookups;
    CControlUI* LookUp(CControlUI* start, bool includeStart, LPCTSTR name) const;

    std::thread::id m_owner = std::this_thread::get_id();
    mutable std::unique_ptr<TNameLookups> m_nameLookups;
    // Cleared when the manager is destroyed: code that called out to handlers checks it before going on.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    HWND m_hWndPaint = nullptr;
    CControlUI* m_pRoot = nullptr;
    CControlUI* m_pFocus = nullptr;
    bool m_bUpdateNeeded = true;
    bool m_bFirstLayout = true;
    RECT m_rcInvalid{0, 0, 0, 0};
    SIZE m_szClient{0, 0};
    std::unique_ptr<platform::gdi::ImageDC> m_measure;

    std::vector<INotifyUI*> m_notifiers;
    std::deque<TQueuedNotify> m_postedNotify;
    UINT_PTR m_nextNotifySeq = 1;
    std::vector<IMessageFilterUI*> m_preMessageFilters;
    std::vector<IMessageFilterUI*> m_messageFilters;

    std::vector<TTimerInfo> m_timers;
    UINT_PTR m_nextTimer = 0;

    POINT m_ptLastMousePos{-1, -1};
    CControlUI* m_pEventClick = nullptr;   // the pressed control, which has the capture
    CControlUI* m_pEventHover = nullptr;   // the control under the pointer
    std::vector<CControlUI*> m_enteredControls; // deepest first
    bool m_bMouseCapture = false;
    bool m_bMouseTracking = false;

    std::map<std::wstring, std::vector<CControlUI*>> m_optionGroups;
    std::map<int, TFontInfo> m_fonts;
    int m_nDefaultFontId = -1;
    TFontInfo m_defaultFont;
    DWORD m_dwDefaultFontColor = 0xFF000000;
    DWORD m_dwDefaultDisabledColor = 0xFFA7A6AA;
    std::map<std::wstring, CDuiString> m_defaultAttributes;

    SIZE m_szInitWindowSize{0, 0};
    RECT m_rcCaption{0, 0, 0, 0};
    RECT m_rcSizeBox{0, 0, 0, 0};
    SIZE m_szMinWindow{0, 0};
    SIZE m_szMaxWindow{0, 0};
    SIZE m_szRoundCorner{0, 0};

    std::map<std::wstring, std::unique_ptr<TDrawInfo>> m_drawInfos;
    int m_nDpiScale = 100;

    friend class CControlUI;
};

} // namespace DuiLib
