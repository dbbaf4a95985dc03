// The macro records: defaults, what makes two steps or two macros equal, the repeat cycle, and the
// web service's trigger-key and trigger-mode numbers with the text a list row shows for each mode.
#include <gtest/gtest.h>

#include "profile/MacroRecords.h"
#include "profile/ProfileAdaptor.h"

namespace {

TEST(MacroRecords, ANewMacroHoldsOneEmptyStepOnM1HeldOnce) {
    stMacroProfile macro(L"combo");
    EXPECT_EQ(macro.nId, -1);
    EXPECT_STREQ(macro.sName, L"combo");
    EXPECT_EQ(macro.pElement, nullptr);
    EXPECT_EQ(macro.nTriggerKey, 0);
    EXPECT_EQ(macro.nTriggerMode, 1);
    EXPECT_EQ(macro.nRepeatTime, 100);
    ASSERT_EQ(macro.lstSteps.size(), 1u);
    const stMacroStep& step = macro.lstSteps.front();
    EXPECT_EQ(step.nKeyCount, 0);
    EXPECT_EQ(step.nDuration, 200);
    EXPECT_EQ(step.nInterval, 100);
    for (uint8_t key : step.keys)
        EXPECT_EQ(key, 0);

    macro.nId = 7;
    macro.lstSteps.resize(3);
    macro.Reset();
    EXPECT_TRUE(macro == stMacroProfile());
}

TEST(MacroRecords, EqualityTakesEveryFieldAndTheSameStepsTestOnlyTheSteps) {
    stMacroStep a, b;
    a.nKeyCount = b.nKeyCount = 1;
    a.keys[0] = b.keys[0] = 22;
    b.keys[3] = 5; // beyond the count, still compared
    EXPECT_FALSE(a == b);

    const stMacroProfile base(L"m");
    auto row = reinterpret_cast<DuiLib::CControlUI*>(uintptr_t(0x10));
    const struct {
        const char* what;
        void (*change)(stMacroProfile&, DuiLib::CControlUI*);
        bool sameSteps;
    } cases[] = {
        {"row", [](stMacroProfile& m, DuiLib::CControlUI* r) { m.pElement = r; }, true},
        {"name", [](stMacroProfile& m, DuiLib::CControlUI*) { m.sName[0] = L'M'; }, true},
        {"id", [](stMacroProfile& m, DuiLib::CControlUI*) { m.nId = int64_t(1) << 40; }, true},
        {"repeat", [](stMacroProfile& m, DuiLib::CControlUI*) { m.nRepeatTime = 101; }, true},
        {"step", [](stMacroProfile& m, DuiLib::CControlUI*) { m.lstSteps.front().nDuration = 201; }, false},
        {"step count", [](stMacroProfile& m, DuiLib::CControlUI*) { m.lstSteps.emplace_back(); }, false},
    };
    for (const auto& c : cases) {
        stMacroProfile other = base;
        c.change(other, row);
        EXPECT_FALSE(other == base) << c.what;
        EXPECT_EQ(other.SameSteps(base), c.sameSteps) << c.what;
    }
    EXPECT_TRUE(base.SameSteps(base));
    stMacroCombination entry(L"pair");
    EXPECT_TRUE(entry.macro == entry.shadow);
}

TEST(MacroRecords, TheRepeatCycleCountsEightMillisecondsUpTo32760) {
    const struct {
        int ms;
        uint16_t cycle;
    } cases[] = {{40000, 4095}, {32760, 4095}, {100, 12}, {7, 0}, {0, 0}, {-5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MacroRepeatCycle(c.ms), c.cycle) << c.ms;
    const stMacroTriggerParam trigger;
    EXPECT_EQ(trigger.triggerBit, 24);
    EXPECT_EQ(trigger.cycle, 10);
}

TEST(MacroRecords, TheServicesModesAndKeysMapToTheApplicationsAndTheirRowTexts) {
    const struct {
        int isRepeat;
        int mode;
        const wchar_t* text;
    } modes[] = {
        {0, 1, L"macro_mode_hold_once_text"}, {1, 0, L"macro_mode_tap_once_text"},
        {2, 3, L"macro_mode_hold_loop_text"}, {3, 2, L"macro_mode_tap_loop_text"},
        {7, 0, L"macro_mode_tap_once_text"},
    };
    for (const auto& c : modes) {
        const int mode = CProfileAdaptor::Json2AppTriggerMode(uint8_t(c.isRepeat));
        EXPECT_EQ(mode, c.mode) << c.isRepeat;
        EXPECT_STREQ(MacroModeTextId(mode), c.text) << c.isRepeat;
    }
    EXPECT_EQ(CProfileAdaptor::AppTriggerMode2Json(0), 1);
    EXPECT_EQ(CProfileAdaptor::AppTriggerMode2Json(9), 0);
    EXPECT_STREQ(MacroModeTextId(-1), L"macro_mode_tap_once_text");
    const struct {
        int runKey;
        int key;
    } keys[] = {{23, 0}, {24, 1}, {25, 2}, {26, 3}, {22, -1}, {27, -1}};
    for (const auto& c : keys)
        EXPECT_EQ(CProfileAdaptor::Json2AppTriggerKey(c.runKey), c.key) << c.runKey;
}

} // namespace
