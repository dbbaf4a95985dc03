#include "pages/CalibrationPages.h"

#include <skinkit/progress.h>

#include "IDevice.h"
#include "WindowMessages.h"
#include "pages/DeviceReplies.h"
#include "pages/PageSupport.h"

CCalibrationKindPage::CCalibrationKindPage(uint8_t kind, const wchar_t* part) : m_kind(kind), m_part(part) {}

std::wstring CCalibrationKindPage::Name(const wchar_t* role) const {
    return std::wstring(role) + m_part + L"Calibration";
}

void CCalibrationKindPage::InitWindow() {
    ShowStatus(L"calibration_ready_text", 0);
}

void CCalibrationKindPage::Reset() {
    m_bRunning = false;
    ShowStatus(L"calibration_ready_text", 0);
}

void CCalibrationKindPage::OnClick(DuiLib::TNotifyUI& msg) {
    IDevice* device = pages::Device();
    if (!device) return;
    if (pages::SenderIs(msg, Name(L"btnStart").c_str())) device->Calibration(m_kind, kCalibrationStart);
    if (pages::SenderIs(msg, Name(L"btnStop").c_str())) device->Calibration(m_kind, kCalibrationStop);
}

LRESULT CCalibrationKindPage::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    if (uMsg != WM_DeviceCalibrationResponse) return 0;
    const auto reply = ReadCalibration(wParam);
    if (!reply || reply->kind != m_kind) return 0;
    if (reply->action == kCalibrationStop) {
        m_bRunning = false;
        ShowStatus(L"calibration_stopped_text", m_nProgress);
    } else if (reply->progress >= 100) {
        m_bRunning = false;
        ShowStatus(L"calibration_done_text", 100);
    } else {
        m_bRunning = true;
        ShowStatus(L"calibration_running_text", reply->progress);
    }
    return 0;
}

void CCalibrationKindPage::ShowStatus(const wchar_t* textId, int progress) {
    m_nProgress = progress;
    DuiLib::CControlUI* status = pages::Find(m_pPaintManager, Name(L"label").append(L"Status").c_str());
    if (m_bRunning) {
        pages::SetPlainText(status, pages::Text(textId) + L" " + std::to_wstring(progress) + L"%");
    } else if (status) {
        // A language id, so that the text follows the language even before the table is loaded.
        status->SetResourceText(true);
        status->SetText(textId);
    }
    if (auto* bar = pages::FindAs<DuiLib::CProgressUI>(m_pPaintManager, Name(L"progress").c_str()))
        bar->SetValue(progress);
    if (auto* start = pages::Find(m_pPaintManager, Name(L"btnStart").c_str())) start->SetEnabled(!m_bRunning);
    if (auto* stop = pages::Find(m_pPaintManager, Name(L"btnStop").c_str())) stop->SetEnabled(m_bRunning);
}

CCalibrationRockerVirtualWnd::CCalibrationRockerVirtualWnd()
    : CCalibrationKindPage(kCalibrationStick, L"Rocker") {}

SKIN_BEGIN_NOTIFY_MAP(CCalibrationRockerVirtualWnd, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"windowinit", OnNothing)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"mouseenter", OnNothing)
SKIN_ON_NOTIFY(L"mouseleave", OnNothing)
SKIN_END_NOTIFY_MAP()

CCalibrationGyroscopeVirtualWnd::CCalibrationGyroscopeVirtualWnd()
    : CCalibrationKindPage(kCalibrationMotion, L"Gyroscope") {}

// The status cleared is the ready state, which tells the user what to do; a blank line tells nothing.
void CCalibrationGyroscopeVirtualWnd::OnWindowInitialized(DuiLib::TNotifyUI& msg) {
    Reset();
}

SKIN_BEGIN_NOTIFY_MAP(CCalibrationGyroscopeVirtualWnd, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"windowinit", OnNothing)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"mouseenter", OnNothing)
SKIN_ON_NOTIFY(L"mouseleave", OnNothing)
SKIN_END_NOTIFY_MAP()
