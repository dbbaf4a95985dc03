#pragma once
// The modern main window: the frame of the modern layout ("main.xml" of the four modern archives),
// with its start page and its tab of function pages.
#include <skinkit/layouts.h>
#include <skinkit/window_impl.h>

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

private:
    stGlobalParam* m_pGlobalParam;
    DuiLib::CTabLayoutUI* m_pTabLayoutMain = nullptr;
    DuiLib::CTabLayoutUI* m_pTabLayoutMainFunctions = nullptr;

    SKIN_DECLARE_NOTIFY_MAP(CMainWndModern);
};
