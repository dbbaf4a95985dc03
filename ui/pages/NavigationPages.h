#pragma once
// The classic window's debug and calibration areas: each a tab layout whose first tab is a home page
// of buttons leading to the other tabs, and a back button on each inner tab.
#include "core/PageBase.h"

// The area's own tab layout, switched by its back button.
class CTabAreaPage : public CPageBase {
public:
    CTabAreaPage(const wchar_t* tabName, const wchar_t* backButton) : m_tab(tabName), m_back(backButton) {}
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg);
    void OnNothing(DuiLib::TNotifyUI&) {}

private:
    const wchar_t* m_tab;
    const wchar_t* m_back;
};

class CDebugVirtualWnd : public CTabAreaPage {
public:
    CDebugVirtualWnd() : CTabAreaPage(L"tabLayoutDebug", L"btnBackFromDebug") {}
    SKIN_DECLARE_NOTIFY_MAP(CDebugVirtualWnd);
};

class CCalibrationVirtualWnd : public CTabAreaPage {
public:
    CCalibrationVirtualWnd() : CTabAreaPage(L"tabLayoutCalibration", L"btnBackFromCalibration") {}
    SKIN_DECLARE_NOTIFY_MAP(CCalibrationVirtualWnd);
};

// A home page: each of its three buttons selects a tab of the area, or of the window's main tabs and
// then a tab inside the page shown there.
struct stHomeTarget {
    const wchar_t* button;
    const wchar_t* tab;
    int index;
    const wchar_t* innerTab = nullptr;
    int innerIndex = 0;
};

class CHomePage : public CPageBase {
public:
    explicit CHomePage(const stHomeTarget (&targets)[3]) : m_targets(targets) {}
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg);
    void OnNothing(DuiLib::TNotifyUI&) {}

private:
    const stHomeTarget (&m_targets)[3];
};

class CDebugHomepageVirtualWnd : public CHomePage {
public:
    CDebugHomepageVirtualWnd();
    SKIN_DECLARE_NOTIFY_MAP(CDebugHomepageVirtualWnd);
};

class CCalibrationHomepageVirtualWnd : public CHomePage {
public:
    CCalibrationHomepageVirtualWnd();
    SKIN_DECLARE_NOTIFY_MAP(CCalibrationHomepageVirtualWnd);
};

// The classic main tabs the home pages lead to.
constexpr int kClassicKeyTestTab = 7;
constexpr int kClassicCalibrationTab = 8;
