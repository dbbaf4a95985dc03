// A kit window on a real display through the SDL host: the desktop's click (xdotool on a private X
// server) reaches the button as a "click", and the repaint it causes shows on the screen.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "TempDir.h"
#include "kit_window.h"
#include "win32/heap.h"
#include "win32/misc.h"
#include "x_server.h"

using namespace DuiLib;

namespace {

const wchar_t kLayout[] = LR"(
<Window size="200,120" caption="0,0,0,20">
  <VerticalLayout name="root" bkcolor="#FF202020">
    <Button name="go" height="40" bkcolor="#FF2040C0"/>
    <Control name="panel" bkcolor="#FFC02020"/>
  </VerticalLayout>
</Window>)";

constexpr int kLeft = 40;
constexpr int kTop = 30;

// Runs the thread's messages until `done` holds; false when that takes longer than the bound.
bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    MSG msg;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (CPaintManagerUI::TranslateMessage(&msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, 0);
    }
    return true;
}

// A private X server and the SDL host on it.
class SdlHost : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(640, 480, &error)) << error;
        host = CSdlHost::Create(&error);
        ASSERT_NE(host, nullptr) << error;
    }

    skintest::PrivateXServer server;
    std::unique_ptr<CSdlHost> host;
};

TEST_F(SdlHost, TheDesktopsClickReachesTheButtonAndItsRepaintShowsOnTheScreen) {

    skintest::Log log = skintest::NewLog();
    skintest::TestWindow window{kLayout, log};
    bool clicked = false;
    window.onClick = [&](TNotifyUI& msg) {
        if (msg.pSender->GetName() != L"go") return;
        clicked = true;
        window.Find(L"panel")->SetBkColor(0xFF20C020);
    };
    const HWND hwnd = window.Make(nullptr, WS_POPUP | WS_VISIBLE, kLeft, kTop);
    ASSERT_NE(hwnd, nullptr);

    // Shown and painted: the button's blue is on the screen at the window's place.
    ASSERT_TRUE(PumpUntil([&] { return server.ScreenPixel(kLeft + 2, kTop + 2) == 0x2040C0; }))
        << std::hex << server.ScreenPixel(kLeft + 2, kTop + 2);
    const RECT panel = window.PosOf(L"panel");
    const POINT go = window.CentreOf(L"go");
    const POINT probe{kLeft + panel.left + 10, kTop + panel.top + 10};
    EXPECT_EQ(server.ScreenPixel(probe.x, probe.y), 0xC02020u);

    const pid_t xdotool = skintest::Spawn({"xdotool", "mousemove", std::to_string(kLeft + go.x),
                                           std::to_string(kTop + go.y), "click", "1"});
    ASSERT_GT(xdotool, 0);
    int status = 0;
    EXPECT_TRUE(PumpUntil([&] { return skintest::Reaped(xdotool, &status) && clicked; }));
    EXPECT_EQ(status, 0);
    EXPECT_NE(std::find(log->begin(), log->end(), L"click:go"), log->end());
    EXPECT_TRUE(PumpUntil([&] { return server.ScreenPixel(probe.x, probe.y) == 0x20C020; }))
        << std::hex << server.ScreenPixel(probe.x, probe.y);
    RECT placed{};
    GetWindowRect(hwnd, &placed);
    EXPECT_EQ(placed.left, kLeft);
    EXPECT_EQ(placed.top, kTop);

    // Another thread's send wakes the thread out of SDL's wait (which has no time-out here) and is
    // answered there.
    bool answered = false;
    window.onCustom = [&answered](UINT msg, WPARAM, LPARAM, BOOL& bHandled) -> LRESULT {
        bHandled = msg == WM_USER + 1;
        if (bHandled) answered = true;
        return bHandled ? 42 : 0;
    };
    LRESULT answer = 0;
    std::thread sender([hwnd, &answer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // most likely while the pump waits
        answer = SendMessageW(hwnd, WM_USER + 1, 0, 0);
    });
    while (!answered) MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_SENDMESSAGE, 0);
    sender.join();
    EXPECT_EQ(answer, 42);
}

// The clipboard is the desktop's: a text the program copies is pasted by another X client, and a text
// another client copies is what the program pastes.
TEST_F(SdlHost, TheClipboardIsSharedWithOtherProgramsOfTheDesktop) {
    skintest::Log log = skintest::NewLog();
    skintest::TestWindow window{kLayout, log};
    const HWND hwnd = window.Make(nullptr, WS_POPUP | WS_VISIBLE, kLeft, kTop);
    ASSERT_NE(hwnd, nullptr);

    const std::wstring copied = L"K\u00f3d-7\u00dc \u5171\u4eab";
    ASSERT_TRUE(OpenClipboard(hwnd));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (copied.size() + 1) * sizeof(wchar_t));
    wcscpy(static_cast<wchar_t*>(GlobalLock(block)), copied.c_str());
    GlobalUnlock(block);
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
    ASSERT_TRUE(CloseClipboard());

    testing_support::TempDir dir;
    const std::string pasted = (dir.path() / "pasted.txt").string();
    const pid_t reader = skintest::Spawn({"sh", "-c", "xclip -o -selection clipboard > '" + pasted + "'"});
    ASSERT_GT(reader, 0);
    int status = -1;
    // The program answers the reader's request from its own loop.
    ASSERT_TRUE(PumpUntil([&] { return skintest::Reaped(reader, &status); }));
    EXPECT_EQ(status, 0);
    std::ifstream in(pasted, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), platform::win32::WideToUtf8(copied));

    // xclip keeps the selection from the background once the shell has ended.
    const pid_t writer = skintest::Spawn({"sh", "-c", "printf %s 'from another program' | xclip -i -selection clipboard"});
    ASSERT_GT(writer, 0);
    ASSERT_TRUE(PumpUntil([&] { return skintest::Reaped(writer, &status); }));
    EXPECT_EQ(status, 0);
    std::wstring read;
    EXPECT_TRUE(PumpUntil([&] {
        if (!OpenClipboard(hwnd)) return false;
        HANDLE data = GetClipboardData(CF_UNICODETEXT);
        const auto* text = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
        read = text ? text : L"";
        if (data) GlobalUnlock(data);
        CloseClipboard();
        return read == L"from another program";
    })) << platform::win32::WideToUtf8(read);
}

// Runs xdotool with those arguments to its end, handling the thread's messages meanwhile.
bool XdotoolRan(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const pid_t xdotool = skintest::Spawn(command);
    int status = -1;
    return xdotool > 0 && PumpUntil([&] { return skintest::Reaped(xdotool, &status); }) && status == 0;
}

// A desktop without a window manager returns the keyboard to no one when a window goes; the owner of
// a modal window that closes takes it back itself, so typing goes on where it was.
TEST_F(SdlHost, TheKeyboardReturnsToTheOwnerWhenItsModalWindowCloses) {
    skintest::Log log = skintest::NewLog();
    skintest::TestWindow owner{kLayout, log};
    std::vector<WPARAM> ownerKeys;
    owner.onDefaultKey = [&](WPARAM key) {
        ownerKeys.push_back(key);
        return true;
    };
    const HWND ownerHwnd = owner.Make(nullptr, WS_POPUP | WS_VISIBLE, kLeft, kTop);
    ASSERT_NE(ownerHwnd, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return server.ScreenPixel(kLeft + 2, kTop + 2) == 0x2040C0; }));
    // The pointer away from both windows: the keyboard must not merely follow it.
    ASSERT_TRUE(XdotoolRan({"mousemove", "600", "460"}));

    skintest::TestWindow dialog{kLayout, log, L"SkinTestDialog"};
    bool dialogShown = false;
    host->SetModalLoopHook([&](HWND hwnd) {
        dialogShown = PumpUntil([&] { return server.ScreenPixel(kLeft + 302, kTop + 2) == 0x2040C0; });
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    const HWND dialogHwnd = dialog.Make(ownerHwnd, WS_POPUP, kLeft + 300, kTop);
    ASSERT_NE(dialogHwnd, nullptr);
    dialog.ShowModal();
    host->SetModalLoopHook(nullptr);
    ASSERT_TRUE(dialogShown);

    ASSERT_TRUE(XdotoolRan({"key", "Escape"}));
    EXPECT_TRUE(PumpUntil([&] { return !ownerKeys.empty(); })) << "the owner never heard the key";
    EXPECT_EQ(ownerKeys, std::vector<WPARAM>{VK_ESCAPE});
}

// Wake-ups from another thread never go through a window: windows come and go under a stream of
// them without an X error, and a wake ends a wait that has no time-out, with or without a window.
TEST_F(SdlHost, WakeUpsFromAnotherThreadReachNoWindowWhileWindowsComeAndGo) {

    // No window yet: the wait has no display socket to watch.
    std::thread early([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        host->Wake();
    });
    host->Pump(INFINITE);
    early.join();

    std::atomic<bool> stop{false};
    std::atomic<int> wakes{0};
    std::thread waker([&] {
        while (!stop) {
            host->Wake();
            ++wakes;
            std::this_thread::yield();
        }
    });
    skintest::Log log = skintest::NewLog();
    for (int round = 0; round < 40; ++round) {
        auto window = std::make_unique<skintest::TestWindow>(kLayout, log);
        const HWND hwnd = window->Make(nullptr, WS_POPUP | WS_VISIBLE, kLeft + round, kTop);
        ASSERT_NE(hwnd, nullptr);
        host->Pump(5);
        DestroyWindow(hwnd);
        host->Pump(0);
    }
    stop = true;
    waker.join();
    EXPECT_GT(wakes.load(), 40);
    EXPECT_FALSE(CSdlHost::DisplayLost()) << "an X error on a window of ours";

    // A window is up: the wait watches the display's socket, and a wake still ends it.
    skintest::TestWindow window{kLayout, log};
    ASSERT_NE(window.Make(nullptr, WS_POPUP | WS_VISIBLE, kLeft, kTop), nullptr);
    host->Pump(50);
    std::thread late([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        host->Wake();
    });
    host->Pump(INFINITE);
    late.join();
}

} // namespace
