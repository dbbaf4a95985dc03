#pragma once
// The classic main window: the frame of the classic layout ("main.xml" of "skin.dll" and
// "skin_Morvessa.dll"), with its left bar of function options and its tab of pages.
#include <skinkit/layouts.h>
#include <skinkit/window_impl.h>

#include "app/IMainWnd.h"

struct stGlobalParam;

class CMainWnd : public DuiLib::WindowImplBase, public IMainWnd {
public:
    CMainWnd();
    ~CMainWnd() override;

    LPCTSTR GetWindowClassName() const override { return L"MainWnd_Class"; }
    DuiLib::CDuiString GetSkinFile() override { return L"main.xml"; }

    HWND GetHWND() override { return m_PaintManager.GetPaintWindow(); }
    void UpdateLanguage() override;

    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    void OnClick(DuiLib::TNotifyUI& msg) override;
    void OnWindowInitialized(DuiLib::TNotifyUI& msg);
    void OnTabSelect(DuiLib::TNotifyUI& msg);

    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

protected:
    void OnFinalMessage(HWND hWnd) override;

private:
    stGlobalParam* m_pGlobalParam;
    DuiLib::CTabLayoutUI* m_pTabLayoutMain = nullptr;
    DuiLib::CControlUI* m_pBottomBar = nullptr;

    SKIN_DECLARE_NOTIFY_MAP(CMainWnd);
};
