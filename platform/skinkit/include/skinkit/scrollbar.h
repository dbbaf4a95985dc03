#pragma once
// The scroll bar a scrolling container makes for itself ("vscrollbar", "hscrollbar"): two arrow
// buttons, a track and a thumb sized to the visible part. What the user does to it scrolls the owner.
#include "skinkit/control.h"

namespace DuiLib {

class CContainerUI;

class CScrollBarUI : public CControlUI {
public:
    CScrollBarUI();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;

    CContainerUI* GetOwner() const { return m_pOwner; }
    void SetOwner(CContainerUI* owner) { m_pOwner = owner; }
    bool IsHorizontal() const { return m_bHorizontal; }
    void SetHorizontal(bool horizontal);
    // Thickness across the bar (the fixed width of a vertical bar, the height of a horizontal one).
    int GetThickness() const;

    // Range 0…range; the position is clamped to it. Neither notifies: the owner does on its own moves.
    int GetScrollRange() const { return m_nRange; }
    void SetScrollRange(int range);
    int GetScrollPos() const { return m_nScrollPos; }
    void SetScrollPos(int pos);
    int GetLineSize() const { return m_nLineSize; }
    void SetLineSize(int size);
    // Length of the owner's view along the bar: one page.
    int GetPageSize() const { return m_nPageSize; }
    void SetPageSize(int size);

    RECT GetThumbRect() const { return m_rcThumb; }

    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    // Arrow presses move a line, track presses a page, the thumb follows a captured drag.
    void DoEvent(TEventUI& event) override;
    void PaintStatusImage(HDC hDC) override;

private:
    void Relayout();
    // Moves the owner (which moves this bar) to `pos` along the bar, with the "scroll" notification.
    void ScrollOwnerTo(int pos);

    CContainerUI* m_pOwner = nullptr;
    bool m_bHorizontal = false;
    int m_nRange = 0;
    int m_nScrollPos = 0;
    int m_nLineSize = 20;
    int m_nPageSize = 0;
    RECT m_rcButton1{0, 0, 0, 0};
    RECT m_rcButton2{0, 0, 0, 0};
    RECT m_rcThumb{0, 0, 0, 0};
    DWORD m_dwThumbColor = 0xFFB0B0B0;
    DWORD m_dwButtonColor = 0xFFD8D8D8;
    bool m_bDragging = false;
    int m_nDragStart = 0;    // pointer coordinate along the bar at the press
    int m_nDragStartPos = 0; // scroll position at the press
};

} // namespace DuiLib
