#pragma once
// The vibration page: per grip motor the lowest and the highest strength the controller may use.
#include "advanced/ThumbPairPage.h"

class CAdvanceConfigShakeVirtualWnd : public CThumbPairPage {
public:
    CAdvanceConfigShakeVirtualWnd();
    using CThumbPairPage::LoadProfile;

protected:
    void ReadPair(const stProfile& profile, int pair, int& low, int& high) const override;
    void StorePair(stProfile& profile, int pair, int low, int high) const override;
    void OnPageSwitch() override;
};
