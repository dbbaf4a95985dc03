// Entering and leaving are by rectangle: a row stays entered while the pointer is over its child
// button, and leaves only when the pointer leaves the row's rectangle, whichever way it goes.
#include <gtest/gtest.h>

#include "kit_window.h"

using namespace DuiLib;
using skintest::TestWindow;

namespace {

const wchar_t kLayout[] = LR"(
<Window size="200,120">
  <VerticalLayout name="root" bkcolor="#FFFFFFFF">
    <HorizontalLayout name="row" height="40" richevent="true" inset="10,5,10,5">
      <Label name="index" width="40" richevent="true"/>
      <Button name="del" width="40" richevent="true"/>
    </HorizontalLayout>
    <Control name="below" height="40"/>
  </VerticalLayout>
</Window>)";

TEST(HoverTest, ARowIsLeftOnlyWhenThePointerLeavesItsRectangle) {
    skintest::KitFixtureBase fixture;
    skintest::Log log = skintest::NewLog();
    TestWindow window{kLayout, log};
    HWND hwnd = window.Make();
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(fixture.host.PumpUntilIdle());
    using V = std::vector<std::wstring>;
    const POINT inset{5, 20}, index = window.CentreOf(L"index"), del = window.CentreOf(L"del"),
                gap{150, 20}, below = window.CentreOf(L"below");
    const struct {
        const char* what;
        POINT at;
        V notes; // enter and leave notifications of this move, in order
        bool delHot;
    } steps[] = {
        {"onto the child from outside: the row first", del, V{L"mouseenter:row", L"mouseenter:del"}, true},
        {"child to child", index, V{L"mouseleave:del", L"mouseenter:index"}, false},
        {"child to the row's inset", inset, V{L"mouseleave:index"}, false},
        {"inset to the row's empty end", gap, V{}, false},
        {"back onto a child", del, V{L"mouseenter:del"}, true},
        {"from the child straight out: the child first", below, V{L"mouseleave:del", L"mouseleave:row"}, false},
        {"moving outside", POINT{below.x + 5, below.y}, V{}, false},
    };
    auto* button = dynamic_cast<CButtonUI*>(window.Find(L"del"));
    for (const auto& step : steps) {
        log->clear();
        fixture.host.MoveMouse(hwnd, step.at);
        ASSERT_TRUE(fixture.host.PumpUntilIdle());
        V notes;
        for (const auto& line : *log)
            if (line.rfind(L"mouseenter:", 0) == 0 || line.rfind(L"mouseleave:", 0) == 0) notes.push_back(line);
        EXPECT_EQ(notes, step.notes) << step.what;
        EXPECT_EQ((button->GetState() & UISTATE_HOT) != 0, step.delHot) << step.what;
    }
}

} // namespace
