#pragma once
// The program's single-thumb slider: the kit's slider ("movevaluechanged" while dragged with
// "sendmove", "valuechanged" at the release) with a setter that can notify the page.
#include <skinkit/slider.h>

class CMySliderUI : public DuiLib::CSliderUI {
public:
    static DuiLib::CControlUI* CreateControl();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;

    using CSliderUI::SetValue;
    // Nothing when `value` is the current value; otherwise limited to min…max, stored and repainted,
    // and with `notify` "valuechanged" (0, 0) is sent at once.
    void SetValue(int value, bool notify);
    // The same operation under its other name.
    void SetSlideValue(int value, bool notify) { SetValue(value, notify); }
};
