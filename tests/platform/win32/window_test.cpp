// Window classes, creation and destruction, the default procedure, window data and the host seam.
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "TempDir.h"
#include "test_window.h"

namespace {

using testwin::Window;

struct Seen {
    HWND hwnd;
    UINT msg;
    bool operator==(const Seen&) const = default;
};

// A handler that records every message of interest.
testwin::Handler Recorder(std::vector<Seen>& log, std::set<UINT> kinds) {
    return [&log, kinds](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (kinds.count(msg)) log.push_back({hwnd, msg});
        return std::nullopt;
    };
}

TEST(RegisterClass, ANameIsRegisteredOnceWhateverItsCase) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"DEVICE_DETECTOR_WND";
    ATOM atom = RegisterClassW(&wc);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(RegisterClassW(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    wc.lpszClassName = L"device_detector_wnd";
    EXPECT_EQ(RegisterClassW(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    wc.lpszClassName = nullptr;
    EXPECT_EQ(RegisterClassW(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The atom names the class as well as its name does.
    HWND hwnd = CreateWindowExW(0, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(atom)), L"", WS_POPUP, 0,
                                0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    wchar_t name[256];
    EXPECT_EQ(GetClassNameW(hwnd, name, 256), 19);
    EXPECT_STREQ(name, L"DEVICE_DETECTOR_WND");
    EXPECT_EQ(GetClassNameW(hwnd, name, 7), 6);
    EXPECT_STREQ(name, L"DEVICE");
    DestroyWindow(hwnd);
}

TEST(CreateWindow, SendsNcCreateThenCreateWithTheCreationRecordBeforeReturning) {
    std::vector<UINT> order;
    std::vector<CREATESTRUCTW> records;
    testwin::Handler h = [&](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg == WM_NCCREATE || msg == WM_CREATE) {
            order.push_back(msg);
            records.push_back(*reinterpret_cast<CREATESTRUCTW*>(lParam));
        }
        return std::nullopt;
    };
    // The creation parameter is the handler here; its address is what the procedure must see.
    HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, testwin::ClassName(), L"DEVICE_CHANGE_DETECTOR_FORM",
                                WS_OVERLAPPED, 10, 10, 10, 10, nullptr, nullptr, nullptr, &h);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(order, (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
    for (const auto& cs : records) {
        EXPECT_EQ(cs.lpCreateParams, &h);
        EXPECT_EQ(cs.x, 10);
        EXPECT_EQ(cs.cy, 10);
        EXPECT_EQ(cs.dwExStyle, static_cast<DWORD>(WS_EX_TOOLWINDOW));
        EXPECT_STREQ(cs.lpszName, L"DEVICE_CHANGE_DETECTOR_FORM");
    }
    EXPECT_FALSE(IsWindowVisible(hwnd)); // hidden without WS_VISIBLE
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 20);
    DestroyWindow(hwnd);

    HWND defaulted = CreateWindowExW(0, testwin::ClassName(), L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                                     CW_USEDEFAULT, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(defaulted, nullptr);
    GetClientRect(defaulted, &r);
    EXPECT_GT(r.right, 0);
    EXPECT_GT(r.bottom, 0);
    DestroyWindow(defaulted);
}

TEST(CreateWindow, FailsWhenTheProcedureRefusesOrTheArgumentsAreBad) {
    struct Case {
        const char* name;
        UINT refuse;    // the message answered with refusal
        LRESULT answer; // FALSE for WM_NCCREATE, -1 for WM_CREATE
        std::vector<UINT> finalMessages;
    };
    const Case cases[] = {
        {"WM_NCCREATE answers FALSE", WM_NCCREATE, FALSE, {WM_NCDESTROY}},
        {"WM_CREATE answers -1", WM_CREATE, -1, {WM_DESTROY, WM_NCDESTROY}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<UINT> seen;
        HWND self = nullptr;
        testwin::Handler h = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            self = hwnd;
            if (msg == WM_DESTROY || msg == WM_NCDESTROY) seen.push_back(msg);
            if (msg == c.refuse) return c.answer;
            return std::nullopt;
        };
        EXPECT_EQ(CreateWindowExW(0, testwin::ClassName(), L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  nullptr, &h),
                  nullptr);
        EXPECT_EQ(seen, c.finalMessages);
        EXPECT_FALSE(IsWindow(self));
    }
    struct Bad {
        const char* name;
        LPCWSTR cls;
        DWORD style;
        HWND parent;
        DWORD error;
    };
    const Bad bad[] = {
        {"unknown class", L"NoSuchClass", WS_POPUP, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
        {"child without parent", testwin::ClassName(), WS_CHILD, nullptr, ERROR_TLW_WITH_WSCHILD},
        {"parent that is no window", testwin::ClassName(), WS_CHILD, reinterpret_cast<HWND>(0x7FFF0000),
         ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(CreateWindowExW(0, b.cls, L"", b.style, 0, 0, 1, 1, b.parent, nullptr, nullptr, nullptr),
                  nullptr);
        EXPECT_EQ(GetLastError(), b.error);
    }
}

TEST(WindowHandles, AreNeverReusedSoAStaleHandleStaysInvalid) {
    std::set<HWND> seen;
    HWND first = nullptr;
    for (int i = 0; i < 200; ++i) {
        Window w;
        if (!first) first = w;
        EXPECT_TRUE(seen.insert(w).second);
    }
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(PostMessageW(first, WM_APP, 0, 0));
}

TEST(MessageOnlyWindow, IsNeverVisibleIsFoundOnlyAmongMessageWindowsAndTakesMessages) {
    testing_support::TempDir runtime; // where a titled message-only window publishes its name
    const char* previous = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = previous ? previous : "";
    setenv("XDG_RUNTIME_DIR", runtime.str().c_str(), 1);
    int received = 0;
    HWND hwnd;
    {
        testwin::Handler h = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (msg == WM_APP) ++received;
            return std::nullopt;
        };
        hwnd = CreateWindowExW(0, testwin::ClassName(), L"Launcher_Hidden", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0,
                               HWND_MESSAGE, nullptr, nullptr, &h);
        ASSERT_NE(hwnd, nullptr);
        EXPECT_FALSE(IsWindowVisible(hwnd));
        EXPECT_FALSE(ShowWindow(hwnd, SW_SHOWNORMAL));
        EXPECT_FALSE(IsWindowVisible(hwnd));
        EXPECT_NE(GetForegroundWindow(), hwnd);
        EXPECT_EQ(FindWindowW(testwin::ClassName(), L"Launcher_Hidden"), nullptr);
        EXPECT_EQ(FindWindowExW(HWND_MESSAGE, nullptr, testwin::ClassName(), L"Launcher_Hidden"), hwnd);
        EXPECT_EQ(FindWindowExW(HWND_MESSAGE, nullptr, L"layertestwindow", nullptr), hwnd);
        PostMessageW(hwnd, WM_APP, 0, 0);
        SendMessageW(hwnd, WM_APP, 0, 0);
        testwin::Drain();
        EXPECT_EQ(received, 2);
        DestroyWindow(hwnd);
    }
    EXPECT_EQ(FindWindowExW(HWND_MESSAGE, nullptr, testwin::ClassName(), L"Launcher_Hidden"), nullptr);
    if (previous)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

TEST(FindWindow, FindsTopLevelWindowsOfTheProcessByClassAndTitle) {
    Window older(nullptr, nullptr, WS_POPUP, L"menu");
    Window newer(nullptr, nullptr, WS_POPUP, L"menu");
    Window child(nullptr, newer, WS_CHILD, L"inner");
    EXPECT_EQ(FindWindowW(testwin::ClassName(), nullptr), newer.hwnd()); // hidden windows count too
    EXPECT_EQ(FindWindowW(nullptr, L"menu"), newer.hwnd());
    EXPECT_EQ(FindWindowExW(nullptr, newer, testwin::ClassName(), L"menu"), older.hwnd());
    EXPECT_EQ(FindWindowW(nullptr, L"inner"), nullptr);
    EXPECT_EQ(FindWindowExW(newer, nullptr, nullptr, L"inner"), child.hwnd());
    EXPECT_EQ(FindWindowW(L"DuiMenuWnd", nullptr), nullptr);
}

TEST(DestroyWindow, OwnedWindowsGoFirstThenDestroyThenChildrenThenTheFinalMessage) {
    std::vector<Seen> log;
    auto rec = Recorder(log, {WM_DESTROY, WM_NCDESTROY});
    auto main = std::make_unique<Window>(rec);
    Window owned(rec, *main, WS_POPUP);
    Window child(rec, *main, WS_CHILD);
    Window grandchild(rec, child, WS_CHILD);
    HWND m = *main;
    EXPECT_EQ(GetParent(owned), m);
    EXPECT_EQ(GetParent(child), m);
    EXPECT_EQ(GetParent(grandchild), child.hwnd());
    EXPECT_EQ(GetParent(m), nullptr);

    std::thread([m] {
        EXPECT_FALSE(DestroyWindow(m)); // only its own thread may
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }).join();
    EXPECT_TRUE(IsWindow(m));

    SetTimer(m, 1, 10, nullptr);
    PostMessageW(m, WM_APP, 0, 0);
    main.reset();
    std::vector<Seen> expected = {{owned, WM_DESTROY},   {owned, WM_NCDESTROY},    {m, WM_DESTROY},
                                  {child, WM_DESTROY},   {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY},
                                  {child, WM_NCDESTROY}, {m, WM_NCDESTROY}};
    EXPECT_EQ(log, expected);
    for (HWND h : {m, owned.hwnd(), child.hwnd(), grandchild.hwnd()})
        EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(KillTimer(m, 1));
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(DefWindowProc, GivesTheDefaultsTheProgramRelyOn) {
    struct Case {
        const char* name;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        bool destroyed;
        bool iconic;
        bool zoomed;
        std::vector<UINT> seenAfter; // messages the window received because of it
    };
    const Case cases[] = {
        {"close destroys", WM_CLOSE, 0, 0, true, false, false, {WM_DESTROY}},
        {"system close sends WM_CLOSE",
         WM_SYSCOMMAND,
         SC_CLOSE,
         0,
         true,
         false,
         false,
         {WM_CLOSE, WM_DESTROY}},
        {"system minimise", WM_SYSCOMMAND, SC_MINIMIZE, 0, false, true, false, {}},
        {"system maximise", WM_SYSCOMMAND, SC_MAXIMIZE, 0, false, false, true, {}},
        {"Alt+F4 asks to close",
         WM_SYSKEYDOWN,
         VK_F4,
         1 << 29,
         true,
         false,
         false,
         {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}},
        {"F4 without Alt does nothing", WM_SYSKEYDOWN, VK_F4, 0, false, false, false, {}},
        {"caption double click maximises",
         WM_NCLBUTTONDBLCLK,
         HTCAPTION,
         0,
         false,
         false,
         true,
         {WM_SYSCOMMAND}},
        {"client double click does nothing", WM_NCLBUTTONDBLCLK, HTCLIENT, 0, false, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<UINT> seen;
        bool recording = false;
        Window w(
            [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                if (recording && (msg == WM_CLOSE || msg == WM_DESTROY || msg == WM_SYSCOMMAND))
                    seen.push_back(msg);
                return std::nullopt;
            },
            nullptr, WS_POPUP | WS_VISIBLE);
        recording = true;
        DefWindowProcW(w, c.msg, c.wParam, c.lParam);
        recording = false;
        EXPECT_EQ(!IsWindow(w), c.destroyed);
        if (!c.destroyed) {
            EXPECT_EQ(IsIconic(w) != FALSE, c.iconic);
            EXPECT_EQ(IsZoomed(w) != FALSE, c.zoomed);
        }
        EXPECT_EQ(seen, c.seenAfter);
    }
    Window w;
    EXPECT_EQ(DefWindowProcW(w, WM_NCHITTEST, 0, 0), HTCLIENT);
    EXPECT_EQ(DefWindowProcW(w, WM_APP, 1, 2), 0);
    EXPECT_TRUE(DefWindowProcW(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Veltrano")));
    wchar_t title[32];
    EXPECT_EQ(GetWindowTextW(w, title, 32), 8);
    EXPECT_STREQ(title, L"Veltrano");
}

TEST(DefWindowProc, ASwallowedCloseCommandLeavesTheWindow) {
    Window w([](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_SYSCOMMAND && wParam == SC_CLOSE) return 0; // as the main windows do
        return std::nullopt;
    });
    DefWindowProcW(w, WM_SYSKEYDOWN, VK_F4, 1 << 29);
    EXPECT_TRUE(IsWindow(w));
}

TEST(WindowLong, ValuesReadBackAsWrittenAndTheProcedureCanBeReplaced) {
    Window w(nullptr, nullptr, WS_POPUP | WS_CLIPCHILDREN);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE)),
              static_cast<DWORD>(WS_POPUP | WS_CLIPCHILDREN));
    LONG ex = GetWindowLongW(w, GWL_EXSTYLE);
    EXPECT_EQ(SetWindowLongW(w, GWL_EXSTYLE, ex | WS_EX_TOOLWINDOW), ex);
    EXPECT_EQ(GetWindowLongW(w, GWL_EXSTYLE), ex | WS_EX_TOOLWINDOW);
    SetWindowLongW(w, GWL_EXSTYLE, ex);
    EXPECT_EQ(GetWindowLongW(w, GWL_EXSTYLE), ex);

    static LONG_PTR s_previous;
    static int s_replaced;
    s_replaced = 0;
    WNDPROC replacement = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (msg == WM_APP) ++s_replaced;
        return CallWindowProcW(reinterpret_cast<WNDPROC>(s_previous), hwnd, msg, wParam, lParam);
    };
    s_previous = SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(replacement));
    EXPECT_EQ(s_previous, reinterpret_cast<LONG_PTR>(&testwin::HandlerProc));
    SendMessageW(w, WM_APP, 0, 0);
    PostMessageW(w, WM_APP, 0, 0);
    testwin::Drain();
    EXPECT_EQ(s_replaced, 2);
    // The user data the test class keeps its handler in survives the replacement.
    EXPECT_NE(GetWindowLongPtrW(w, GWLP_USERDATA), 0);

    EXPECT_EQ(GetWindowLongPtrW(w, 1234), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    EXPECT_EQ(GetWindowLongPtrW(reinterpret_cast<HWND>(0x7FFF0000), GWLP_USERDATA), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(ShowWindow, ReturnsThePreviousVisibilityAndMovesTheForeground) {
    Window w;
    struct Step {
        int command;
        BOOL returned;
        bool visible, iconic, zoomed, foreground;
    };
    const Step steps[] = {
        {SW_HIDE, FALSE, false, false, false, false},
        {SW_SHOWNORMAL, FALSE, true, false, false, true}, // the first show brings it to the front
        {SW_MINIMIZE, TRUE, true, true, false, false},    // minimising gives the foreground up
        {SW_SHOWNORMAL, TRUE, true, false, false, true},
        {SW_MAXIMIZE, TRUE, true, false, true, true},
        {SW_RESTORE, TRUE, true, false, false, true},
        {SW_HIDE, TRUE, false, false, false, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(ShowWindow(w, s.command), s.returned);
        EXPECT_EQ(IsWindowVisible(w) != FALSE, s.visible);
        EXPECT_EQ(IsIconic(w) != FALSE, s.iconic);
        EXPECT_EQ(IsZoomed(w) != FALSE, s.zoomed);
        EXPECT_EQ(GetForegroundWindow() == w.hwnd(), s.foreground);
    }
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 10); // restored to where it was before maximising
    EXPECT_EQ(r.right, 310);
}

TEST(Foreground, ActivationNotifiesBothWindowsAndAClosedDialogHandsBackToItsOwner) {
    std::vector<std::pair<HWND, WPARAM>> activations;
    testwin::Handler h = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_ACTIVATE) activations.emplace_back(hwnd, LOWORD(wParam));
        return std::nullopt;
    };
    Window main(h, nullptr, WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(GetForegroundWindow(), main.hwnd());
    EXPECT_EQ(GetFocus(), main.hwnd()); // the default procedure gives an activated window the focus
    activations.clear();
    auto dialog = std::make_unique<Window>(h, main, WS_POPUP | WS_VISIBLE);
    HWND d = *dialog;
    EXPECT_EQ(GetForegroundWindow(), d);
    EXPECT_EQ(activations, (std::vector<std::pair<HWND, WPARAM>>{{main, WA_INACTIVE}, {d, WA_ACTIVE}}));
    dialog.reset();
    EXPECT_EQ(GetForegroundWindow(), main.hwnd());
    EXPECT_TRUE(SetForegroundWindow(main));
    platform::win32::SetNativeForeground(nullptr); // another program took the focus
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_TRUE(SetForegroundWindow(main));
    EXPECT_EQ(GetForegroundWindow(), main.hwnd());
    EXPECT_FALSE(SetForegroundWindow(reinterpret_cast<HWND>(0x7FFF0000)));
}

TEST(Focus, MovesWithKillFocusToTheOldWindowThenSetFocusToTheNew) {
    std::vector<Seen> log;
    auto rec = Recorder(log, {WM_SETFOCUS, WM_KILLFOCUS});
    Window a(rec), b(rec);
    SetFocus(a);
    log.clear();
    EXPECT_EQ(SetFocus(b), a.hwnd());
    EXPECT_EQ(GetFocus(), b.hwnd());
    EXPECT_EQ(log, (std::vector<Seen>{{a, WM_KILLFOCUS}, {b, WM_SETFOCUS}}));
    std::thread([&] {
        EXPECT_EQ(GetFocus(), nullptr); // focus is per thread
        EXPECT_EQ(SetFocus(a), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINDOW_OF_OTHER_THREAD));
    }).join();
    EnableWindow(a, FALSE);
    EXPECT_EQ(SetFocus(a), nullptr); // a disabled window cannot take it
    EXPECT_EQ(GetFocus(), b.hwnd());
}

TEST(EnableWindow, ReportsThePreviousStateAndDisabledWindowsStillGetMessages) {
    int received = 0;
    Window w([&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_APP) ++received;
        return std::nullopt;
    });
    EXPECT_FALSE(EnableWindow(w, FALSE));
    EXPECT_FALSE(IsWindowEnabled(w));
    EXPECT_TRUE(EnableWindow(w, FALSE));
    PostMessageW(w, WM_APP, 0, 0);
    SendMessageW(w, WM_APP, 0, 0);
    testwin::Drain();
    EXPECT_EQ(received, 2);
    EXPECT_TRUE(EnableWindow(w, TRUE));
    EXPECT_TRUE(IsWindowEnabled(w));
}

TEST(EnumChildWindows, VisitsDescendantsDepthFirstAndStopsWhenAsked) {
    Window top;
    Window a(nullptr, top, WS_CHILD), a1(nullptr, a, WS_CHILD), b(nullptr, top, WS_CHILD);
    Window owned(nullptr, top, WS_POPUP); // owned, not a child
    std::vector<HWND> visited;
    auto collect = [](HWND hwnd, LPARAM p) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(hwnd);
        return TRUE;
    };
    EXPECT_TRUE(EnumChildWindows(top, collect, reinterpret_cast<LPARAM>(&visited)));
    EXPECT_EQ(visited, (std::vector<HWND>{a, a1, b}));
    visited.clear();
    EnumChildWindows(
        top,
        [](HWND hwnd, LPARAM p) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(hwnd);
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&visited));
    EXPECT_EQ(visited.size(), 1u);
    visited.clear();
    EnumChildWindows(owned, collect, reinterpret_cast<LPARAM>(&visited));
    EXPECT_TRUE(visited.empty());
}

TEST(Paint, AnInvalidVisibleWindowIsPaintedAfterPostsAndOnlyOnce) {
    int paints = 0;
    Window w([&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_PAINT) ++paints;
        return std::nullopt; // the default procedure validates
    });
    InvalidateRect(w, nullptr, TRUE);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, w, 0, 0, PM_REMOVE)); // hidden: nothing to paint
    ShowWindow(w, SW_SHOWNA);
    PostMessageW(w, WM_APP, 0, 0);
    ASSERT_TRUE(PeekMessageW(&msg, w, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP));
    ASSERT_TRUE(PeekMessageW(&msg, w, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    DispatchMessageW(&msg);
    EXPECT_FALSE(PeekMessageW(&msg, w, 0, 0, PM_REMOVE));
    EXPECT_EQ(paints, 1);

    RECT part{5, 5, 20, 20}, update;
    InvalidateRect(w, &part, TRUE);
    ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.left, 5);
    EXPECT_EQ(update.right, 20);
    EXPECT_TRUE(UpdateWindow(w)); // paints at once
    EXPECT_EQ(paints, 2);
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
    UpdateWindow(w); // nothing invalid: no paint
    EXPECT_EQ(paints, 2);
}

TEST(WindowText, SetAndGetTheTitleWithTruncation) {
    Window w;
    EXPECT_TRUE(SetWindowTextW(w, L"Veltrano_Skin0"));
    wchar_t buf[8];
    EXPECT_EQ(GetWindowTextW(w, buf, 8), 7);
    EXPECT_STREQ(buf, L"Veltran");
    EXPECT_EQ(GetWindowTextLengthW(w), 14);
    EXPECT_FALSE(SetWindowTextW(reinterpret_cast<HWND>(0x7FFF0000), L"x"));
}

TEST(ThreadEnd, DestroysTheThreadsWindowsWithTheirMessages) {
    std::vector<UINT> seen;
    HWND hwnd = nullptr;
    static testwin::Handler handler; // outlives the thread, whose windows go at its end
    handler = [&seen](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_DESTROY || msg == WM_NCDESTROY) seen.push_back(msg);
        return std::nullopt;
    };
    std::thread([&] {
        hwnd = CreateWindowExW(0, testwin::ClassName(), L"worker", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               nullptr, &handler);
    }).join();
    EXPECT_EQ(seen, (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(PostMessageW(hwnd, WM_APP, 0, 0));
    handler = nullptr;
}

TEST(MessageBox, GoesToThePresenterOrElseToStandardErrorAndTheDebugger) {
    std::wstring text, caption;
    UINT type = 0;
    platform::win32::SetMessageBoxPresenter([&](HWND, const std::wstring& t, const std::wstring& c, UINT ty) {
        text = t;
        caption = c;
        type = ty;
        return IDOK;
    });
    EXPECT_EQ(MessageBoxW(nullptr, L"文件损坏,或程序不完整。请重新安装!", L"Veltrano", MB_OK | MB_ICONERROR),
              IDOK);
    EXPECT_EQ(text, L"文件损坏,或程序不完整。请重新安装!");
    EXPECT_EQ(caption, L"Veltrano");
    EXPECT_EQ(type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    platform::win32::SetMessageBoxPresenter(nullptr);

    std::string debugged;
    platform::test::SetDebugOutputCapture([&](const std::string& s) { debugged += s; });
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxW(nullptr, L"disk full", L"Korvane", MB_OK), IDOK);
    EXPECT_EQ(MessageBoxW(nullptr, L"retry?", L"Korvane", MB_YESNO | MB_DEFBUTTON2), IDNO);
    std::string err = testing::internal::GetCapturedStderr();
    platform::test::SetDebugOutputCapture(nullptr);
    EXPECT_NE(err.find("Korvane: disk full"), std::string::npos);
    EXPECT_NE(debugged.find("Korvane: disk full"), std::string::npos);
}

TEST(ProcessSetUp, DpiAwarenessOnceAndCoInitializeCountsPerThread) {
    EXPECT_EQ(SetProcessDpiAwareness(PROCESS_SYSTEM_DPI_AWARE), S_OK);
    EXPECT_EQ(SetProcessDpiAwareness(PROCESS_SYSTEM_DPI_AWARE), E_ACCESSDENIED);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    std::thread([] { EXPECT_EQ(CoInitialize(nullptr), S_OK); }).join();
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}

// A display host as the skin kit will plug one in: it learns of shows, titles and destruction on its
// own thread, and the thread's waits run through its pump, which a post from elsewhere wakes.
class RecordingHost : public platform::win32::WindowHost {
public:
    void WindowFirstShown(HWND) override {
        events.push_back(L"shown");
        threads.insert(GetCurrentThreadId());
    }
    void WindowTitleChanged(HWND, const std::wstring& title) override {
        events.push_back(L"title " + title);
        threads.insert(GetCurrentThreadId());
    }
    void WindowRaised(HWND) override { events.push_back(L"raised"); }
    void CaptionDragRequested(HWND) override { events.push_back(L"drag"); }
    void WindowDestroyed(HWND) override {
        events.push_back(L"destroyed");
        threads.insert(GetCurrentThreadId());
    }
    void Pump(DWORD ms) override {
        ++pumps;
        std::unique_lock lock(mutex);
        if (ms)
            woken.wait_for(lock, std::chrono::milliseconds(ms == INFINITE ? 5000 : ms), [&] { return wake; });
        wake = false;
    }
    void Wake() override {
        std::lock_guard g(mutex);
        wake = true;
        woken.notify_all();
    }
    std::vector<std::wstring> events;
    std::set<DWORD> threads;
    std::atomic<int> pumps{0};
    std::mutex mutex;
    std::condition_variable woken;
    bool wake = false;
};

TEST(WindowHost, LearnsOfShowTitleDragAndDestroyAndDrivesTheWaits) {
    RecordingHost host;
    platform::win32::SetThreadWindowHost(&host);
    auto w = std::make_unique<Window>([](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_NCLBUTTONDOWN && wParam == HTCLIENT) return 0;
        return std::nullopt;
    });
    HWND hwnd = *w;
    std::thread([hwnd] { ShowWindow(hwnd, SW_SHOW); }).join(); // shown from another thread
    testwin::PumpUntil([&] { return !host.events.empty(); });
    SetWindowTextW(hwnd, L"Prompt");
    ShowWindow(hwnd, SW_HIDE);
    ShowWindow(hwnd, SW_SHOW); // not the first show any more
    SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    w.reset();
    const std::vector<std::wstring> expected = {L"shown",  L"raised", L"title Prompt",
                                                L"raised", L"drag",   L"destroyed"};
    EXPECT_EQ(host.events, expected);
    EXPECT_EQ(host.threads, std::set<DWORD>{GetCurrentThreadId()});

    // A post from another thread ends a wait in the host's pump.
    Window target;
    std::thread poster([&] {
        Sleep(50);
        PostMessageW(target, WM_APP, 0, 0);
    });
    MSG msg;
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP));
    EXPECT_GT(host.pumps.load(), 0);
    poster.join();
    platform::win32::SetThreadWindowHost(nullptr);
}

} // namespace
