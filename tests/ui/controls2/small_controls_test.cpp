// The numeric edit's save notifications and digit filter, the trigger dead zone's angles and arcs,
// the progress button's covered part, the left-text button and the rotated text.
#include <gtest/gtest.h>

#include <gdiplus.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "keymap/ControlRegistry.h"
#include "controls/LeftTextButtonUI.h"
#include "controls/NumericEditUI.h"
#include "controls/ProgressButtonUI.h"
#include "controls/RotateTextUI.h"
#include "controls/TriggerDeadzoneUI.h"
#include "notes.h"
#include "win32/input.h"

using namespace DuiLib;

namespace {

class SmallControls : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterCustomControls(); }
    template <class T> T* Load(const std::wstring& element) {
        const std::wstring xml = L"<VerticalLayout>" + element + L"<Control/></VerticalLayout>";
        if (!scene.Load(xml.c_str())) return nullptr;
        scene.Render();
        return scene.FindAs<T>(L"c");
    }
    void Key(CControlUI* c, int type, TCHAR key) {
        TEventUI e;
        e.Type = type;
        e.chKey = key;
        c->DoEvent(e);
    }

    skintest::Scene scene{200, 200};
};

TEST_F(SmallControls, NumericEditSavesOnEnterAndWhenItLosesTheFocus) {
    auto* edit = Load<CNumericEditUI>(L"<NumericEdit name='c' width='80' height='20'/><Button name='other' "
                                      L"width='20' height='20'/>");
    ASSERT_NE(edit, nullptr);
    controls2::Notes notes(scene.pm);
    scene.pm.SetFocus(edit);
    for (TCHAR ch : std::wstring(L"-1a2.3-"))
        Key(edit, UIEVENT_CHAR, ch);
    EXPECT_EQ(std::wstring(edit->GetText().GetData()), L"-123");
    Key(edit, UIEVENT_KEYDOWN, VK_RETURN);
    scene.pm.SetFocus(scene.Find(L"other"));
    std::vector<std::wstring> saves;
    for (const auto& n : notes.sent)
        if (n.type == L"edit_value_save") saves.push_back(n.sender);
    EXPECT_EQ(saves, (std::vector<std::wstring>{L"c", L"c"}));
    EXPECT_EQ(edit->GetInterface(L"Edit"), edit);
    EXPECT_EQ(std::wstring(edit->GetClass()), L"NumericEditUI");
}

TEST_F(SmallControls, TriggerActiveAnglesRunFromTheStartByType) {
    auto* t =
        Load<CTriggerDeadzoneUI>(L"<TriggerDeadzone name='c' width='100' height='100' ancstartangle='135' "
                                 L"ancanglerange='90'/>");
    ASSERT_NE(t, nullptr);
    const struct {
        int type, percent;
        float angle;
    } cases[] = {{0, 0, 135}, {0, 50, 90}, {0, 100, 45}, {1, 50, 180}, {1, 100, 225}, {2, 10, 144}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(t->CalcActiveAngle(c.type, c.percent), c.angle) << c.type << "/" << c.percent;

    t->SetActiveStartAngle(400);
    EXPECT_FLOAT_EQ(t->GetActiveStartAngle(), 135); // outside 0…360: kept
    t->SetActiveStartAngle(360);
    EXPECT_FLOAT_EQ(t->GetActiveStartAngle(), 360);
    t->SetActiveEndAngle(-1);
    EXPECT_FLOAT_EQ(t->GetActiveEndAngle(), 135);
}

TEST_F(SmallControls, TriggerRepaintsWithNewAnglesAndDrawsTheArcs) {
    auto* t = Load<CTriggerDeadzoneUI>(
        L"<TriggerDeadzone name='c' width='100' height='100' ancstartangle='135' "
        L"ancanglerange='90' triggertype='1' arcwidth='6' trackwidth='2' "
        L"activecolor='#FF0000FF' deadzonecolor='#FFFF0000' trackcolor='#FF888888'/>");
    ASSERT_NE(t, nullptr);
    scene.Render();
    ASSERT_FALSE(scene.pm.IsUpdateNeeded());
    t->SetActiveStartValue(20);
    t->SetActiveEndValue(80);
    EXPECT_FLOAT_EQ(t->GetActiveStartAngle(), 153);
    EXPECT_FLOAT_EQ(t->GetActiveEndAngle(), 207);

    Gdiplus::DrawRecording recording;
    scene.Render();
    std::vector<Gdiplus::DrawRecord> arcs, pies;
    for (const auto& r : recording.records) {
        if (r.op == Gdiplus::DrawOp::DrawArc) arcs.push_back(r);
        if (r.op == Gdiplus::DrawOp::FillPie) pies.push_back(r);
    }
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_EQ(arcs[0].pen->color, 0xFF888888u); // the whole travel
    EXPECT_FLOAT_EQ(arcs[0].startAngle, 135);
    EXPECT_FLOAT_EQ(arcs[0].sweepAngle, 90);
    EXPECT_EQ(arcs[1].pen->color, 0xFF0000FFu); // the active part
    EXPECT_FLOAT_EQ(arcs[1].startAngle, 153);
    EXPECT_FLOAT_EQ(arcs[1].sweepAngle, 54);
    EXPECT_FLOAT_EQ(arcs[1].pen->width, 6);
    EXPECT_FLOAT_EQ(arcs[1].rect.X, 3); // inside by half the widest pen
    EXPECT_FLOAT_EQ(arcs[1].rect.Width, 94);
    ASSERT_EQ(pies.size(), 1u); // the dead zone before the active start
    EXPECT_EQ(pies[0].brushColor, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(pies[0].startAngle, 135);
    EXPECT_FLOAT_EQ(pies[0].sweepAngle, 18);
}

TEST_F(SmallControls, ProgressButtonCoversTheValuePartAndStillClicks) {
    auto* b = Load<CProgressButtonUI>(L"<ProgressButton name='c' width='100' height='20' min='0' max='200' "
                                      L"value='50' progresscolor='#FF00AA00' text='Upgrade'/>");
    ASSERT_NE(b, nullptr);
    const RECT rc = b->GetPos();
    EXPECT_EQ(b->GetProgressRect().right - rc.left, 25);
    scene.Render();
    EXPECT_EQ(scene.Pixel(rc.left + 2, rc.top + 2), 0xFF00AA00u);
    EXPECT_NE(scene.Pixel(rc.left + 30, rc.top + 2), 0xFF00AA00u);
    const struct { int value, expected; } cases[] = {{300, 200}, {-4, 0}, {100, 100}};
    for (const auto& c : cases) {
        b->SetValue(c.value);
        EXPECT_EQ(b->GetValue(), c.expected);
    }
    b->SetMaxValue(0); // an empty range covers nothing
    EXPECT_EQ(b->GetProgressRect().right, rc.left);
    controls2::Notes notes(scene.pm);
    EXPECT_TRUE(b->Activate());
    EXPECT_EQ(notes.Types(), std::vector<std::wstring>{L"click"});
    EXPECT_EQ(b->GetInterface(L"Button"), b);
}

TEST_F(SmallControls, LeftTextButtonStartsItsTextAtTheLeftAndStopsAtTheIcon) {
    auto* b = Load<CLeftTextButtonUI>(L"<LeftTextButton name='c' width='120' height='24' align='center' "
                                      L"textpadding='6,0,4,0' iconsize='16,16' text='Profile'/>");
    ASSERT_NE(b, nullptr);
    skintest::TextRecorder texts;
    scene.Render();
    ASSERT_EQ(texts.records.size(), 1u);
    const RECT rc = b->GetPos();
    EXPECT_EQ(texts.records[0].rc.left, rc.left + 6);
    EXPECT_EQ(texts.records[0].rc.right, rc.right - 4 - 16);
    EXPECT_EQ(texts.records[0].uStyle & (DT_CENTER | DT_RIGHT), 0u);
    const RECT icon = b->GetIconRect();
    EXPECT_EQ(icon.right, rc.right - 4);
    EXPECT_EQ(icon.top, rc.top + 4);
}

TEST_F(SmallControls, RotatedTextRunsAlongTheHeightAtAQuarterTurn) {
    auto* t =
        Load<CRotateTextUI>(L"<RotateText name='c' width='30' height='150' angle='90' text='Left trigger' "
                            L"textcolor='#FF000000'/>");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetTextBox().right - t->GetTextBox().left, 150);
    scene.canvas.Clear(0xFFFFFFFF);
    scene.Render();
    // Ink spreads over the control's height, not its width.
    const RECT rc = t->GetPos();
    int top = rc.bottom, bottom = rc.top, left = rc.right, right = rc.left;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (skintest::IsDark(scene.Pixel(x, y))) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    ASSERT_LT(top, bottom) << "no text drawn";
    EXPECT_GT(bottom - top, 3 * (right - left));
    t->SetAngle(0);
    EXPECT_EQ(t->GetTextBox().right - t->GetTextBox().left, 30);
}

} // namespace
