#pragma once
// A single-line edit for whole numbers: only digits (and a leading minus sign) can be typed; the page
// is told to save the value with "edit_value_save" (0, 0) when the edit loses the focus and when
// Enter is pressed in it.
#include <skinkit/edit.h>

class CNumericEditUI : public DuiLib::CEditUI {
public:
    static DuiLib::CControlUI* CreateControl();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void DoEvent(DuiLib::TEventUI& event) override;
};
