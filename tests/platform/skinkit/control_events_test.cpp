// Pointer events to controls: entering and leaving by rectangle, hover after a rest, the pressed
// button's capture, the cursor, double clicks, the context menu, the wheel and control timers on
// ids of their own.
#include <gtest/gtest.h>

#include "kit_window.h"

using namespace DuiLib;
using skintest::TestWindow;

namespace {

const wchar_t kLayout[] = LR"(
<Window size="200,160">
  <VerticalLayout name="root" bkcolor="#FFFFFFFF">
    <HorizontalLayout name="row" height="40" richevent="true" inset="10,10,10,10">
      <Label name="item" richevent="true"/>
    </HorizontalLayout>
    <Button name="btn" height="40" menu="true"/>
    <Control name="plain" height="40"/>
  </VerticalLayout>
</Window>)";

// Records the events a control receives, then does what the kit's control does.
class EventProbe : public CControlUI {
public:
    explicit EventProbe(std::vector<int>& events) : m_events(events) {}
    void DoEvent(TEventUI& event) override {
        m_events.push_back(event.Type);
        if (event.Type == UIEVENT_TIMER) timerIds.push_back(static_cast<UINT>(event.wParam));
        CControlUI::DoEvent(event);
    }
    std::vector<UINT> timerIds;

private:
    std::vector<int>& m_events;
};

class ControlEventsTest : public ::testing::Test, public skintest::KitFixtureBase {
protected:
    void SetUp() override {
        hwnd = window.Make();
        ASSERT_NE(hwnd, nullptr);
        probe = new EventProbe(events);
        probe->SetName(L"probe");
        probe->SetFixedHeight(40);
        ASSERT_TRUE(dynamic_cast<CContainerUI*>(window.Find(L"root"))->Add(probe));
        Pump();
        log->clear();
    }
    void Pump() { ASSERT_TRUE(host.PumpUntilIdle()); }
    std::vector<std::wstring> Notes(const std::wstring& type) {
        std::vector<std::wstring> out;
        for (const auto& line : *log)
            if (line.rfind(type + L":", 0) == 0) out.push_back(line);
        return out;
    }
    int Count(int type) const { return static_cast<int>(std::count(events.begin(), events.end(), type)); }

    skintest::Log log = skintest::NewLog();
    TestWindow window{kLayout, log};
    HWND hwnd = nullptr;
    std::vector<int> events;
    EventProbe* probe = nullptr;
};

TEST_F(ControlEventsTest, AContainerStaysEnteredWhileThePointerIsOverItsChild) {
    const struct {
        POINT at;
        std::vector<std::wstring> enters, leaves; // all so far
    } steps[] = {
        {POINT{5, 5}, {L"mouseenter:row"}, {}},                                  // the row's inset
        {POINT{50, 20}, {L"mouseenter:row", L"mouseenter:item"}, {}},              // onto the child
        {POINT{5, 20}, {L"mouseenter:row", L"mouseenter:item"}, {L"mouseleave:item"}}, // back to the inset
        {POINT{50, 60}, {L"mouseenter:row", L"mouseenter:item"}, {L"mouseleave:item", L"mouseleave:row"}},
    };
    for (const auto& step : steps) {
        host.MoveMouse(hwnd, step.at);
        Pump();
        EXPECT_EQ(Notes(L"mouseenter"), step.enters) << step.at.x << "," << step.at.y;
        EXPECT_EQ(Notes(L"mouseleave"), step.leaves) << step.at.x << "," << step.at.y;
    }
    auto* button = dynamic_cast<CButtonUI*>(window.Find(L"btn"));
    EXPECT_TRUE(button->GetState() & UISTATE_HOT);
    host.LeaveWindow(hwnd);
    Pump();
    EXPECT_FALSE(button->GetState() & UISTATE_HOT);
}

TEST_F(ControlEventsTest, HoverComesOnceAfterThePointerRests) {
    const POINT at = window.CentreOf(L"probe");
    host.MoveMouse(hwnd, at);
    Pump();
    AdvanceClock(300);
    Pump();
    EXPECT_EQ(Count(UIEVENT_MOUSEHOVER), 0);
    host.MoveMouse(hwnd, POINT{at.x + 1, at.y}); // a move starts the rest again
    Pump();
    AdvanceClock(300);
    Pump();
    EXPECT_EQ(Count(UIEVENT_MOUSEHOVER), 0);
    AdvanceClock(300);
    Pump();
    AdvanceClock(1000);
    Pump();
    EXPECT_EQ(Count(UIEVENT_MOUSEHOVER), 1);
}

TEST_F(ControlEventsTest, ThePressedButtonKeepsThePointerAndClicksOnlyWhenReleasedInside) {
    auto* button = dynamic_cast<CButtonUI*>(window.Find(L"btn"));
    const POINT inside = window.CentreOf(L"btn");
    const POINT outside{inside.x, 150};
    host.MoveMouse(hwnd, inside);
    host.Press(hwnd, inside);
    Pump();
    EXPECT_TRUE(button->GetState() & UISTATE_PUSHED);
    host.MoveMouse(hwnd, outside);
    Pump();
    EXPECT_FALSE(button->GetState() & UISTATE_PUSHED); // captured, no longer pushed
    EXPECT_EQ(Count(UIEVENT_MOUSEMOVE), 0);             // the moves went to the button, not under the pointer
    host.Release(hwnd, outside);
    Pump();
    EXPECT_TRUE(Notes(L"click").empty());
    EXPECT_FALSE(button->GetState() & (UISTATE_PUSHED | UISTATE_CAPTURED));
    host.Click(hwnd, inside);
    Pump();
    EXPECT_EQ(Notes(L"click"), std::vector<std::wstring>{L"click:btn"});
    EXPECT_EQ(window.m_PaintManager.GetFocus(), button); // a press gives a focusable control the focus
}

TEST_F(ControlEventsTest, TheCursorIsTheHandOverButtonsAndTheArrowElsewhere) {
    const struct {
        const wchar_t* over;
        LPCWSTR cursor;
    } cases[] = {{L"btn", IDC_HAND}, {L"plain", IDC_ARROW}, {L"btn", IDC_HAND}, {L"item", IDC_ARROW}};
    for (const auto& c : cases) {
        host.MoveMouse(hwnd, window.CentreOf(c.over));
        Pump();
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, c.cursor)) << c.over;
    }
}

TEST_F(ControlEventsTest, DoubleClickWheelAndRightReleaseReachTheControlUnderThePointer) {
    const POINT at = window.CentreOf(L"probe");
    host.DoubleClick(hwnd, at);
    host.Wheel(hwnd, at, -1);
    host.Click(hwnd, at, SDL_BUTTON_RIGHT);
    Pump();
    const std::vector<int> pointer = [&] {
        std::vector<int> out;
        for (int e : events)
            if (e != UIEVENT_MOUSEMOVE && e != UIEVENT_MOUSEENTER && e != UIEVENT_MOUSEHOVER) out.push_back(e);
        return out;
    }();
    EXPECT_EQ(pointer, (std::vector<int>{UIEVENT_BUTTONDOWN, UIEVENT_BUTTONUP, UIEVENT_DBLCLICK, UIEVENT_BUTTONUP,
                                         UIEVENT_SCROLLWHEEL, UIEVENT_RBUTTONDOWN, UIEVENT_RBUTTONUP,
                                         UIEVENT_CONTEXTMENU}));
    // A control with "menu" turns the context menu into a notification.
    host.Click(hwnd, window.CentreOf(L"btn"), SDL_BUTTON_RIGHT);
    Pump();
    EXPECT_EQ(Notes(L"menu"), std::vector<std::wstring>{L"menu:btn"});
}

TEST_F(ControlEventsTest, AMessageFilterSeesInputBeforeTheControlsAndMayConsumeIt) {
    class PressEater : public IMessageFilterUI {
    public:
        LRESULT MessageHandler(UINT uMsg, WPARAM, LPARAM, bool& bHandled) override {
            if (uMsg == WM_LBUTTONDOWN) {
                ++eaten;
                bHandled = true;
            }
            return 0;
        }
        int eaten = 0;
    } filter;
    ASSERT_TRUE(window.m_PaintManager.AddMessageFilter(&filter));
    EXPECT_FALSE(window.m_PaintManager.AddMessageFilter(&filter));
    host.Click(hwnd, window.CentreOf(L"btn"));
    Pump();
    EXPECT_EQ(filter.eaten, 1);
    EXPECT_TRUE(Notes(L"click").empty());
    ASSERT_TRUE(window.m_PaintManager.RemoveMessageFilter(&filter));
    host.Click(hwnd, window.CentreOf(L"btn"));
    Pump();
    EXPECT_EQ(Notes(L"click"), std::vector<std::wstring>{L"click:btn"});
}

TEST_F(ControlEventsTest, ControlTimersRunOnIdsOfTheirOwnBesideTheWindowsTimers) {
    int windowTicks = 0;
    window.onCustom = [&](UINT msg, WPARAM wParam, LPARAM, BOOL& bHandled) -> LRESULT {
        bHandled = msg == WM_TIMER && wParam == 5;
        if (bHandled) ++windowTicks;
        return 0;
    };
    ASSERT_TRUE(SetTimer(hwnd, 5, 100, nullptr));
    ASSERT_TRUE(window.m_PaintManager.SetTimer(probe, 5, 100));
    ASSERT_TRUE(window.m_PaintManager.SetTimer(probe, 6, 100));
    AdvanceClock(150);
    Pump();
    EXPECT_EQ(windowTicks, 1);
    EXPECT_EQ(probe->timerIds, (std::vector<UINT>{5, 6}));
    EXPECT_TRUE(window.m_PaintManager.KillTimer(probe, 5));
    EXPECT_FALSE(window.m_PaintManager.KillTimer(probe, 5));
    AdvanceClock(150);
    Pump();
    EXPECT_EQ(windowTicks, 2);
    EXPECT_EQ(probe->timerIds, (std::vector<UINT>{5, 6, 6}));
    // A removed control's timers end with it.
    ASSERT_TRUE(dynamic_cast<CContainerUI*>(window.Find(L"root"))->Remove(probe));
    AdvanceClock(150);
    Pump();
    EXPECT_EQ(windowTicks, 3);
}

} // namespace
