#pragma once
// The settings window: the interface language, stored as [General] Language of the program's ini.
#include "controls/ModalDialog.h"

class CMenuProfileWnd : public CModalDialog {
public:
    // Returns 1 after "btn_save_profile" stored the selected language, 0 for the close button, the
    // window manager's close and Escape (nothing stored).
    static int ShowMenuProfileWnd(HWND owner);

    LPCTSTR GetWindowClassName() const override { return L"MenuProfileWnd"; }
    DuiLib::CDuiString GetSkinFile() override { return L"MenuProfileWnd.xml"; }
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;

private:
    CMenuProfileWnd() = default;
    void OnWindowInitialized(DuiLib::TNotifyUI& msg) {}
    void Save();

    SKIN_DECLARE_NOTIFY_MAP(CMenuProfileWnd);
};
