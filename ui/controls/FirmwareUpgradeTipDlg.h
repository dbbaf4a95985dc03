#pragma once
// The firmware upgrade notes: a local page chosen by the edition, the connected device and the
// interface language, shown in the window's browser at the page's size. The controller drives it as
// it drives the other dialogs.
#include <string>

#include "controls/ModalDialog.h"
#include "controls/WebBrowserEx.h"

struct stFirmwareTipPage {
    const wchar_t* page; // file name below the page folder
    int cx;              // client size that fits the page
    int cy;
};

// The page of a device type and model in a language code. Receivers have their own pages; a language
// without a page, and a device of no known kind, get the English page.
stFirmwareTipPage FirmwareTipPage(int deviceType, int model, const std::wstring& language);
// "file://" + the absolute path of the page: `programFolder` (with its trailing separator), the page
// folder of the edition (the partner edition, skin 1, has its own), the page; forward slashes only.
std::wstring FirmwareTipAddress(const std::wstring& programFolder, int skin, const stFirmwareTipPage& page);

class CFirmwareUpgradeTipDlg : public CModalDialog {
public:
    CFirmwareUpgradeTipDlg();
    ~CFirmwareUpgradeTipDlg() override;

    LPCTSTR GetWindowClassName() const override { return L"FirmwareUpgradeTipDlg_Wnd"; }
    DuiLib::CDuiString GetSkinFile() override { return L"FirmwareUpgradeTipDlg.xml"; }
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;
    DuiLib::CControlUI* CreateControl(LPCTSTR pstrClass) override;

    // Chooses the page and the window size and sends the browser there.
    void LoadTipPage();
    CWebBrowserEx* GetBrowser() const { return m_pBrowser; }

private:
    void OnWindowInitialized(DuiLib::TNotifyUI& msg);
    void OnIgnore(DuiLib::TNotifyUI& msg) {}

    CWebBrowserEventHandlerEx m_eventHandler;
    CWebBrowserEx* m_pBrowser = nullptr; // owned by the control tree
    DuiLib::CControlUI* m_pBtnOK = nullptr;

    SKIN_DECLARE_NOTIFY_MAP(CFirmwareUpgradeTipDlg);
};
