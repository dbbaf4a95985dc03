#pragma once
// The base control: identity, place in the tree, geometry for the layout, state, look, attributes,
// custom attributes, events and the painting hooks that subclasses override.
#include <map>
#include <string>

#include "skinkit/defs.h"
#include "skinkit/duistring.h"

namespace DuiLib {

class CPaintManagerUI;

class CControlUI {
public:
    CControlUI();
    virtual ~CControlUI();
    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    // Identity.
    virtual const CDuiString& GetName() const { return m_sName; }
    virtual void SetName(LPCTSTR name);
    virtual LPCTSTR GetClass() const;
    // This control when `name` (any case) is an interface of its class or a base; null otherwise.
    virtual LPVOID GetInterface(LPCTSTR name);
    virtual UINT GetControlFlags() const { return 0; }

    // Place in the tree. SetManager attaches (pm set) or detaches (pm null) the whole subtree.
    CPaintManagerUI* GetManager() const { return m_pManager; }
    CControlUI* GetParent() const { return m_pParent; }
    virtual void SetManager(CPaintManagerUI* pm, CControlUI* parent, bool init = true);

    // Text: the stored text, which is a language id in language-text mode.
    virtual CDuiString GetText() const { return m_sText; }
    virtual void SetText(LPCTSTR text);
    bool IsResourceText() const { return m_bResourceText; }
    void SetResourceText(bool resourceText);
    // What painting shows: the stored text, or its language text in language-text mode.
    CDuiString GetShownText() const;
    CDuiString GetToolTip() const { return m_sToolTip; }
    void SetToolTip(LPCTSTR text) { m_sToolTip = text; }
    CDuiString GetUserData() const { return m_sUserData; }
    void SetUserData(LPCTSTR text) { m_sUserData = text; }
    UINT_PTR GetTag() const { return m_pTag; }
    void SetTag(UINT_PTR tag) { m_pTag = tag; }
    // Routing name of the notifications this control and its descendants send.
    CDuiString GetVirtualWnd() const { return m_sVirtualWnd; }
    void SetVirtualWnd(LPCTSTR name) { m_sVirtualWnd = name; }
    bool IsRichEvent() const { return m_bRichEvent; }
    bool IsContextMenuUsed() const { return m_bMenuUsed; }

    // Geometry. Rectangles are in window-client coordinates after the last layout.
    const RECT& GetPos() const { return m_rcItem; }
    virtual void SetPos(RECT rc, bool bNeedInvalidate = true);
    int GetWidth() const { return m_rcItem.right - m_rcItem.left; }
    int GetHeight() const { return m_rcItem.bottom - m_rcItem.top; }
    // Outer margin, through the DPI scale.
    RECT GetPadding() const;
    void SetPadding(RECT rc);
    // Placement of a floating control, relative to its parent's top-left ("pos").
    RECT GetFloatPos() const { return m_rcFloat; }
    void SetFloatPos(RECT rc);
    bool IsFloat() const { return m_bFloat; }
    void SetFloat(bool floating);
    // Fixed size through the DPI scale: 0 = stretch, -2 = "auto" (the class estimates it).
    int GetFixedWidth() const;
    int GetFixedHeight() const;
    void SetFixedWidth(int cx);
    void SetFixedHeight(int cy);
    int GetMinWidth() const;
    int GetMaxWidth() const; // negative: no limit
    int GetMinHeight() const;
    int GetMaxHeight() const; // negative: no limit
    void SetMinWidth(int cx);
    void SetMaxWidth(int cx);
    void SetMinHeight(int cy);
    void SetMaxHeight(int cy);
    // Wanted size for the parent's layout; 0 in a dimension means "take what is given".
    virtual SIZE EstimateSize(SIZE szAvailable);

    // State. IsVisible is the effective visibility (own flag, ancestors, shown tab page).
    virtual bool IsVisible() const;
    virtual void SetVisible(bool visible = true);
    // Set by a tab layout on the pages it does not show.
    void SetInternVisible(bool visible = true);
    bool IsInternVisible() const { return m_bInternVisible; }
    // Own flag only; parents are tested by the callers themselves.
    virtual bool IsEnabled() const { return m_bEnabled; }
    virtual void SetEnabled(bool enabled = true);
    bool IsMouseEnabled() const { return m_bMouseEnabled; }
    void SetMouseEnabled(bool enabled = true) { m_bMouseEnabled = enabled; }
    bool IsKeyboardEnabled() const { return m_bKeyboardEnabled; }
    void SetKeyboardEnabled(bool enabled = true) { m_bKeyboardEnabled = enabled; }
    bool IsFocused() const { return m_bFocused; }
    virtual void SetFocus();
    // Whether this control can hold the keyboard focus now (focusable class, visible, enabled,
    // keyboard-enabled, no disabled ancestor).
    bool CanTakeFocus() const;
    // False when hidden or disabled; buttons send "click".
    virtual bool Activate();

    // Look. Colours are ARGB; 0 is "none".
    DWORD GetBkColor() const { return m_dwBackColor; }
    void SetBkColor(DWORD color);
    CDuiString GetBkImage() const { return m_sBkImage; }
    void SetBkImage(LPCTSTR image);
    CDuiString GetForeImage() const { return m_sForeImage; }
    void SetForeImage(LPCTSTR image);
    DWORD GetBorderColor() const { return m_dwBorderColor; }
    void SetBorderColor(DWORD color);
    int GetBorderSize() const { return m_nBorderSize; }
    void SetBorderSize(int size);
    // Per-side border widths; all zero when a single width is used.
    RECT GetBorderSizes() const { return m_rcBorderSize; }
    void SetBorderSize(RECT sizes);
    SIZE GetBorderRound() const { return m_cxyBorderRound; }
    void SetBorderRound(SIZE round);
    // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot.
    int GetBorderStyle() const { return m_nBorderStyle; }
    void SetBorderStyle(int style);
    // The window's colour adjustment; no window of this kit sets one, so colours pass unchanged.
    DWORD GetAdjustColor(DWORD color) const { return color; }

    // Custom attributes: add never replaces and ignores empty values; Get answers null when absent.
    void AddCustomAttribute(LPCTSTR name, LPCTSTR value);
    LPCTSTR GetCustomAttribute(LPCTSTR name) const;
    bool RemoveCustomAttribute(LPCTSTR name);
    void RemoveAllCustomAttribute() { m_customAttributes.clear(); }

    // Kit attributes by name (any case); other names become custom attributes.
    virtual void SetAttribute(LPCTSTR name, LPCTSTR value);
    // name="value" pairs (a Default list), applied in order.
    void ApplyAttributeList(LPCTSTR list);

    // Relayout and repaint.
    virtual void Invalidate();
    bool IsUpdateNeeded() const { return m_bUpdateNeeded; }
    virtual void NeedUpdate();
    virtual void NeedParentUpdate();

    // The control's own handling of an event. The base sends the rich-event and context-menu
    // notifications and hands pointer presses, moves, wheel and keys on to the parent.
    virtual void DoEvent(TEventUI& event);
    // The deepest visible control at `pt` that takes mouse input: this one, a descendant, or null.
    virtual CControlUI* FindControlAt(POINT pt);

    // Painting: DoPaint clips to the control and calls the hooks in order.
    virtual void DoPaint(HDC hDC, const RECT& rcPaint);
    virtual void PaintBkColor(HDC hDC);
    virtual void PaintBkImage(HDC hDC);
    virtual void PaintStatusImage(HDC hDC);
    virtual void PaintForeImage(HDC hDC);
    virtual void PaintText(HDC hDC);
    virtual void PaintBorder(HDC hDC);
    // Draws an image description relative to the control; false when there is no image to draw.
    bool DrawImage(HDC hDC, LPCTSTR description, LPCTSTR modifier = nullptr);

protected:
    // Answers true for classes that take the keyboard focus (buttons, options, edits, …).
    virtual bool IsFocusableClass() const { return false; }
    // Runs once, the first time the control is attached to a manager.
    virtual void OnAttach() {}
    int Scale(int value) const;
    // Drops the manager's focus when it is this control or inside it and can no longer be held.
    void ReleaseFocusIfLost();
    // "mouseenter", "mouseleave" and "buttondown" of a control with rich events; false when it has none.
    bool NotifyRichEvent(const TEventUI& event);

    CPaintManagerUI* m_pManager = nullptr;
    CControlUI* m_pParent = nullptr;
    CDuiString m_sName;
    CDuiString m_sText;
    CDuiString m_sToolTip;
    CDuiString m_sUserData;
    CDuiString m_sVirtualWnd;
    UINT_PTR m_pTag = 0;
    bool m_bResourceText = false;
    bool m_bRichEvent = false;
    bool m_bMenuUsed = false;

    RECT m_rcItem{0, 0, 0, 0};
    RECT m_rcPadding{0, 0, 0, 0};
    RECT m_rcFloat{0, 0, 0, 0};
    SIZE m_cxyFixed{0, 0};
    SIZE m_cxyMin{0, 0};
    SIZE m_cxyMax{9999, 9999};
    bool m_bFloat = false;
    bool m_bUpdateNeeded = true;

    bool m_bVisible = true;
    bool m_bInternVisible = true;
    bool m_bEnabled = true;
    bool m_bMouseEnabled = true;
    bool m_bKeyboardEnabled = true;
    bool m_bFocused = false;
    bool m_bAttachedOnce = false;

    DWORD m_dwBackColor = 0;
    CDuiString m_sBkImage;
    CDuiString m_sForeImage;
    DWORD m_dwBorderColor = 0;
    int m_nBorderSize = 0;
    RECT m_rcBorderSize{0, 0, 0, 0};
    SIZE m_cxyBorderRound{0, 0};
    int m_nBorderStyle = 0;

    std::map<std::wstring, CDuiString> m_customAttributes;

    friend class CPaintManagerUI;
};

} // namespace DuiLib
