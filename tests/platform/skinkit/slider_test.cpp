// Progress bars and sliders: values outside the range ignored, dragging with and without "sendmove",
// "valuechanged" on release and on a wheel step, and the thumb drawn exactly at GetThumbRect.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "kit_window.h"
#include "skin_files.h"

using namespace DuiLib;
using skintest::TestWindow;

namespace {

constexpr DWORD kRed = 0xFFFF0000;

const wchar_t kLayout[] = LR"(
<Window size="200,200">
  <VerticalLayout name="root" bkcolor="#FFFFFFFF">
    <Slider name="s" width="110" height="20" thumbsize="10,10" thumbimage="UI\thumb.png" value="50"/>
    <Slider name="m" width="110" height="20" thumbsize="10,10" sendmove="true" step="5" value="50"/>
    <Slider name="v" width="20" height="110" hor="false" thumbsize="10,10" thumbimage="UI\thumb.png"/>
    <Progress name="p" width="100" height="10" max="200" value="20" forecolor="#FF00FF00"/>
  </VerticalLayout>
</Window>)";

class SliderTest : public ::testing::Test, public skintest::KitFixtureBase {
protected:
    void SetUp() override {
        skintest::WriteZip((dir / "skin.dll").string(), {{"UI/thumb.png", skintest::MakePng(10, 10, skintest::Solid(kRed))}});
        CPaintManagerUI::SetResourceType(2);
        CPaintManagerUI::SetResourcePath(dir.wstr().c_str());
        ASSERT_TRUE(CPaintManagerUI::SetResourceZip(L"skin.dll"));
        hwnd = window.Make();
        ASSERT_NE(hwnd, nullptr);
        Pump();
        log->clear();
    }
    void Pump() { ASSERT_TRUE(host.PumpUntilIdle()); }
    CSliderUI* Slider(LPCTSTR name) { return dynamic_cast<CSliderUI*>(window.Find(name)); }
    std::vector<std::wstring> ValueNotes() {
        std::vector<std::wstring> out;
        for (const auto& line : *log)
            if (line.find(L"valuechanged:") != std::wstring::npos) out.push_back(line);
        return out;
    }
    int CountIn(const RECT& rc, DWORD colour) {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                if (host.PixelAt(hwnd, x, y) == colour) ++n;
        return n;
    }

    testing_support::TempDir dir;
    skintest::Log log = skintest::NewLog();
    TestWindow window{kLayout, log};
    HWND hwnd = nullptr;
};

TEST_F(SliderTest, ValuesOutsideTheRangeAreIgnoredWithoutNotification) {
    auto* progress = dynamic_cast<CProgressUI*>(window.Find(L"p"));
    ASSERT_NE(progress, nullptr);
    const struct {
        int value;
        int expected;
    } cases[] = {{250, 20}, {-1, 20}, {200, 200}, {0, 0}, {201, 0}, {100, 100}};
    for (const auto& c : cases) {
        progress->SetValue(c.value);
        EXPECT_EQ(progress->GetValue(), c.expected) << c.value;
    }
    Slider(L"s")->SetValue(101);
    EXPECT_EQ(Slider(L"s")->GetValue(), 50);
    Pump();
    EXPECT_TRUE(ValueNotes().empty());
    // The fore colour covers the value part: 100 of 200 over 100 pixels.
    const RECT rc = progress->GetPos();
    const int y = rc.top + 5;
    EXPECT_EQ(host.PixelAt(hwnd, rc.left, y), 0xFF00FF00u);
    EXPECT_EQ(host.PixelAt(hwnd, rc.left + 49, y), 0xFF00FF00u);
    EXPECT_EQ(host.PixelAt(hwnd, rc.left + 50, y), 0xFFFFFFFFu);
}

TEST_F(SliderTest, DraggingTheThumbSendsMovesOnlyWithSendMoveAndValueChangedOnRelease) {
    const struct {
        const wchar_t* name;
        std::vector<std::wstring> notes;
    } cases[] = {
        {L"s", {L"valuechanged:s"}},
        {L"m", {L"movevaluechanged:m", L"movevaluechanged:m", L"valuechanged:m"}},
    };
    for (const auto& c : cases) {
        log->clear();
        CSliderUI* slider = Slider(c.name);
        const RECT thumb = slider->GetThumbRect();
        const POINT start{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
        host.MoveMouse(hwnd, start);
        host.Press(hwnd, start);
        host.MoveMouse(hwnd, POINT{start.x + 20, start.y});
        Pump();
        EXPECT_EQ(slider->GetValue(), 70) << c.name;
        host.MoveMouse(hwnd, POINT{start.x + 30, start.y + 30}); // off the control, still captured
        Pump();
        EXPECT_EQ(slider->GetValue(), 80) << c.name;
        host.Release(hwnd, POINT{start.x + 30, start.y + 30});
        Pump();
        EXPECT_EQ(ValueNotes(), c.notes) << c.name;
    }
}

TEST_F(SliderTest, APressOnTheTrackMovesTheThumbThereAndTheEndsClamp) {
    CSliderUI* slider = Slider(L"s");
    const RECT rc = slider->GetPos();
    const int y = (rc.top + rc.bottom) / 2;
    host.MoveMouse(hwnd, POINT{rc.left + 25, y});
    host.Press(hwnd, POINT{rc.left + 25, y});
    Pump();
    EXPECT_EQ(slider->GetValue(), 20);
    EXPECT_TRUE(ValueNotes().empty()); // reported at the release
    host.MoveMouse(hwnd, POINT{190, y});
    Pump();
    EXPECT_EQ(slider->GetValue(), 100);
    host.MoveMouse(hwnd, POINT{0, y});
    Pump();
    EXPECT_EQ(slider->GetValue(), 0);
    host.Release(hwnd, POINT{0, y});
    Pump();
    EXPECT_EQ(ValueNotes(), std::vector<std::wstring>{L"valuechanged:s"});
}

TEST_F(SliderTest, TheWheelStepsByStep) {
    CSliderUI* slider = Slider(L"m");
    const POINT at = window.CentreOf(L"m");
    const struct {
        int notches;
        int value;
    } steps[] = {{1, 55}, {-1, 50}, {-1, 45}};
    for (const auto& step : steps) {
        log->clear();
        host.Wheel(hwnd, at, step.notches);
        Pump();
        EXPECT_EQ(slider->GetValue(), step.value);
        EXPECT_EQ(ValueNotes(), std::vector<std::wstring>{L"valuechanged:m"});
    }
    EXPECT_EQ(slider->GetStep(), 5);
}

TEST_F(SliderTest, TheThumbIsDrawnExactlyAtItsRectangle) {
    const struct {
        const wchar_t* name;
        int value;
        POINT offset; // expected thumb top-left relative to the control
    } cases[] = {
        {L"s", 0, {0, 5}}, {L"s", 37, {37, 5}}, {L"s", 100, {100, 5}},
        {L"v", 0, {5, 100}}, {L"v", 60, {5, 40}}, {L"v", 100, {5, 0}},
    };
    for (const auto& c : cases) {
        CSliderUI* slider = Slider(c.name);
        slider->SetValue(c.value);
        Pump();
        const RECT rc = slider->GetPos();
        const RECT thumb = slider->GetThumbRect();
        EXPECT_EQ(thumb.left - rc.left, c.offset.x) << c.name << " " << c.value;
        EXPECT_EQ(thumb.top - rc.top, c.offset.y) << c.name << " " << c.value;
        EXPECT_EQ(thumb.right - thumb.left, 10);
        EXPECT_EQ(thumb.bottom - thumb.top, 10);
        EXPECT_EQ(CountIn(thumb, kRed), 100) << c.name << " " << c.value;
        EXPECT_EQ(CountIn(rc, kRed), 100) << c.name << " " << c.value; // nothing red outside the thumb
    }
}

} // namespace
