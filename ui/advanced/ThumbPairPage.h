#pragma once
// What the trigger and vibration pages share: two value pairs, each on a two-thumb slider (left thumb
// the lower value, right thumb the upper one) with an edit per thumb and its hidden save button, a
// label "low - high" and an arc. A release writes the pair with read-back; a changed edit is checked
// against its limits when the user leaves it and moved onto its thumb. The fill writes nothing.
#include <skinkit/notify_pump.h>

#include <array>
#include <string>

#include "advanced/AdvancedPage.h"

class CBidSliderUI;

class CThumbPairPage : public CAdvancedPage {
public:
    struct stPair {
        std::wstring slider, label, picture;
        std::wstring edit[2], save[2]; // 0 the lower value, 1 the upper one
    };

    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

    SKIN_DECLARE_NOTIFY_MAP(CThumbPairPage);
    void OnNothing(DuiLib::TNotifyUI&) {}
    void OnClick(DuiLib::TNotifyUI& msg);
    void OnValueChanged(DuiLib::TNotifyUI& msg);
    void OnValueChangedMove(DuiLib::TNotifyUI& msg);
    void OnSelectChangedNotify(DuiLib::TNotifyUI& msg) { OnSelectChanged(msg); }
    void OnKillFocus(DuiLib::TNotifyUI& msg);

protected:
    // `percentOf`: the value the arc shows as full.
    CThumbPairPage(std::string className, std::array<stPair, 2> pairs, int percentOf);

    // The page's own fields of a pair.
    virtual void ReadPair(const stProfile& profile, int pair, int& low, int& high) const = 0;
    virtual void StorePair(stProfile& profile, int pair, int low, int high) const = 0;
    // Before the pairs are filled; the pairs' write is off meanwhile.
    virtual void FillOthers(const stProfile&) {}
    virtual void OnSelectChanged(DuiLib::TNotifyUI&) {}
    // A click the pairs do not take; true when taken.
    virtual bool OnOtherClick(DuiLib::TNotifyUI&) { return false; }
    virtual void OnPageSwitch() = 0;

    void LoadProfile(const stProfile* profile);
    bool IsLoading() const { return m_bLoading; }
    std::string Trace(const char* method) const { return m_className + "::" + method; }
    void LogNotify(const char* method, const DuiLib::TNotifyUI& msg, bool withWParam) {
        LogNotifyAs(Trace(method), msg, withWParam);
    }

private:
    void OnDeviceLastConfigReport(WPARAM wParam, LPARAM lParam);
    void ShowPair(int pair);
    void WritePair(int pair);
    void CommitEdit(int pair, int bound);
    CBidSliderUI* Slider(int pair);

    const std::string m_className;
    const std::array<stPair, 2> m_pairs;
    const int m_percentOf;
    bool m_bLoading = false;
};

namespace advanced {
// Thumbs that fit a slider of range [minimum, maximum] keeping `interval` between them: the pair is
// clamped into the range, the lower bound first giving way.
void FitPair(int minimum, int maximum, int interval, int& left, int& right);
// Sets both thumbs to a fitted pair in the order that keeps every step inside the slider's rules.
void SetThumbs(CBidSliderUI& slider, int left, int right);
} // namespace advanced
