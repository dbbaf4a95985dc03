// The grade slider: the grade table, snapping up at the release, drags to either end, and the
// grade index in its notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "keymap/ControlRegistry.h"
#include "controls/GradeSliderUI.h"
#include "notes.h"

using namespace DuiLib;
using controls2::MouseEvent;

namespace {

class GradeSlider : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterCustomControls(); }

    // 110 pixels wide, thumb 10 × 10: the thumb's left edge is at the value's pixel.
    CGradeSliderUI* Load(const std::wstring& grades = L"gradenum='3'") {
        const std::wstring xml =
            L"<VerticalLayout><GradeSlider name='g' width='110' height='20' min='0' max='100' "
            L"thumbsize='10,10' sendmove='true' " +
            grades + L"/><Control/></VerticalLayout>";
        if (!scene.Load(xml.c_str())) return nullptr;
        scene.Render();
        return scene.FindAs<CGradeSliderUI>(L"g");
    }
    void Send(CGradeSliderUI* g, int type, int x, int y = 10) {
        TEventUI e = MouseEvent(type, x, y);
        g->DoEvent(e);
    }
    int ThumbX(CGradeSliderUI* g) {
        const RECT rc = g->GetThumbRect();
        return (rc.left + rc.right) / 2;
    }

    skintest::Scene scene{140, 40};
};

TEST_F(GradeSlider, GradeTablesAreEvenStepsEndingAtMax) {
    const struct {
        const wchar_t* attributes;
        std::vector<int> grades;
        int count;
    } cases[] = {
        {L"gradenum='3'", {0, 50, 100}, 3}, {L"gradenum='4'", {0, 33, 66, 100}, 4},
        {L"gradenum='1'", {100}, 1},        {L"gradenum='0'", {}, 3},
        {L"gradenum='-2'", {}, 3},          {L"", {}, 3},
    };
    for (const auto& c : cases) {
        CGradeSliderUI* g = Load(c.attributes);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetGradeValues(), c.grades) << std::wstring(c.attributes).size();
        EXPECT_EQ(g->GetGradeNum(), c.count);
    }
}

TEST_F(GradeSlider, AReleaseSnapsUpToTheFirstGradeAtOrAboveTheValue) {
    const struct {
        int value;
        int snapped;
        int grade;
    } cases[] = {{51, 100, 2}, {50, 50, 1}, {1, 50, 1}, {0, 0, 0}, {99, 100, 2}, {100, 100, 2}};
    for (const auto& c : cases) {
        CGradeSliderUI* g = Load();
        ASSERT_NE(g, nullptr);
        g->SetValue(c.value);
        controls2::Notes notes(scene.pm);
        Send(g, UIEVENT_BUTTONDOWN, ThumbX(g));
        Send(g, UIEVENT_BUTTONUP, ThumbX(g));
        EXPECT_EQ(g->GetValue(), c.snapped) << c.value;
        EXPECT_EQ(g->GetGrade(), c.grade) << c.value;
        ASSERT_EQ(notes.Types(), std::vector<std::wstring>{L"valuechanged"});
        EXPECT_EQ(notes.sent[0].wParam, WPARAM(c.grade));
    }
}

TEST_F(GradeSlider, DragsPastEitherEndTakeTheEndGradesAndReportTheCurrentGrade) {
    CGradeSliderUI* g = Load();
    ASSERT_NE(g, nullptr);
    g->SetGrade(1);
    controls2::Notes notes(scene.pm);
    Send(g, UIEVENT_BUTTONDOWN, ThumbX(g));
    Send(g, UIEVENT_MOUSEMOVE, 500);
    EXPECT_EQ(g->GetValue(), 100);
    Send(g, UIEVENT_MOUSEMOVE, -40);
    EXPECT_EQ(g->GetValue(), 0);
    Send(g, UIEVENT_MOUSEMOVE, 5 + 30); // value 30, not yet snapped
    EXPECT_EQ(g->GetValue(), 30);
    Send(g, UIEVENT_BUTTONUP, 35);
    EXPECT_EQ(g->GetValue(), 50);
    const std::vector<std::wstring> types{L"movevaluechanged", L"movevaluechanged", L"movevaluechanged",
                                          L"valuechanged"};
    ASSERT_EQ(notes.Types(), types);
    EXPECT_EQ(notes.sent[0].wParam, 2u);
    EXPECT_EQ(notes.sent[1].wParam, 0u);
    EXPECT_EQ(notes.sent[2].wParam, 1u);
    EXPECT_EQ(notes.sent[3].wParam, 1u);
}

TEST_F(GradeSlider, AClickOnTheTrackMovesNothingButStillReports) {
    CGradeSliderUI* g = Load();
    ASSERT_NE(g, nullptr);
    g->SetGrade(0);
    controls2::Notes notes(scene.pm);
    Send(g, UIEVENT_BUTTONDOWN, 90);
    Send(g, UIEVENT_MOUSEMOVE, 95);
    Send(g, UIEVENT_BUTTONUP, 95);
    EXPECT_EQ(g->GetValue(), 0);
    EXPECT_EQ(notes.Types(), std::vector<std::wstring>{L"valuechanged"});
    EXPECT_EQ(notes.sent[0].wParam, 0u);
}

TEST_F(GradeSlider, SetGradeTakesOnlyExistingGradesAndSendsNothing) {
    CGradeSliderUI* g = Load();
    ASSERT_NE(g, nullptr);
    controls2::Notes notes(scene.pm);
    g->SetGrade(2);
    EXPECT_EQ(g->GetGrade(), 2);
    EXPECT_EQ(g->GetValue(), 100);
    g->SetGrade(3);
    g->SetGrade(-1);
    EXPECT_EQ(g->GetGrade(), 2);
    EXPECT_EQ(g->GetValue(), 100);
    EXPECT_TRUE(notes.sent.empty());
    g->SetAttribute(L"Grade", L"0");
    EXPECT_EQ(g->GetValue(), 0);
}

TEST_F(GradeSlider, WithoutAGradeTableTheValueIsKept) {
    CGradeSliderUI* g = Load(L"");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetGrade(), 1);
    EXPECT_EQ(g->GetGradeNum(), 3);
    g->SetValue(37);
    controls2::Notes notes(scene.pm);
    Send(g, UIEVENT_BUTTONDOWN, ThumbX(g));
    Send(g, UIEVENT_BUTTONUP, ThumbX(g));
    EXPECT_EQ(g->GetValue(), 37);
    EXPECT_EQ(g->GetGrade(), 1);
    Send(g, UIEVENT_BUTTONDOWN, ThumbX(g));
    Send(g, UIEVENT_MOUSEMOVE, 500);
    EXPECT_EQ(g->GetValue(), 100); // the range's own end
    Send(g, UIEVENT_BUTTONUP, 500);
    EXPECT_EQ(g->GetValue(), 100);
}

TEST_F(GradeSlider, PaintingRepairsNoStoredValue) {
    CGradeSliderUI* g = Load(L"gradenum='3' foreimage=\"file='f.png' dest='0,5,110,15'\"");
    ASSERT_NE(g, nullptr);
    g->SetMaxValue(0);
    scene.Render();
    EXPECT_EQ(g->GetMaxValue(), 0);
    EXPECT_EQ(g->GetMinValue(), 0);
}

} // namespace
