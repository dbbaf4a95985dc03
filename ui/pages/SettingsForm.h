#pragma once
// The controller settings both settings pages show: working mode, report (return) rate, step accuracy
// and the smart start-stop and trigger-lock switches. The form asks the controller for each value,
// shows each reply, and writes a value the user picks; the controller's reply then shows what it kept.
// Every value shown comes from the controller: nothing is written before its value was read, and a
// reply to a request sent before the latest write is not shown over it.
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
    // Shows a reply; true when the message was one of the four replies. A removal forgets the values.
    bool OnReply(UINT uMsg, WPARAM wParam);
    // A click or a selection change of one of the form's controls; true when it was one.
    bool OnClick(const DuiLib::TNotifyUI& msg);
    bool OnSelectChanged(const DuiLib::TNotifyUI& msg);

    int StepAccuracy() const { return m_stepAccuracy; }

private:
    // One setting's requests and replies. The controller answers a setting's reads and writes in the
    // order they were sent, each with the value it then holds.
    struct Sequence {
        uint32_t sent = 0;       // requests sent
        uint32_t answered = 0;   // replies taken
        uint32_t lastWrite = 0;  // the number of the latest write; 0 for none
        bool known = false;      // a value of the controller has been shown
        void Sent(bool write);
        // True when the reply is to be shown: it answers the latest write or a request sent after it.
        bool Answered();
    };
    enum Setting { Mode, Rate, Step, Smart, kSettings };
    // The read of one setting; false when the transport did not take it.
    bool Request(Setting setting);
    // A write the user asked for, once the setting's value is known; an unknown one is read instead.
    template <typename Write> void WriteIfKnown(Setting setting, Write write);

    void ShowStepAccuracy();
    void WriteSmartFlags();

    Sequence m_sequences[kSettings];

    DuiLib::CPaintManagerUI* m_pm = nullptr;
    bool m_showing = false; // replies select options without acting on them
    uint8_t m_subMode = 0;
    int m_stepAccuracy = 0;
    bool m_stepFlag = true;
    bool m_smartThird = false;
};
