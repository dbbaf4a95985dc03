#include "pages/NavigationPages.h"

#include "pages/PageSupport.h"

namespace {

const stHomeTarget kDebugTargets[3] = {
    {L"btnTest4Debug", L"tabLayoutMain", kClassicKeyTestTab},
    {L"btnDebugRocker", L"tabLayoutDebug", 1},
    // The motion sensor has no settings of its own: its calibration is what the area offers for it.
    {L"btnDebugGyroscope", L"tabLayoutMain", kClassicCalibrationTab, L"tabLayoutCalibration", 2},
};
const stHomeTarget kCalibrationTargets[3] = {
    {L"btnTest4Calibration", L"tabLayoutMain", kClassicKeyTestTab},
    {L"btnCalibrationRocker", L"tabLayoutCalibration", 1},
    {L"btnCalibrationGyroscope", L"tabLayoutCalibration", 2},
};

} // namespace

void CTabAreaPage::InitWindow() {
    pages::Find(m_pPaintManager, m_tab);
    pages::Find(m_pPaintManager, m_back);
}

void CTabAreaPage::OnClick(DuiLib::TNotifyUI& msg) {
    if (pages::SenderIs(msg, m_back)) pages::SelectTab(m_pPaintManager, m_tab, 0);
}

void CHomePage::InitWindow() {
    for (const stHomeTarget& target : m_targets)
        pages::Find(m_pPaintManager, target.button);
}

void CHomePage::OnClick(DuiLib::TNotifyUI& msg) {
    for (const stHomeTarget& target : m_targets)
        if (pages::SenderIs(msg, target.button)) {
            pages::SelectTab(m_pPaintManager, target.tab, target.index);
            if (target.innerTab) pages::SelectTab(m_pPaintManager, target.innerTab, target.innerIndex);
        }
}

CDebugHomepageVirtualWnd::CDebugHomepageVirtualWnd() : CHomePage(kDebugTargets) {}
CCalibrationHomepageVirtualWnd::CCalibrationHomepageVirtualWnd() : CHomePage(kCalibrationTargets) {}

SKIN_BEGIN_NOTIFY_MAP(CDebugVirtualWnd, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"windowinit", OnNothing)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"mouseenter", OnNothing)
SKIN_ON_NOTIFY(L"mouseleave", OnNothing)
SKIN_ON_NOTIFY(L"tabselect", OnNothing)
SKIN_END_NOTIFY_MAP()

SKIN_BEGIN_NOTIFY_MAP(CCalibrationVirtualWnd, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"windowinit", OnNothing)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"mouseenter", OnNothing)
SKIN_ON_NOTIFY(L"mouseleave", OnNothing)
SKIN_ON_NOTIFY(L"tabselect", OnNothing)
SKIN_END_NOTIFY_MAP()

SKIN_BEGIN_NOTIFY_MAP(CDebugHomepageVirtualWnd, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"windowinit", OnNothing)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"mouseenter", OnNothing)
SKIN_ON_NOTIFY(L"mouseleave", OnNothing)
SKIN_END_NOTIFY_MAP()

SKIN_BEGIN_NOTIFY_MAP(CCalibrationHomepageVirtualWnd, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"windowinit", OnNothing)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"mouseenter", OnNothing)
SKIN_ON_NOTIFY(L"mouseleave", OnNothing)
SKIN_END_NOTIFY_MAP()
