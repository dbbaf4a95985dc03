// The prompt dialogs' size rule, the text measurement it rests on, and the input box that follows it.
#include <skinkit/paint_manager.h>
#include <skinkit/text_extent.h>

#include <optional>
#include <ostream>
#include <string>

#include "controls/DigitalBox.h"
#include "controls/InputBox.h"
#include "controls/PromptSize.h"
#include "dialog_fixture.h"
#include "win32/misc.h"

using namespace dialog_test;

namespace {

constexpr SIZE kScreen{1920, 1080};

struct stSizeCase {
    const char* name;
    std::wstring tip;
    SIZE extent;
    int margin;
    std::optional<SIZE> expected;
};

void PrintTo(const stSizeCase& c, std::ostream* os) {
    *os << c.name;
}

const stSizeCase kSizeCases[] = {
    {"ShortTipKeepsTheLayout", L"Name", {200, 20}, 100, std::nullopt},
    {"EmptyTipKeepsTheLayout", L"", {0, 20}, 170, std::nullopt},
    {"TallerThanTheLayoutGrows", L"Name", {1000, 20}, 100, SIZE{300, 300}},
    {"TheIconMarginWidens", L"Name", {1000, 20}, 170, SIZE{370, 300}},
    {"TwoLineBreaksAddTwoLines", L"a\nb\nc", {200, 20}, 100, SIZE{189, 254}},
    {"VeryLongTipStopsAtTheScreen", L"Name", {100000, 20}, 100, SIZE{1920, 1080}},
};

class PromptSize : public ::testing::TestWithParam<stSizeCase> {};

TEST_P(PromptSize, FollowsTheTextTowardsFourByThree) {
    const stSizeCase& c = GetParam();
    const std::optional<SIZE> size = PromptClientSize(c.tip, c.extent, c.margin, kScreen);
    ASSERT_EQ(size.has_value(), c.expected.has_value());
    if (!size) return;
    EXPECT_EQ(size->cx, c.expected->cx);
    EXPECT_EQ(size->cy, c.expected->cy);
}

INSTANTIATE_TEST_SUITE_P(Rule, PromptSize, ::testing::ValuesIn(kSizeCases),
                         [](const ::testing::TestParamInfo<stSizeCase>& info) { return info.param.name; });

class TextExtent : public DialogTest {
protected:
    SIZE Measure(const std::wstring& text, int count = -1) {
        SIZE size{-1, -1};
        EXPECT_TRUE(GetTextExtentPoint32W(owner.m_PaintManager.GetPaintDC(), text.c_str(), count, &size));
        return size;
    }
};

TEST_F(TextExtent, MeasuresOneLineInTheWindowsDefaultFont) {
    const SIZE empty = Measure(L"");
    EXPECT_EQ(empty.cx, 0);
    EXPECT_GT(empty.cy, 0);
    const SIZE once = Measure(L"Profile");
    const SIZE twice = Measure(L"ProfileProfile");
    EXPECT_GT(once.cx, 0);
    EXPECT_NEAR(twice.cx, 2 * once.cx, 2);
    EXPECT_EQ(once.cy, empty.cy);
    EXPECT_EQ(Measure(L"Profile\nOne").cx, Measure(L"Profile One").cx);
    EXPECT_EQ(Measure(L"Profile\nOne").cy, once.cy);
    EXPECT_EQ(Measure(L"ProfileProfile", 7).cx, once.cx);
    EXPECT_GT(Measure(L"设置界面语言").cx, 0);
}

TEST_F(TextExtent, RefusesADcNoWindowOwnsAndMissingArguments) {
    SIZE size{};
    platform::gdi::ImageDC foreign(4, 4);
    EXPECT_FALSE(GetTextExtentPoint32W(foreign.dc(), L"Profile", -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32W(owner.m_PaintManager.GetPaintDC(), nullptr, -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32W(owner.m_PaintManager.GetPaintDC(), L"Profile", -1, nullptr));
}

class InputBoxSize : public DialogTest {
protected:
    SIZE SizeFor(const std::wstring& tip, int iconType = 0) {
        SIZE size{};
        WhenOpen([&](HWND hwnd) {
            size = ClientSize(hwnd);
            EXPECT_TRUE(Click(hwnd, L"btnCancel"));
        });
        CInputBox::ShowInputBox(ownerHwnd, tip, L"tip_text", L"", iconType, false);
        return size;
    }
    static std::wstring LongTip(int words) {
        std::wstring tip;
        for (int i = 0; i < words; ++i) tip += L"controller ";
        return tip;
    }
};

TEST_F(InputBoxSize, AShortOrEmptyTipKeepsTheLayoutsSize) {
    for (const std::wstring tip : {L"", L"Name"}) {
        const SIZE size = SizeFor(tip);
        EXPECT_EQ(size.cx, 440);
        EXPECT_EQ(size.cy, 230);
    }
}

TEST_F(InputBoxSize, ALongTipGrowsButNeverPastTheScreen) {
    const SIZE longer = SizeFor(LongTip(80));
    EXPECT_GT(longer.cy, 241);
    EXPECT_LT(longer.cx, GetSystemMetrics(SM_CXSCREEN));
    const SIZE huge = SizeFor(LongTip(4000));
    EXPECT_EQ(huge.cx, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(huge.cy, GetSystemMetrics(SM_CYSCREEN));
}

// A tip of a few short lines: the rule asks for more height but less width than the layout has.
TEST_F(InputBoxSize, ATipTallerButNarrowerThanTheLayoutGrowsOnlyInHeight) {
    const std::wstring tip = LongTip(12);
    SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint32W(owner.m_PaintManager.GetPaintDC(), tip.c_str(), -1, &extent));
    const std::optional<SIZE> rule = PromptClientSize(tip, extent, 100, {1920, 1080});
    ASSERT_TRUE(rule);
    ASSERT_LT(rule->cx, 440);
    const SIZE input = SizeFor(tip);
    EXPECT_EQ(input.cx, 440);
    EXPECT_GT(input.cy, 230);
    SIZE digital{};
    WhenOpen([&](HWND hwnd) {
        digital = ClientSize(hwnd);
        EXPECT_TRUE(Click(hwnd, L"btnCancel"));
    });
    CDigitalBox::ShowDigitalBox(ownerHwnd, tip, L"tip_text", 35, 0, 100);
    EXPECT_EQ(digital.cx, 440);
    EXPECT_GT(digital.cy, 240);
}

TEST_F(InputBoxSize, EachLineBreakAddsOneLine) {
    std::wstring broken = LongTip(80);
    const SIZE flat = SizeFor(broken);
    broken[10] = L'\n';
    broken[21] = L'\n';
    const SIZE twoBreaks = SizeFor(broken);
    EXPECT_EQ(twoBreaks.cx, flat.cx);
    EXPECT_EQ(twoBreaks.cy, flat.cy + 44);
}

TEST_F(InputBoxSize, WithoutItsOwnIconTheMarginIsNarrower) {
    const std::wstring tip = LongTip(80);
    const SIZE info = SizeFor(tip, 0);
    EXPECT_EQ(SizeFor(tip, 4).cx, info.cx - 70);
    EXPECT_EQ(SizeFor(tip, 7).cx, info.cx - 70);
}

} // namespace
