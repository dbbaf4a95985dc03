#pragma once
// The trigger page: per analog trigger the travel percents where it starts to report and where it
// reports full, on a two-thumb slider with an edit for each thumb, a label and an arc, and the
// trigger's mode flag; a button restores both triggers.
#include <skinkit/notify_pump.h>

#include <string>

#include "advanced/AdvancedPage.h"

class CBidSliderUI;

class CAdvanceConfigTriggerVirtualWnd : public CAdvancedPage {
public:
    // The values the restore button writes.
    static constexpr int kRestoreMin = 5, kRestoreMax = 90;

    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    // Shows both triggers of a profile; nothing for null. Writes nothing.
    void LoadProfile(const stProfile* profile);

    SKIN_DECLARE_NOTIFY_MAP(CAdvanceConfigTriggerVirtualWnd);
    void OnNothing(DuiLib::TNotifyUI&) {}
    void OnClick(DuiLib::TNotifyUI& msg);
    void OnValueChanged(DuiLib::TNotifyUI& msg);
    void OnValueChangedMove(DuiLib::TNotifyUI& msg);
    void OnSelectChanged(DuiLib::TNotifyUI& msg);
    void OnKillFocus(DuiLib::TNotifyUI& msg);

private:
    // The controls of one trigger (0 left, 1 right) and of one of its edits (0 min, 1 max).
    struct stNames {
        std::wstring slider, label, picture, check;
        std::wstring edit[2], save[2];
    };
    static const stNames& Names(int trigger);

    void OnDeviceLastConfigReport(WPARAM wParam, LPARAM lParam);
    void OnPageSwitch();
    void ShowPair(int trigger);
    void WritePair(int trigger);
    void CommitEdit(int trigger, int bound);
    void OnClick_btnRestoreToDefault_Trigger();
    CBidSliderUI* Slider(int trigger);

    bool m_bLoading = false;
};

namespace advanced {
// Thumbs that fit a slider of range [minimum, maximum] keeping `interval` between them: the pair is
// clamped into the range, the lower bound first giving way.
void FitPair(int minimum, int maximum, int interval, int& left, int& right);
// Sets both thumbs to a fitted pair in the order that keeps every step inside the slider's rules.
void SetThumbs(CBidSliderUI& slider, int left, int right);
} // namespace advanced
