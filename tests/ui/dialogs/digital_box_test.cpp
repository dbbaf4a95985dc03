// The numeric popup: range before value, the minus and plus steps at the ends, the number display.
#include "controls/DigitalBox.h"
#include "controls/TwoWaySliderUI.h"
#include "dialog_fixture.h"
#include "win32/text.h"

using namespace dialog_test;

namespace {

class DigitalBoxTest : public DialogTest {
protected:
    static CTwoWaySliderUI* Slider(HWND hwnd) {
        return dynamic_cast<CTwoWaySliderUI*>(Find(hwnd, L"twowayslider_Digital"));
    }
    static std::wstring Shown(HWND hwnd) { return Find(hwnd, L"labelDigitalValue")->GetText().GetData(); }
};

TEST_F(DigitalBoxTest, OkGivesTheSliderValueEvenWhenUnchanged) {
    std::wstring shown;
    WhenOpen([&](HWND hwnd) {
        shown = Shown(hwnd);
        EXPECT_TRUE(Click(hwnd, L"btnOK"));
    });
    EXPECT_EQ(CDigitalBox::ShowDigitalBox(ownerHwnd, L"Dead zone", L"tip_text", 40, 0, 100), 40);
    EXPECT_EQ(shown, L"40");
}

TEST_F(DigitalBoxTest, TheRangeIsSetBeforeTheValue) {
    // 150 lies outside the layout's 0 to 100 but inside the range asked for.
    WhenOpen([&](HWND hwnd) { EXPECT_TRUE(Click(hwnd, L"btnOK")); });
    EXPECT_EQ(CDigitalBox::ShowDigitalBox(ownerHwnd, L"Range", L"tip_text", 150, 0, 200), 150);
}

TEST_F(DigitalBoxTest, AValueOutsideTheRangeIsNotApplied) {
    WhenOpen([&](HWND hwnd) { EXPECT_TRUE(Click(hwnd, L"btnOK")); });
    const int value = CDigitalBox::ShowDigitalBox(ownerHwnd, L"Range", L"tip_text", 10, 20, 80);
    EXPECT_NE(value, 10);
    EXPECT_GE(value, 20);
    EXPECT_LE(value, 80);
}

TEST_F(DigitalBoxTest, MinusAndPlusStepInsideTheRangeAndUpdateTheNumber) {
    struct stCase {
        int value;
        LPCTSTR button;
        int expected;
    };
    const stCase cases[] = {{50, L"btn_minus", 49}, {50, L"btn_plus", 51}, {0, L"btn_minus", 0},
                            {100, L"btn_plus", 100}, {1, L"btn_minus", 0}, {99, L"btn_plus", 100}};
    for (const stCase& c : cases) {
        std::wstring shown;
        WhenOpen([&](HWND hwnd) {
            EXPECT_TRUE(Click(hwnd, c.button));
            shown = Shown(hwnd);
            EXPECT_TRUE(Click(hwnd, L"btnOK"));
        });
        EXPECT_EQ(CDigitalBox::ShowDigitalBox(ownerHwnd, L"Step", L"tip_text", c.value, 0, 100), c.expected)
            << c.value << " " << platform::win32::WideToUtf8(c.button);
        EXPECT_EQ(shown, std::to_wstring(c.expected));
    }
}

TEST_F(DigitalBoxTest, ALongTipGrowsTheBoxAndAShortOneKeepsTheLayout) {
    SIZE shortSize{}, longSize{};
    WhenOpen([&](HWND hwnd) {
        shortSize = ClientSize(hwnd);
        host.RequestClose(hwnd);
    });
    CDigitalBox::ShowDigitalBox(ownerHwnd, L"Value", L"tip_text", 1, 0, 100);
    std::wstring tip;
    for (int i = 0; i < 80; ++i) tip += L"sensitivity ";
    WhenOpen([&](HWND hwnd) {
        longSize = ClientSize(hwnd);
        host.RequestClose(hwnd);
    });
    CDigitalBox::ShowDigitalBox(ownerHwnd, tip, L"tip_text", 1, 0, 100);
    EXPECT_EQ(shortSize.cx, 440);
    EXPECT_EQ(shortSize.cy, 240);
    EXPECT_GT(longSize.cy, 241);
}

} // namespace
