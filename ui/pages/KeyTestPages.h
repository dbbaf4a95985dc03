#pragma once
// The key tests: the classic window's key-test manager, fed the controller's key records by the window,
// and the modern test page, which reads the controller's input reports and keeps the controller in test
// mode while the page is on screen.
#include "core/KeyHandlers.h"
#include "core/PageBase.h"
#include "core/UIPathMgr.h"
#include "pages/KeyTestView.h"

class CTestKeysUIMgr : public CPageBase, public IKeyTestHandler {
public:
    explicit CTestKeysUIMgr(DuiLib::CPaintManagerUI* pPaintManager);
    void InitWindow() override;
    CUIPathMgr* GetUIPathMgr() { return &m_pathMgr; }
    void ResetUI();
    // The record of WM_TRANS_GAMEPAD_KEY in lParam; the window frees it.
    void NotifyGamepadKey(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    SKIN_DECLARE_NOTIFY_MAP(CTestKeysUIMgr);
    void OnWindowInit(DuiLib::TNotifyUI&) {}
    void OnClick(DuiLib::TNotifyUI& msg);

private:
    CUIPathMgr m_pathMgr;
    CKeyTestView m_view;
};

class CMainFunctionsTestVirtualWnd : public CPageBase {
public:
    void InitWindow() override;
    void OnWindowInitialized(DuiLib::TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    bool IsTestModeOn() const { return m_bTestMode; }

    SKIN_DECLARE_NOTIFY_MAP(CMainFunctionsTestVirtualWnd);
    void OnWindowInit(DuiLib::TNotifyUI& msg);
    void OnNothing(DuiLib::TNotifyUI&) {}

private:
    // Test mode on while the page is shown, off once it is not.
    void FollowVisibility(bool reconnected);

    CKeyTestView m_view;
    DuiLib::CControlUI* m_pRoot = nullptr;
    DuiLib::CControlUI* m_pTabTester = nullptr;
    bool m_bTestMode = false;
};
