#pragma once
// The drop-down popup of a combo box: lists the combo's rows under it, highlights one (pointer, Up,
// Down, Tab, Shift+Tab) and hands a choice (click, Enter) to the combo's SelectItem. Escape and
// deactivation close it. It deletes itself when its window is gone.
#include "skinkit/combo.h"
#include "skinkit/message_filter.h"
#include "skinkit/paint_manager.h"
#include "skinkit/window_wnd.h"

namespace DuiLib {

class CComboWnd : public CWindowWnd, public IMessageFilterUI {
public:
    explicit CComboWnd(CComboUI* owner) : m_pOwner(owner), m_iHot(owner->GetCurSel()) {}
    // Creates and shows the popup under the combo; false (nothing made) when no window can be made.
    bool Open();
    // The combo is going: the popup no longer reports to it.
    void Detach() { m_pOwner = nullptr; }
    CComboUI* GetOwner() const { return m_pOwner; }

    LPCTSTR GetWindowClassName() const override { return L"ComboWnd"; }
    int GetHot() const { return m_iHot; }
    void SetHot(int index);
    // The next (step 1) or previous (-1) visible, enabled row from the highlight; no wrapping.
    void MoveHot(int step);
    void Choose(int index);
    // Keys of the popup, before the kit's own Tab handling.
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

protected:
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;

private:
    CComboUI* m_pOwner;
    int m_iHot;
    bool m_bCreated = false;
    CPaintManagerUI m_pm;
};

} // namespace DuiLib
