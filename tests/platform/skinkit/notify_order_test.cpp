// Order of notifications: sent ones run inside the call, posted ones after the handler returns, in
// FIFO order with every other post of the thread and inside nested modal loops; a posted one whose
// sender was removed is dropped; sent ones nest.
#include <gtest/gtest.h>

#include "kit_window.h"

using namespace DuiLib;
using skintest::TestWindow;

namespace {

const wchar_t kLayout[] = LR"(
<Window size="200,120">
  <VerticalLayout name="root" bkcolor="#FFFFFFFF">
    <Button name="btn" height="30"/>
    <HorizontalLayout name="row" height="30"><Button name="row_btn"/></HorizontalLayout>
    <Button name="other" height="30"/>
  </VerticalLayout>
</Window>)";

class NotifyOrderTest : public ::testing::Test, public skintest::KitFixtureBase {
protected:
    void SetUp() override { ASSERT_NE(window.Make(), nullptr); }
    void Pump() { ASSERT_TRUE(host.PumpUntilIdle()); }
    // The log without the kit's own notifications of window start-up and focus.
    std::vector<std::wstring> Seen() const {
        std::vector<std::wstring> seen;
        for (const auto& line : *log)
            if (line != L"InitWindow" && line.rfind(L"windowinit", 0) != 0 && line.rfind(L"OnClick", 0) != 0 &&
                line.rfind(L"setfocus", 0) != 0)
                seen.push_back(line);
        return seen;
    }
    void PageSend(const wchar_t* sender, const wchar_t* type, bool async = false) {
        window.m_PaintManager.SendNotify(window.Find(sender), type, 0, 0, async);
    }

    skintest::Log log = skintest::NewLog();
    TestWindow window{kLayout, log};
};

TEST_F(NotifyOrderTest, ASentNotificationRunsInsideTheHandlerAndAPostedOneAfterItReturns) {
    window.onNotify = [this](TNotifyUI& msg) {
        if (msg.sType != L"click") return;
        log->push_back(L"handler begins");
        PageSend(L"other", L"sent");
        PageSend(L"other", L"posted", true);
        log->push_back(L"handler ends");
    };
    Pump();
    log->clear();
    host.Click(window, window.CentreOf(L"btn"));
    Pump();
    EXPECT_EQ(Seen(), (std::vector<std::wstring>{L"click:btn", L"handler begins", L"sent:other", L"handler ends",
                                                  L"posted:other"}));
}

TEST_F(NotifyOrderTest, PostedNotificationsKeepFifoOrderWithTheThreadsOtherPosts) {
    TestWindow second{kLayout, log, L"SkinTestSecondWnd"};
    ASSERT_NE(second.Make(), nullptr);
    Pump();
    log->clear();
    auto record = [this](UINT msg, WPARAM wParam, LPARAM, BOOL& bHandled) -> LRESULT {
        bHandled = FALSE;
        if (msg >= WM_USER && msg < WM_USER + 10) log->push_back(L"post " + std::to_wstring(msg - WM_USER));
        return 0;
    };
    window.onCustom = record;
    second.onCustom = record;
    PostMessageW(window, WM_USER + 1, 0, 0);
    PageSend(L"btn", L"n1", true);
    PostMessageW(second, WM_USER + 2, 0, 0);
    PageSend(L"other", L"n2", true);
    PageSend(L"btn", L"n3", true);
    PostMessageW(window, WM_USER + 3, 0, 0);
    Pump();
    EXPECT_EQ(Seen(), (std::vector<std::wstring>{L"post 1", L"n1:btn", L"post 2", L"n2:other", L"n3:btn", L"post 3"}));
}

TEST_F(NotifyOrderTest, APostedNotificationIsDeliveredInsideANestedModalLoop) {
    TestWindow dialog{kLayout, log, L"SkinTestDialogWnd"};
    ASSERT_NE(dialog.Make(window), nullptr);
    window.onNotify = [&](TNotifyUI& msg) {
        if (msg.sType == L"later") dialog.Close(5);
    };
    Pump();
    log->clear();
    PageSend(L"btn", L"later", true);
    const UINT result = dialog.ShowModal();
    log->push_back(L"modal returned " + std::to_wstring(result));
    const auto seen = Seen();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front(), L"later:btn");
    EXPECT_EQ(seen.back(), L"modal returned 5");
}

TEST_F(NotifyOrderTest, APostedNotificationOfARemovedSenderIsDroppedAndTheNextOnesStillCome) {
    Pump();
    log->clear();
    PageSend(L"btn", L"first", true);
    PageSend(L"row_btn", L"dropped", true);
    PageSend(L"other", L"after", true);
    auto* root = dynamic_cast<CContainerUI*>(window.Find(L"root"));
    ASSERT_TRUE(root->Remove(window.Find(L"row")));
    Pump();
    EXPECT_EQ(Seen(), (std::vector<std::wstring>{L"first:btn", L"after:other"}));
}

TEST_F(NotifyOrderTest, ASentNotificationFromAHandlerReentersDispatch) {
    int depth = 0;
    window.onNotify = [&](TNotifyUI& msg) {
        if (msg.sType != L"selectchanged") return;
        ++depth;
        log->push_back(L"enter " + msg.pSender->GetName().str() + L" at " + std::to_wstring(depth));
        if (msg.pSender->GetName() == L"btn") PageSend(L"other", L"selectchanged");
        log->push_back(L"leave " + msg.pSender->GetName().str());
        --depth;
    };
    Pump();
    log->clear();
    PageSend(L"btn", L"selectchanged");
    EXPECT_EQ(Seen(), (std::vector<std::wstring>{L"selectchanged:btn", L"enter btn at 1", L"selectchanged:other",
                                                  L"enter other at 2", L"leave other", L"leave btn"}));
}

} // namespace
