#pragma once
// The controller settings both settings pages show: working mode, report (return) rate, step accuracy
// and the smart start-stop and trigger-lock switches. The form asks the controller for each value,
// shows each reply, and writes a value the user picks; the controller's reply then shows what it kept.
#include <skinkit/notify.h>
#include <skinkit/paint_manager.h>

#include <cstdint>

class CSettingsForm {
public:
    static constexpr int kModeCount = 3;
    static constexpr uint8_t kRates[] = {1, 2, 4, 8};
    static constexpr int kStepAccuracyStep = 10;
    static constexpr int kStepAccuracyMax = 1000;

    void Attach(DuiLib::CPaintManagerUI* pm) { m_pm = pm; }
    // Asks the controller for all four settings.
    void RequestAll();
    // Shows a reply; true when the message was one of the four replies.
    bool OnReply(UINT uMsg, WPARAM wParam);
    // A click or a selection change of one of the form's controls; true when it was one.
    bool OnClick(const DuiLib::TNotifyUI& msg);
    bool OnSelectChanged(const DuiLib::TNotifyUI& msg);

    int StepAccuracy() const { return m_stepAccuracy; }

private:
    void ShowStepAccuracy();
    void WriteSmartFlags();

    DuiLib::CPaintManagerUI* m_pm = nullptr;
    bool m_showing = false; // replies select options without acting on them
    uint8_t m_subMode = 0;
    int m_stepAccuracy = 0;
    bool m_stepFlag = true;
    bool m_smartThird = false;
};
