#pragma once
// The trigger page: per analog trigger the travel percents where it starts to report and where it
// reports full, and the trigger's mode flag; a button restores both triggers.
#include "advanced/ThumbPairPage.h"

class CAdvanceConfigTriggerVirtualWnd : public CThumbPairPage {
public:
    // The values the restore button writes.
    static constexpr int kRestoreMin = 5, kRestoreMax = 90;

    CAdvanceConfigTriggerVirtualWnd();
    using CThumbPairPage::LoadProfile;

protected:
    void ReadPair(const stProfile& profile, int pair, int& low, int& high) const override;
    void StorePair(stProfile& profile, int pair, int low, int high) const override;
    void FillOthers(const stProfile& profile) override;
    void OnSelectChanged(DuiLib::TNotifyUI& msg) override;
    bool OnOtherClick(DuiLib::TNotifyUI& msg) override;
    void OnPageSwitch() override;

private:
    void OnClick_btnRestoreToDefault_Trigger();
};
