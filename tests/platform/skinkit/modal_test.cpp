// Modal loops: the owner is disabled while the dialog runs and enabled again after; everything the
// thread receives meanwhile is handled (posts, sends from other threads, timers, posted notifications);
// a WM_QUIT inside ends the dialog's loop and the loop outside it.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "kit_window.h"

using namespace DuiLib;
using skintest::TestWindow;

namespace {

const wchar_t kLayout[] = LR"(
<Window size="200,100">
  <VerticalLayout name="root" bkcolor="#FFEEEEEE"><Button name="ok" height="30"/></VerticalLayout>
</Window>)";

constexpr UINT kPosted = WM_USER + 1;
constexpr UINT kSent = WM_USER + 2;
constexpr UINT kOpenDialog = WM_USER + 3;
constexpr UINT_PTR kDialogTimer = 77;

class ModalTest : public ::testing::Test, public skintest::KitFixtureBase {
protected:
    void SetUp() override {
        ASSERT_NE(owner.Make(), nullptr);
        ASSERT_NE(dialog.Make(owner), nullptr);
        ASSERT_TRUE(host.PumpUntilIdle());
    }

    skintest::Log log = skintest::NewLog();
    TestWindow owner{kLayout, log, L"SkinTestOwnerWnd"};
    TestWindow dialog{kLayout, log, L"SkinTestDialogWnd"};
};

TEST_F(ModalTest, EverythingTheThreadReceivesIsHandledWhileTheOwnerIsDisabled) {
    std::set<std::wstring> handled;
    bool ownerEnabledWhileModal = true;
    std::thread sender;
    LRESULT sendResult = 0;
    auto closeWhenDone = [&] {
        if (handled.size() == 4) dialog.Close(3);
    };
    owner.onCustom = [&](UINT msg, WPARAM, LPARAM, BOOL& bHandled) -> LRESULT {
        bHandled = msg == kPosted || msg == kSent;
        if (msg == kPosted) handled.insert(L"post");
        if (msg == kSent) handled.insert(L"cross-thread send");
        if (bHandled) closeWhenDone();
        return msg == kSent ? 42 : 0;
    };
    owner.onNotify = [&](TNotifyUI& msg) {
        if (msg.sType != L"posted") return;
        handled.insert(L"posted notification");
        closeWhenDone();
    };
    dialog.onCustom = [&](UINT msg, WPARAM wParam, LPARAM, BOOL& bHandled) -> LRESULT {
        bHandled = msg == WM_TIMER && wParam == kDialogTimer;
        if (bHandled) {
            KillTimer(dialog, kDialogTimer);
            handled.insert(L"timer");
            closeWhenDone();
        }
        return 0;
    };
    host.SetModalLoopHook([&](HWND hwnd) {
        ownerEnabledWhileModal = IsWindowEnabled(owner) != FALSE;
        const HWND target = owner;
        PostMessageW(target, kPosted, 0, 0);
        sender = std::thread([target, &sendResult] { sendResult = SendMessageW(target, kSent, 0, 0); });
        SetTimer(hwnd, kDialogTimer, 50, nullptr);
        AdvanceClock(60);
        owner.m_PaintManager.SendNotify(owner.Find(L"ok"), L"posted", 0, 0, true);
    });
    const UINT result = dialog.ShowModal();
    sender.join();
    EXPECT_FALSE(ownerEnabledWhileModal);
    EXPECT_EQ(result, 3u);
    EXPECT_EQ(handled, (std::set<std::wstring>{L"post", L"cross-thread send", L"timer", L"posted notification"}));
    EXPECT_EQ(sendResult, 42);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetForegroundWindow(), owner.GetHWND());
}

TEST_F(ModalTest, AQuitInsideTheDialogEndsItsLoopAndTheLoopOutside) {
    UINT result = 99;
    owner.onCustom = [&](UINT msg, WPARAM, LPARAM, BOOL& bHandled) -> LRESULT {
        bHandled = msg == kOpenDialog;
        if (bHandled) {
            result = dialog.ShowModal();
            log->push_back(L"modal returned");
        }
        return 0;
    };
    host.SetModalLoopHook([](HWND) { PostQuitMessage(9); });
    PostMessageW(owner, kOpenDialog, 0, 0);
    CPaintManagerUI::MessageLoop(); // ends only on WM_QUIT
    log->push_back(L"outer loop ended");
    EXPECT_EQ(result, 0u);
    ASSERT_GE(log->size(), 2u);
    EXPECT_EQ((*log)[log->size() - 2], L"modal returned");
    EXPECT_EQ(log->back(), L"outer loop ended");
    EXPECT_TRUE(IsWindowEnabled(owner));
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)); // one quit, used up
}

TEST_F(ModalTest, APressOnTheDisabledOwnerBringsTheDialogForwardAndReachesNothing) {
    host.SetModalLoopHook([&](HWND hwnd) {
        SetForegroundWindow(owner);
        host.Click(owner, owner.CentreOf(L"ok"));
        ASSERT_TRUE(host.PumpUntilIdle());
        EXPECT_EQ(GetForegroundWindow(), hwnd);
        dialog.Close(1);
    });
    EXPECT_EQ(dialog.ShowModal(), 1u);
    EXPECT_EQ(std::find(log->begin(), log->end(), L"click:ok"), log->end());
}

TEST_F(ModalTest, ModalLoopsNestAndEachReturnsItsOwnResult) {
    TestWindow inner{kLayout, log, L"SkinTestInnerWnd"};
    ASSERT_NE(inner.Make(dialog), nullptr);
    UINT innerResult = 0;
    host.SetModalLoopHook([&](HWND hwnd) {
        if (hwnd != dialog.GetHWND()) {
            PostMessageW(hwnd, WM_CLOSE, 2, 0);
            return;
        }
        EXPECT_FALSE(IsWindowEnabled(owner));
        innerResult = inner.ShowModal();
        EXPECT_TRUE(IsWindowEnabled(dialog)); // the inner loop gave its owner back
        EXPECT_FALSE(IsWindowEnabled(owner)); // still under the outer loop
        dialog.Close(1);
    });
    EXPECT_EQ(dialog.ShowModal(), 1u);
    EXPECT_EQ(innerResult, 2u);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

} // namespace
