#pragma once
// The paint manager: one per window. Holds the control tree, the window's fonts, colours and default
// attribute lists, lays the tree out against the client size and paints it into a DC. Its static part
// is the process-wide skin source.
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "skinkit/control.h"
#include "skinkit/dc.h"
#include "skinkit/fontinfo.h"
#include "skinkit/image.h"
#include "skinkit/notify.h"

namespace DuiLib {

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

    // The control tree. AttachRoot takes ownership and attaches the tree (names findable, OnAttach).
    bool AttachRoot(CControlUI* root);
    CControlUI* GetRoot() const { return m_pRoot; }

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
    // The same inside `parent`'s descendants; a null parent searches from the root.
    CControlUI* FindSubControlByName(CControlUI* parent, LPCTSTR name) const;

    // Keyboard focus.
    CControlUI* GetFocus() const { return m_pFocus; }
    // Moves the focus to `control` (null clears it): "killfocus" to the loser, then "setfocus" to the
    // gainer. A control that cannot take the focus changes nothing.
    void SetFocus(CControlUI* control);
    // Next (or previous) control that can take the focus in depth-first order, wrapping around.
    bool SetNextTabControl(bool forward = true);

    // Notifiers get every notification in registration order, before SendNotify returns.
    bool AddNotifier(INotifyUI* notifier);
    bool RemoveNotifier(INotifyUI* notifier);
    void SendNotify(TNotifyUI& msg);
    void SendNotify(CControlUI* sender, LPCTSTR type, WPARAM wParam = 0, LPARAM lParam = 0);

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

    // DPI scale in percent (100 unless an experiment sets another).
    int GetDpiScale() const { return m_nDpiScale; }
    void SetDpiScale(int percent);
    int ScaleValue(int value) const;
    RECT ScaleRect(const RECT& rc) const;

private:
    // Kit objects belong to the thread that made the manager; debug builds assert on other threads.
    void CheckThread() const;
    void OnControlDetached(CControlUI* control);
    void LayoutIfNeeded(SIZE client);

    std::thread::id m_owner = std::this_thread::get_id();
    CControlUI* m_pRoot = nullptr;
    CControlUI* m_pFocus = nullptr;
    bool m_bUpdateNeeded = true;
    RECT m_rcInvalid{0, 0, 0, 0};
    SIZE m_szClient{0, 0};
    std::unique_ptr<platform::gdi::ImageDC> m_measure;

    std::vector<INotifyUI*> m_notifiers;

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
