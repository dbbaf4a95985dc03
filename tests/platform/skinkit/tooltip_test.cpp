// Tooltips: shown after the pointer rests, built from the skin's tooltip layout whose named elements
// the window's callback fills, never taking the focus, gone on leave, press or wheel.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "canvas.h"
#include "kit_window.h"
#include "skin_files.h"

using namespace DuiLib;
using skintest::TestWindow;

namespace {

const wchar_t kLayout[] = LR"(
<Window size="300,200">
  <VerticalLayout name="root" bkcolor="#FFFFFFFF">
    <Button name="tipped" height="40" tooltip="Hold to calibrate"/>
    <Button name="plain" height="40"/>
    <Control/>
  </VerticalLayout>
</Window>)";

const char kToolTipLayout[] = R"(<Window size="180,30">
  <HorizontalLayout name="tooltip_bg" bkcolor="#FFFFFFE0">
    <Control name="tooltip_icon" width="20"/>
    <Label name="tooltip_msg"/>
    <Label/>
  </HorizontalLayout>
</Window>)";

// Answers like the main windows: the control's own tooltip for "tooltip_msg", nothing otherwise.
class TipWindow : public TestWindow {
public:
    using TestWindow::TestWindow;
    CDuiString QueryToolTipText(CControlUI* control, LPCTSTR elementName) override {
        asked.push_back(control->GetName().str() + L"/" + elementName);
        return CDuiString(elementName) == L"tooltip_msg" ? control->GetToolTip() : CDuiString();
    }
    std::vector<std::wstring> asked;
};

class ToolTipTest : public ::testing::TestWithParam<bool>, public skintest::KitFixtureBase {
protected:
    void SetUp() override {
        skintest::Entries entries{{"UI/none.png", skintest::MakePng(1, 1, skintest::Solid(0xFF000000))}};
        if (GetParam()) entries.push_back({"tooltip.xml", kToolTipLayout});
        skintest::WriteZip((dir / "skin.dll").string(), entries);
        CPaintManagerUI::SetResourceType(2);
        CPaintManagerUI::SetResourcePath(dir.wstr().c_str());
        ASSERT_TRUE(CPaintManagerUI::SetResourceZip(L"skin.dll"));
        hwnd = window.Make();
        ASSERT_NE(hwnd, nullptr);
        Pump();
    }
    void Pump() { ASSERT_TRUE(host.PumpUntilIdle()); }
    HWND Tip() const { return FindWindowW(L"DuiToolTipWnd", nullptr); }
    void RestOn(LPCTSTR name) {
        host.MoveMouse(hwnd, POINT{5, 150}); // from elsewhere: a rest starts with a move
        host.MoveMouse(hwnd, window.CentreOf(name));
        Pump();
        AdvanceClock(500);
        Pump();
    }

    testing_support::TempDir dir;
    skintest::Log log = skintest::NewLog();
    TipWindow window{kLayout, log};
    HWND hwnd = nullptr;
};

TEST_P(ToolTipTest, ShownAfterARestWithTheCallbacksTextsWithoutTakingTheFocus) {
    skintest::TextRecorder recorder;
    host.MoveMouse(hwnd, window.CentreOf(L"tipped"));
    Pump();
    AdvanceClock(499);
    Pump();
    EXPECT_EQ(Tip(), nullptr);
    AdvanceClock(1);
    Pump();
    const HWND tip = Tip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(GetForegroundWindow(), hwnd);
    EXPECT_EQ(GetParent(tip), hwnd);
    EXPECT_TRUE(GetWindowLongW(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
    if (GetParam()) {
        // Every named element is asked, in layout order; only "tooltip_msg" has text.
        const std::vector<std::wstring> asked{L"tipped/tooltip_bg", L"tipped/tooltip_icon", L"tipped/tooltip_msg"};
        EXPECT_EQ(window.asked, asked);
        RECT rc{};
        GetWindowRect(tip, &rc);
        EXPECT_EQ(rc.right - rc.left, 180);
    } else {
        EXPECT_TRUE(window.asked.empty());
    }
    std::vector<std::wstring> drawn;
    for (const auto& record : recorder.records) drawn.push_back(record.sText.str());
    EXPECT_EQ(drawn, std::vector<std::wstring>{L"Hold to calibrate"});
}

TEST_P(ToolTipTest, GoesOnLeavePressAndWheelAndNeverShowsForAControlWithoutOne) {
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"leave", [&] { host.MoveMouse(hwnd, window.CentreOf(L"plain")); }},
        {"press", [&] { host.Press(hwnd, window.CentreOf(L"tipped")); host.Release(hwnd, window.CentreOf(L"tipped")); }},
        {"wheel", [&] { host.Wheel(hwnd, window.CentreOf(L"tipped"), 1); }},
        {"out of the window", [&] { host.LeaveWindow(hwnd); }},
    };
    for (const auto& c : cases) {
        RestOn(L"tipped");
        ASSERT_NE(Tip(), nullptr) << c.what;
        c.act();
        Pump();
        EXPECT_EQ(Tip(), nullptr) << c.what;
    }
    RestOn(L"plain");
    EXPECT_EQ(Tip(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutLayout, ToolTipTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SkinLayout" : "PlainText"; });

} // namespace
