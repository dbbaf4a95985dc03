#pragma once
// Stick and motion-sensor calibration: a start and a stop button, a status text and a progress bar.
// Start and stop go to the controller; its replies of this page's kind show the progress and the end.
#include <cstdint>
#include <string>

#include "core/PageBase.h"

class CCalibrationKindPage : public CPageBase {
public:
    // The control names are built from `part` ("Rocker" or "Gyroscope").
    CCalibrationKindPage(uint8_t kind, const wchar_t* part);
    void InitWindow() override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

    bool IsRunning() const { return m_bRunning; }
    // Back to the ready state, as after a removal: a calibration the controller ran ended with it.
    void Reset();
    int Progress() const { return m_nProgress; }

    void OnClick(DuiLib::TNotifyUI& msg);
    void OnNothing(DuiLib::TNotifyUI&) {}

protected:
    void ShowStatus(const wchar_t* textId, int progress);
    std::wstring Name(const wchar_t* role) const; // e.g. "btnStart" + part + "Calibration"

private:
    uint8_t m_kind;
    std::wstring m_part;
    bool m_bRunning = false;
    int m_nProgress = 0;
};

class CCalibrationRockerVirtualWnd : public CCalibrationKindPage {
public:
    CCalibrationRockerVirtualWnd();
    SKIN_DECLARE_NOTIFY_MAP(CCalibrationRockerVirtualWnd);
};

class CCalibrationGyroscopeVirtualWnd : public CCalibrationKindPage {
public:
    CCalibrationGyroscopeVirtualWnd();
    // Clears the status text.
    void OnWindowInitialized(DuiLib::TNotifyUI& msg) override;
    SKIN_DECLARE_NOTIFY_MAP(CCalibrationGyroscopeVirtualWnd);
};
