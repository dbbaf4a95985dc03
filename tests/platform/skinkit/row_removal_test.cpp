// A click handler that removes the row holding its own sender: the button's code after the click
// still runs on valid memory, the row is gone from lookups and the next clicks work.
#include <gtest/gtest.h>

#include "kit_window.h"

using namespace DuiLib;
using skintest::TestWindow;

namespace {

const wchar_t kLayout[] = LR"(
<Window size="200,120">
  <VerticalLayout name="list" bkcolor="#FFFFFFFF">
    <HorizontalLayout name="row_1" height="30"><Label name="label_1"/><Button name="del_1" width="40" richevent="true"/></HorizontalLayout>
    <HorizontalLayout name="row_2" height="30"><Label name="label_2"/><Button name="del_2" width="40" richevent="true"/></HorizontalLayout>
    <HorizontalLayout name="row_3" height="30"><Label name="label_3"/><Button name="del_3" width="40" richevent="true"/></HorizontalLayout>
  </VerticalLayout>
</Window>)";

class RowRemovalTest : public ::testing::Test, public skintest::KitFixtureBase {
protected:
    void SetUp() override {
        ASSERT_NE(window.Make(), nullptr);
        window.onClick = [this](TNotifyUI& msg) {
            CControlUI* row = msg.pSender->GetParent();
            auto* list = dynamic_cast<CContainerUI*>(row->GetParent());
            ASSERT_TRUE(list->Remove(row));
            removed.push_back(msg.pSender->GetName().str()); // the sender is still readable here
        };
        ASSERT_TRUE(host.PumpUntilIdle());
    }

    skintest::Log log = skintest::NewLog();
    TestWindow window{kLayout, log};
    std::vector<std::wstring> removed;
};

TEST_F(RowRemovalTest, ARowRemovedByItsOwnButtonsClickIsGoneAndTheRestStillWork) {
    const POINT second = window.CentreOf(L"del_2");
    host.Click(window, second);
    ASSERT_TRUE(host.PumpUntilIdle());
    EXPECT_EQ(removed, std::vector<std::wstring>{L"del_2"});
    EXPECT_EQ(window.Find(L"row_2"), nullptr);
    EXPECT_EQ(window.Find(L"del_2"), nullptr);
    auto* list = dynamic_cast<CContainerUI*>(window.Find(L"list"));
    ASSERT_EQ(list->GetCount(), 2);
    // The third row moved up under the pointer: it is entered, and clicking removes it as well.
    host.Click(window, window.CentreOf(L"del_3"));
    ASSERT_TRUE(host.PumpUntilIdle());
    EXPECT_EQ(removed, (std::vector<std::wstring>{L"del_2", L"del_3"}));
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_NE(std::find(log->begin(), log->end(), L"mouseenter:del_3"), log->end());
    EXPECT_EQ(window.m_PaintManager.FindControl(second)->GetName(), L"list");
}

TEST_F(RowRemovalTest, RemovingTheFocusedRowClearsTheFocusWithoutNotifyingIt) {
    host.Click(window, window.CentreOf(L"del_1"));
    ASSERT_TRUE(host.PumpUntilIdle());
    EXPECT_EQ(window.m_PaintManager.GetFocus(), nullptr);
    EXPECT_EQ(std::find(log->begin(), log->end(), L"killfocus:del_1"), log->end());
    EXPECT_EQ(removed, std::vector<std::wstring>{L"del_1"});
}

} // namespace
