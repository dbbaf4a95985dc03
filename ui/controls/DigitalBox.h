#pragma once
// The numeric popup: a title, a tip, a two-way slider with minus and plus buttons and a number
// display, OK and Cancel.
#include <string>

#include "controls/ModalDialog.h"

// What ShowDigitalBox answers when the box was not confirmed.
constexpr int kDigitalBoxCancelled = -123456789;

class CTwoWaySliderUI;

class CDigitalBox : public CModalDialog {
public:
    // `tip` is a ready text, `title` a language id or a ready text. The slider takes minimum and
    // maximum first, then the value (a value it does not accept leaves the layout's). Returns the
    // slider's value when OK was pressed, kDigitalBoxCancelled otherwise (Cancel, the close button,
    // the window manager's close, Escape). The last two integers are unused.
    static int ShowDigitalBox(HWND owner, const std::wstring& tip, LPCTSTR title, int value, int minimum,
                              int maximum, int = 0, int = 0);

    LPCTSTR GetWindowClassName() const override { return L"DigitalBox_Wnd"; }
    DuiLib::CDuiString GetSkinFile() override { return L"DigitalBox.xml"; }
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;
    // Fits the window to the tip text; the message stays handled.
    LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

protected:
    int CancelResult() const override { return kDigitalBoxCancelled; }

private:
    CDigitalBox(const std::wstring& tip, LPCTSTR title, int value, int minimum, int maximum);
    void OnWindowInitialized(DuiLib::TNotifyUI& msg);
    void OnValueChanged(DuiLib::TNotifyUI& msg);
    void OnIgnore(DuiLib::TNotifyUI& msg) {}
    // One step down (-1) or up (+1) of the slider a minus or plus button names.
    void Step(DuiLib::CControlUI* button, int direction);

    std::wstring m_strTip;
    DuiLib::CDuiString m_sTitle;
    int m_nValue, m_nMinimum, m_nMaximum;
    CTwoWaySliderUI* m_pSlider = nullptr;

    SKIN_DECLARE_NOTIFY_MAP(CDigitalBox);
};
