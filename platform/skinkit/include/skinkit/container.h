#pragma once
// Containers own their children and lay them out in their inner rectangle (less "inset").
#include <vector>

#include "skinkit/control.h"

namespace DuiLib {

class CScrollBarUI;

class IContainerUI {
public:
    virtual ~IContainerUI() = default;
    virtual CControlUI* GetItemAt(int index) const = 0;
    virtual int GetItemIndex(CControlUI* control) const = 0;
    virtual int GetCount() const = 0;
    virtual bool Add(CControlUI* control) = 0;
    virtual bool AddAt(CControlUI* control, int index) = 0;
    virtual bool Remove(CControlUI* control) = 0;
    virtual bool RemoveAt(int index) = 0;
    virtual void RemoveAll() = 0;
};

// Every child gets the full inner rectangle; floating children are placed by their "pos".
class CContainerUI : public CControlUI, public IContainerUI {
public:
    CContainerUI() = default;
    ~CContainerUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;

    // Children in index order; null out of range.
    CControlUI* GetItemAt(int index) const override;
    int GetItemIndex(CControlUI* control) const override;
    int GetCount() const override { return static_cast<int>(m_items.size()); }
    // Append or insert (index clamped to 0…count); the container owns the control and attaches it.
    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    // Remove and destroy: detached at once, deleted when dispatch allows (see CDispatchScope).
    bool Remove(CControlUI* control) override;
    bool RemoveAt(int index) override;
    void RemoveAll() override;

    RECT GetInset() const { return m_rcInset; }
    void SetInset(RECT rc);
    int GetChildPadding() const { return m_iChildPadding; }
    void SetChildPadding(int padding);

    // Scrolling of the vertical and horizontal layouts ("vscrollbar", "hscrollbar"): the content is
    // offset by the scroll position, clamped to content less view; children's rectangles are the
    // scrolled ones. A bar shows only while its content does not fit.
    void EnableScrollBar(bool bEnableVertical = true, bool bEnableHorizontal = false);
    CScrollBarUI* GetVerticalScrollBar() const { return m_pVerticalScrollBar; }
    CScrollBarUI* GetHorizontalScrollBar() const { return m_pHorizontalScrollBar; }
    SIZE GetScrollPos() const;
    SIZE GetScrollRange() const;
    // Moves the content at once; with bMsg a moved bar sends "scroll" (synchronously).
    void SetScrollPos(SIZE szPos, bool bMsg = true);
    void ScrollLineUp();
    void ScrollLineDown();
    void ScrollPageUp();
    void ScrollPageDown();
    void ScrollToTop();
    // Also applied after the next layout, so rows added just before are included.
    void ScrollToEnd();

    void SetManager(CPaintManagerUI* pm, CControlUI* parent, bool init = true) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    // Children on top of the container: floating ones first, then later siblings before earlier ones;
    // flowing children only inside the inset.
    CControlUI* FindControlAt(POINT pt) override;
    // The wheel scrolls a container with a vertical bar; everything else as the base control.
    void DoEvent(TEventUI& event) override;

protected:
    // The rectangle children are laid out in: the control less its inset, through the DPI scale.
    RECT GetInnerRect() const;
    // Places a floating child by its "pos" relative to this container's top-left.
    void SetFloatPos(CControlUI* child);
    // Wanted size of a child limited by its minimum and maximum (negative maximum: no limit).
    static int ClampWidth(CControlUI* child, int cx);
    static int ClampHeight(CControlUI* child, int cy);
    // The flow of the vertical (or, with the axes exchanged, horizontal) layout.
    void LayoutFlow(bool vertical);
    // The part of `inner` left to the content once the bars that `extent` needs are placed.
    RECT ScrollViewRect(const RECT& inner, SIZE extent) const;
    // After a layout of content `extent` in `inner`: bar ranges, pages and places, and a pending scroll
    // to the end. Returns the scroll offset to apply to the children.
    SIZE UpdateScrollBars(SIZE extent, const RECT& inner);

    std::vector<CControlUI*> m_items;
    CScrollBarUI* m_pVerticalScrollBar = nullptr;
    CScrollBarUI* m_pHorizontalScrollBar = nullptr;
    bool m_bScrollToEndPending = false;
    RECT m_rcInset{0, 0, 0, 0};
    int m_iChildPadding = 0;
};

} // namespace DuiLib
