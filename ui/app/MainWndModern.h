#pragma once
// The modern main window: the frame of the modern layout ("main.xml" of the four modern archives),
// with its start page and its tab of function pages.
#include <skinkit/layouts.h>
#include <skinkit/window_impl.h>

#include <iterator>

#include "app/IMainWnd.h"

struct stGlobalParam;

class CMainWndModern : public DuiLib::WindowImplBase, public IMainWnd {
public:
    CMainWndModern();
    ~CMainWndModern() override;

    LPCTSTR GetWindowClassName() const override { return L"MainWndModern_Class"; }
    DuiLib::CDuiString GetSkinFile() override { return L"main.xml"; }

    HWND GetHWND() override { return m_PaintManager.GetPaintWindow(); }
    void UpdateLanguage() override;

    void InitWindow() override;
    DuiLib::CDuiString QueryToolTipText(DuiLib::CControlUI* control, LPCTSTR elementName) override;
    void OnClick(DuiLib::TNotifyUI& msg) override;
    void OnWindowInitialized(DuiLib::TNotifyUI& msg);
    void OnTabSelect(DuiLib::TNotifyUI& msg);
    void OnSelectChanged(DuiLib::TNotifyUI& msg);
    void OnItemSelect(DuiLib::TNotifyUI& msg);
    void OnMouseEnter(DuiLib::TNotifyUI& msg);
    void OnMouseLeave(DuiLib::TNotifyUI& msg);

    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

protected:
    void OnFinalMessage(HWND hWnd) override;

    // The frame's controls the window keeps, in this order.
    static constexpr const wchar_t* kFrameControlNames[] = {
        L"btn_connect_device", L"btn_start_setting",      L"menubtn",         L"corp_name", L"bottom_bar",
        L"tabLayoutMain",      L"tabLayoutMainFunctions", L"comboDeviceList",
    };
    // The function options, in the order of the pages of "tabLayoutMainFunctions" they show.
    static constexpr const wchar_t* kFunctionOptionNames[] = {
        L"optionMainFunctionTest",  L"optionMainFunctionConfig",   L"optionMainFunctionLight",
        L"optionMainFunctionMacro", L"optionMainFunctionFirmware", L"optionMainFunctionSetting",
    };

private:
    stGlobalParam* m_pGlobalParam;
    DuiLib::CControlUI* m_pFrameControls[std::size(kFrameControlNames)] = {};
    DuiLib::CControlUI* m_pFunctionOptions[std::size(kFunctionOptionNames)] = {};
    DuiLib::CTabLayoutUI* m_pTabLayoutMain = nullptr;
    DuiLib::CTabLayoutUI* m_pTabLayoutMainFunctions = nullptr;

    SKIN_DECLARE_NOTIFY_MAP(CMainWndModern);
};
