// Sent and posted messages, the quit flag, nested loops and message-aware waits.
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "test_window.h"

namespace {

using testwin::Window;
using namespace std::chrono_literals;

constexpr UINT kAsk = WM_APP + 1;

struct StackRecord {
    int value;
    wchar_t text[16];
};

TEST(CrossThreadSend, BlocksUntilTheOwnerHandlesItAndReturnsTheResult) {
    const DWORD owner = GetCurrentThreadId();
    DWORD handledOn = 0;
    int seenValue = 0;
    std::wstring seenText;
    bool sentFromOtherThread = false;
    Window w([&](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg != kAsk) return std::nullopt;
        handledOn = GetCurrentThreadId();
        sentFromOtherThread = InSendMessage();
        auto* record = reinterpret_cast<StackRecord*>(lParam);
        seenValue = record->value;
        seenText = record->text;
        return 1234;
    });
    std::atomic<bool> done{false};
    LRESULT result = 0;
    std::thread sender([&] {
        StackRecord record{42, L"on the stack"}; // lives on the sender's stack for the whole call
        result = SendMessageW(w, kAsk, 0, reinterpret_cast<LPARAM>(&record));
        done = true;
    });
    Sleep(100); // the owner does not pump yet: the sender must still be waiting
    EXPECT_FALSE(done.load());
    ASSERT_TRUE(testwin::PumpUntil([&] { return done.load(); }));
    sender.join();
    EXPECT_EQ(result, 1234);
    EXPECT_EQ(handledOn, owner);
    EXPECT_TRUE(sentFromOtherThread);
    EXPECT_EQ(seenValue, 42);
    EXPECT_EQ(seenText, L"on the stack");
}

TEST(SameThreadSend, IsADirectNestedCallWithoutQueueTraffic) {
    int depth = 0, deepest = 0;
    bool queueEmptyInside = true;
    bool sentMessageSeenInCreate = false;
    Window w([&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_CREATE) {
            // A send during creation is a direct call as well.
            sentMessageSeenInCreate = SendMessageW(hwnd, kAsk + 1, 0, 0) == 77;
            return 0;
        }
        if (msg == kAsk + 1) return 77;
        if (msg != kAsk) return std::nullopt;
        ++depth;
        deepest = std::max(deepest, depth);
        MSG peeked;
        if (PeekMessageW(&peeked, nullptr, 0, 0, PM_NOREMOVE)) queueEmptyInside = false;
        if (InSendMessage()) queueEmptyInside = false;
        LRESULT inner = depth < 3 ? SendMessageW(hwnd, kAsk, 0, 0) : 0;
        --depth;
        return inner + 1;
    });
    EXPECT_TRUE(sentMessageSeenInCreate);
    EXPECT_EQ(SendMessageW(w, kAsk, 0, 0), 3);
    EXPECT_EQ(deepest, 3);
    EXPECT_TRUE(queueEmptyInside);
    MSG after;
    EXPECT_FALSE(PeekMessageW(&after, nullptr, 0, 0, PM_NOREMOVE));
}

// The three ways a send can meet a dead window; each must answer 0 well within a second.
TEST(SendToDeadWindow, ReturnsZeroAtOnceAndNeverHangs) {
    struct Case {
        const char* name;
        // Starts the owner thread, which hands over its window; `handled` records a call of its procedure.
        std::function<std::thread(std::promise<HWND>&, std::atomic<bool>& handled)> start;
    };
    const Case cases[] = {
        {"destroyed before the send",
         [](std::promise<HWND>& target, std::atomic<bool>& handled) {
             return std::thread([&target, &handled] {
                 HWND hwnd = CreateWindowExW(0, testwin::ClassName(), L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                             nullptr, nullptr, nullptr);
                 DestroyWindow(hwnd);
                 target.set_value(hwnd);
                 (void)handled;
             });
         }},
        {"destroyed while the send waits",
         [](std::promise<HWND>& target, std::atomic<bool>& handled) {
             return std::thread([&target, &handled] {
                 testwin::Handler h = [&handled](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                     if (msg == kAsk) handled = true;
                     return std::nullopt;
                 };
                 HWND hwnd = CreateWindowExW(0, testwin::ClassName(), L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                             nullptr, nullptr, &h);
                 target.set_value(hwnd);
                 Sleep(100); // not pumping: the send stays queued
                 DestroyWindow(hwnd);
                 Sleep(1100); // keeps the thread and its queue alive past the deadline
             });
         }},
        {"owner thread ended",
         [](std::promise<HWND>& target, std::atomic<bool>& handled) {
             return std::thread([&target, &handled] {
                 static testwin::Handler h;
                 h = [&handled](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                     if (msg == kAsk) handled = true;
                     return std::nullopt;
                 };
                 HWND hwnd = CreateWindowExW(0, testwin::ClassName(), L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                             nullptr, nullptr, &h);
                 target.set_value(hwnd);
                 Sleep(100); // ends without pumping or destroying its window
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::promise<HWND> target;
        std::atomic<bool> handled{false};
        std::thread owner = c.start(target, handled);
        HWND hwnd = target.get_future().get();
        auto result = std::async(std::launch::async, [hwnd] {
            LRESULT r = SendMessageW(hwnd, kAsk, 0, 0);
            return std::make_pair(r, GetLastError());
        });
        ASSERT_EQ(result.wait_for(1s), std::future_status::ready);
        auto [r, error] = result.get();
        EXPECT_EQ(r, 0);
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
        EXPECT_FALSE(handled.load());
        owner.join();
    }
}

TEST(CrossThreadSend, TwoThreadsSendingToEachOtherAtOnceBothFinish) {
    struct Side {
        std::promise<HWND> window;
        LRESULT result = 0;
    } a, b;
    std::atomic<int> ready{0}, finished{0};
    auto run = [&](Side& self, Side& other, LRESULT answer) {
        Window w([answer](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (msg == kAsk) return answer;
            return std::nullopt;
        });
        self.window.set_value(w);
        HWND peer = other.window.get_future().get();
        ++ready;
        while (ready.load() < 2)
            std::this_thread::yield();
        self.result = SendMessageW(peer, kAsk, 0, 0); // the peer is inside its own send meanwhile
        ++finished;
        testwin::PumpUntil([&] { return finished.load() == 2; }); // the peer's send may still need us
    };
    auto done = std::async(std::launch::async, [&] {
        std::thread ta(run, std::ref(a), std::ref(b), 1);
        std::thread tb(run, std::ref(b), std::ref(a), 2);
        ta.join();
        tb.join();
    });
    ASSERT_EQ(done.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(a.result, 2);
    EXPECT_EQ(b.result, 1);
}

TEST(PostedMessages, ArriveInPostingOrderAcrossWindowsAndThreadMessages) {
    std::vector<std::pair<HWND, UINT>> order;
    testwin::Handler record = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg >= WM_APP) order.emplace_back(hwnd, msg);
        return std::nullopt;
    };
    Window first(record), second(record);
    ASSERT_TRUE(PostMessageW(first, WM_APP + 1, 0, 0));
    ASSERT_TRUE(PostMessageW(second, WM_APP + 2, 0, 0));
    ASSERT_TRUE(PostMessageW(nullptr, WM_APP + 3, 0, 0)); // a thread message
    std::thread other([&] { PostMessageW(first, WM_APP + 4, 0, 0); });
    other.join();
    ASSERT_TRUE(PostMessageW(second, WM_APP + 5, 0, 0));
    MSG msg;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
        if (!msg.hwnd) order.emplace_back(nullptr, msg.message);
        DispatchMessageW(&msg);
    }
    std::vector<std::pair<HWND, UINT>> expected = {{first, WM_APP + 1},
                                                   {second, WM_APP + 2},
                                                   {nullptr, WM_APP + 3},
                                                   {first, WM_APP + 4},
                                                   {second, WM_APP + 5}};
    EXPECT_EQ(order, expected);
}

TEST(GetMessage, FiltersByWindowAndRangeAndRejectsAnUnknownWindow) {
    Window first, second;
    PostMessageW(first, WM_APP + 1, 0, 0);
    PostMessageW(second, WM_APP + 2, 0, 0);
    PostMessageW(first, WM_USER + 3, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, second, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP + 2));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 3));
    ASSERT_TRUE(PeekMessageW(&msg, first, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP + 1)); // still there after a look without removal
    ASSERT_TRUE(PeekMessageW(&msg, first, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));

    EXPECT_EQ(GetMessageW(&msg, reinterpret_cast<HWND>(static_cast<intptr_t>(0x7FFF0000)), 0, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(PostMessage, FailsForAWindowThatIsGoneOrNeverWasAndForAFullQueue) {
    struct Case {
        const char* name;
        std::function<HWND()> target;
        int postsBefore;
        DWORD error;
    };
    std::vector<std::unique_ptr<Window>> keep;
    const Case cases[] = {
        {"destroyed",
         [] {
             Window gone;
             return gone.hwnd();
         },
         0, ERROR_INVALID_WINDOW_HANDLE},
        {"never valid", [] { return reinterpret_cast<HWND>(static_cast<intptr_t>(0x13572468)); }, 0,
         ERROR_INVALID_WINDOW_HANDLE},
        {"10001st post",
         [&keep] {
             keep.push_back(std::make_unique<Window>());
             return keep.back()->hwnd();
         },
         10000, ERROR_NOT_ENOUGH_QUOTA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hwnd = c.target();
        for (int i = 0; i < c.postsBefore; ++i)
            ASSERT_TRUE(PostMessageW(hwnd, WM_APP, i, 0)) << i;
        EXPECT_FALSE(PostMessageW(hwnd, WM_APP, 0, 0));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error));
        // Nothing was lost: every accepted post is still there, in order.
        MSG msg;
        for (int i = 0; i < c.postsBefore; ++i) {
            ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
            ASSERT_EQ(msg.wParam, static_cast<WPARAM>(i));
        }
        EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    }
    EXPECT_FALSE(PostThreadMessageW(0x7FFFFFF0, WM_APP, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
}

TEST(PostMessage, MessagesOfADestroyedWindowAreDroppedAtRetrieval) {
    Window stays;
    auto goes = std::make_unique<Window>();
    PostMessageW(*goes, WM_APP + 1, 0, 0);
    PostMessageW(stays, WM_APP + 2, 0, 0);
    goes.reset();
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_APP, WM_APP + 10, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP + 2));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_APP, WM_APP + 10, PM_REMOVE));
}

// The shutdown script: a close posted to the main window, a quit posted to the launcher's window, and a
// close handler that asks to quit twice.
TEST(Quit, PostedQuitEndsTheFirstLoopTheFlagTheSecondAndNothingIsLeft) {
    Window launcher;
    bool closeHandled = false;
    Window main([&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_CLOSE) return std::nullopt;
        closeHandled = true;
        PostQuitMessage(0);
        PostQuitMessage(3);
        return 0;
    });
    ASSERT_TRUE(PostMessageW(main, WM_CLOSE, 1, 0));
    ASSERT_TRUE(PostMessageW(launcher, WM_QUIT, 0, 0));
    MSG msg;
    int dispatched = 0;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        DispatchMessageW(&msg);
        ++dispatched;
    }
    EXPECT_TRUE(closeHandled);
    EXPECT_EQ(dispatched, 1);
    EXPECT_EQ(msg.hwnd, launcher.hwnd()); // the posted quit, after the close before it
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.hwnd, nullptr); // the flag, once, with the last exit code
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(Quit, TheFlagComesAfterEveryPostedMessage) {
    Window w;
    PostQuitMessage(5);
    PostMessageW(w, WM_APP, 0, 0);
    MSG msg;
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP));
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 5u);
}

// A modal loop inside a handler keeps serving posts, sends from other threads and timers, and a quit
// it retrieves ends it and is passed on to the outer loop.
TEST(NestedLoop, ServesPostsSendsAndTimersAndPassesTheQuitOn) {
    bool inModal = false;
    bool postInModal = false, sendInModal = false, timerInModal = false;
    auto finishIfAllSeen = [&] {
        if (postInModal && sendInModal && timerInModal) PostQuitMessage(9);
    };
    Window w([&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        switch (msg) {
        case WM_APP: { // the modal loop
            inModal = true;
            SetTimer(hwnd, 40002, 20, nullptr);
            MSG m;
            while (GetMessageW(&m, nullptr, 0, 0) > 0) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
            inModal = false;
            PostQuitMessage(static_cast<int>(m.wParam)); // the outer loop must end too
            return 0;
        }
        case WM_APP + 1:
            postInModal = inModal;
            finishIfAllSeen();
            return 0;
        case WM_APP + 2:
            sendInModal = inModal;
            finishIfAllSeen();
            return 5;
        case WM_TIMER:
            if (wParam == 40002) {
                KillTimer(hwnd, 40002);
                timerInModal = inModal;
                finishIfAllSeen();
            }
            return 0;
        default:
            return std::nullopt;
        }
    });
    PostMessageW(w, WM_APP, 0, 0);
    std::atomic<LRESULT> sendResult{0};
    std::thread device([&] {
        Sleep(30);
        PostMessageW(w, WM_APP + 1, 0, 0);
        sendResult = SendMessageW(w, WM_APP + 2, 0, 0);
    });
    MSG msg;
    int outerDispatches = 0;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        DispatchMessageW(&msg);
        ++outerDispatches;
    }
    device.join();
    EXPECT_EQ(outerDispatches, 1); // only the message that opened the modal loop
    EXPECT_EQ(msg.wParam, 9u);
    EXPECT_TRUE(postInModal);
    EXPECT_TRUE(sendInModal);
    EXPECT_TRUE(timerInModal);
    EXPECT_EQ(sendResult.load(), 5);
}

TEST(MsgWaitForMultipleObjectsEx, RunsSendsWhileWaitingForAThreadThatSendsToTheWaiter) {
    bool handled = false;
    Window w([&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg != kAsk) return std::nullopt;
        handled = true;
        return 0;
    });
    struct Args {
        HWND target;
    } args{w};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            SendMessageW(static_cast<Args*>(p)->target, kAsk, 0, 0); // waits for the waiting thread
            return 0;
        },
        &args, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    DWORD r;
    do {
        r = MsgWaitForMultipleObjectsEx(1, &thread, 5000, QS_SENDMESSAGE, 0);
    } while (r == WAIT_OBJECT_0 + 1);
    EXPECT_EQ(r, WAIT_OBJECT_0);
    EXPECT_TRUE(handled);
    CloseHandle(thread);
}

TEST(MsgWaitForMultipleObjectsEx, InputAvailableSeesOldPostsOtherwiseOnlyNewOnes) {
    Window w;
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    PostMessageW(w, WM_APP, 0, 0);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE)); // a look at the queue
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &never, 0, QS_POSTMESSAGE, 0), WAIT_TIMEOUT);
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &never, 0, QS_POSTMESSAGE, MWMO_INPUTAVAILABLE),
              WAIT_OBJECT_0 + 1);
    std::thread([&] { PostMessageW(w, WM_APP + 1, 0, 0); }).join();
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &never, 1000, QS_POSTMESSAGE, 0), WAIT_OBJECT_0 + 1);
    SetEvent(never);
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &never, 0, QS_ALLINPUT, 0), WAIT_OBJECT_0); // objects come first
    testwin::Drain();
    CloseHandle(never);
    HANDLE bogus = reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x7FFFFFF0));
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &bogus, 0, QS_ALLINPUT, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(SendMessageTimeout, GivesUpOnAnOwnerThatDoesNotPumpAndWithdrawsTheMessage) {
    std::promise<HWND> target;
    std::atomic<bool> release{false};
    std::atomic<int> handled{0};
    std::thread owner([&] {
        Window w([&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (msg == kAsk) ++handled;
            return std::nullopt;
        });
        target.set_value(w);
        while (!release)
            Sleep(5);
        testwin::Drain();
    });
    HWND hwnd = target.get_future().get();
    DWORD_PTR result = 99;
    EXPECT_EQ(SendMessageTimeoutW(hwnd, kAsk, 0, 0, SMTO_NORMAL, 50, &result), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    EXPECT_EQ(result, 99u);
    release = true;
    owner.join();
    EXPECT_EQ(handled.load(), 0);
}

} // namespace
