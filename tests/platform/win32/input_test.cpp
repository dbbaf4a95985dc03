// Key events: hooks, hot keys, keybd_event, key messages, translation, key state and MapVirtualKeyW.
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "test_window.h"

namespace {

using testwin::Window;

constexpr BYTE kSentinel = VK_F24;

bool IsKeyOrChar(UINT msg) {
    switch (msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_HOTKEY:
        return true;
    default:
        return false;
    }
}

struct Event {
    bool up;
    BYTE vk;
    BYTE scan = 0;
    DWORD flags = 0;
};
Event Down(BYTE vk, DWORD flags = 0, BYTE scan = 0) {
    return {false, vk, scan, flags};
}
Event Up(BYTE vk, DWORD flags = 0, BYTE scan = 0) {
    return {true, vk, scan, flags};
}

// A shown main window (the foreground window, with the focus) that records what reaches it.
class Keys : public ::testing::Test {
protected:
    void SetUp() override {
        main = std::make_unique<Window>(Recorder(), nullptr, WS_POPUP | WS_VISIBLE);
        ASSERT_EQ(GetForegroundWindow(), main->hwnd());
        ASSERT_EQ(GetFocus(), main->hwnd());
    }
    void TearDown() override { main.reset(); }

    testwin::Handler Recorder() {
        return [this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (!IsKeyOrChar(msg)) return std::nullopt;
            if (wParam == kSentinel && msg != WM_HOTKEY) {
                sentinelSeen = true;
                return 0;
            }
            received.push_back(MSG{hwnd, msg, wParam, lParam, 0, {}});
            return std::nullopt;
        };
    }

    // Synthesises the events, then a sentinel key, and pumps until the sentinel has arrived.
    void Type(const std::vector<Event>& events) {
        for (const Event& e : events)
            keybd_event(e.vk, e.scan, e.flags | (e.up ? KEYEVENTF_KEYUP : 0), 0);
        Settle();
    }
    void Settle() {
        sentinelSeen = false;
        keybd_event(kSentinel, 0, KEYEVENTF_KEYUP, 0);
        ASSERT_TRUE(testwin::PumpUntil([&] { return sentinelSeen; }));
        testwin::Drain(); // characters posted by the translation of the last keys
    }

    int Count(UINT msg, WPARAM wParam) const {
        int n = 0;
        for (const MSG& m : received)
            n += m.message == msg && m.wParam == wParam;
        return n;
    }
    std::wstring Chars(UINT kind = WM_CHAR) const {
        std::wstring text;
        for (const MSG& m : received)
            if (m.message == kind) text.push_back(static_cast<wchar_t>(m.wParam));
        return text;
    }
    static void WaitAsync(int vk, bool down) {
        for (int i = 0; i < 5000 && ((GetAsyncKeyState(vk) & 0x8000) != 0) != down; ++i)
            Sleep(1);
        ASSERT_EQ((GetAsyncKeyState(vk) & 0x8000) != 0, down);
    }

    std::unique_ptr<Window> main;
    std::vector<MSG> received;
    bool sentinelSeen = false;
};

// ---- hooks

struct HookCall {
    DWORD vk;
    WPARAM msg;
    DWORD flags;
    DWORD thread;
    size_t keysAlreadyAtWindow;
};
std::vector<HookCall> g_hookCalls;
std::mutex g_hookLock;
HHOOK g_hook = nullptr;
const std::vector<MSG>* g_windowKeys = nullptr;

LRESULT CALLBACK RecordingHook(int code, WPARAM wParam, LPARAM lParam) {
    auto* k = reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam);
    if (code == HC_ACTION && k->vkCode != kSentinel) {
        std::lock_guard g(g_hookLock);
        g_hookCalls.push_back({k->vkCode, wParam, k->flags, GetCurrentThreadId(), g_windowKeys->size()});
    }
    if (k->vkCode == 'B') return 1; // swallowed
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

TEST_F(Keys, TheHookSeesEachKeyFirstOnItsOwnThreadAndCanSwallowIt) {
    g_hookCalls.clear();
    g_windowKeys = &received;
    g_hook = SetWindowsHookExW(WH_KEYBOARD_LL, RecordingHook, nullptr, 0);
    ASSERT_NE(g_hook, nullptr);
    Type({Down('A'), Up('A'), Down('B'), Up('B')});
    EXPECT_TRUE(UnhookWindowsHookEx(g_hook));
    ASSERT_EQ(g_hookCalls.size(), 4u);
    const DWORD self = GetCurrentThreadId();
    EXPECT_EQ(g_hookCalls[0].vk, static_cast<DWORD>('A'));
    EXPECT_EQ(g_hookCalls[0].msg, static_cast<WPARAM>(WM_KEYDOWN));
    EXPECT_EQ(g_hookCalls[0].flags, static_cast<DWORD>(LLKHF_INJECTED));
    EXPECT_EQ(g_hookCalls[0].keysAlreadyAtWindow, 0u); // before the window had it
    EXPECT_EQ(g_hookCalls[1].flags, static_cast<DWORD>(LLKHF_INJECTED | LLKHF_UP));
    EXPECT_EQ(g_hookCalls[1].msg, static_cast<WPARAM>(WM_KEYUP));
    for (auto& call : g_hookCalls)
        EXPECT_EQ(call.thread, self);
    EXPECT_EQ(Count(WM_KEYDOWN, 'A'), 1);
    EXPECT_EQ(Count(WM_KEYUP, 'A'), 1);
    EXPECT_EQ(Count(WM_KEYDOWN, 'B') + Count(WM_KEYUP, 'B'), 0);
}

std::vector<DWORD> g_chainThreads;
HHOOK g_older = nullptr, g_newer = nullptr;
LRESULT CALLBACK OlderHook(int code, WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam)->vkCode == 'C')
        g_chainThreads.push_back(GetCurrentThreadId());
    return CallNextHookEx(g_older, code, wParam, lParam);
}
LRESULT CALLBACK NewerHook(int code, WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam)->vkCode == 'C')
        g_chainThreads.push_back(GetCurrentThreadId());
    return CallNextHookEx(g_newer, code, wParam, lParam);
}
LRESULT CALLBACK IdleThreadHook(int code, WPARAM wParam, LPARAM lParam) {
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(Keys, TheChainRunsNewestFirstEachHookOnItsInstallingThread) {
    g_chainThreads.clear();
    std::atomic<DWORD> helperId{0};
    std::thread helper([&] {
        g_older = SetWindowsHookExW(WH_KEYBOARD_LL, OlderHook, nullptr, 0);
        helperId = GetCurrentThreadId();
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
        UnhookWindowsHookEx(g_older);
    });
    while (!helperId)
        Sleep(1);
    g_newer = SetWindowsHookExW(WH_KEYBOARD_LL, NewerHook, nullptr, 0);
    Type({Down('C'), Up('C')});
    EXPECT_EQ(g_chainThreads, (std::vector<DWORD>{GetCurrentThreadId(), helperId.load(), GetCurrentThreadId(),
                                                  helperId.load()}));
    EXPECT_EQ(Count(WM_KEYDOWN, 'C'), 1);
    UnhookWindowsHookEx(g_newer);
    PostThreadMessageW(helperId, WM_QUIT, 0, 0);
    helper.join();

    // A hook whose thread never looks at its queue delays keys, but they still arrive.
    std::atomic<bool> stop{false};
    std::atomic<HHOOK> idle{nullptr};
    std::thread sleeper([&] {
        idle = SetWindowsHookExW(WH_KEYBOARD_LL, IdleThreadHook, nullptr, 0);
        while (!stop)
            Sleep(5);
    });
    while (!idle)
        Sleep(1);
    Type({Down('E'), Up('E')});
    EXPECT_EQ(Count(WM_KEYDOWN, 'E'), 1);
    EXPECT_TRUE(UnhookWindowsHookEx(idle)); // from another thread than the installing one
    stop = true;
    sleeper.join();
}

// The user-interface library's hook: Print Screen reaches the main window through it alone.
HHOOK g_printHook = nullptr;
HWND g_mainWindow = nullptr;
int g_otherHookSnapshots = 0;
LRESULT CALLBACK PrintScreenHook(int code, WPARAM wParam, LPARAM lParam) {
    auto* k = reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam);
    if (code == HC_ACTION && (wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN) && k->vkCode == VK_SNAPSHOT)
        SendMessageW(g_mainWindow, WM_KEYDOWN, VK_SNAPSHOT, 0);
    return CallNextHookEx(g_printHook, code, wParam, lParam);
}
HHOOK g_otherHook = nullptr;
LRESULT CALLBACK OtherHook(int code, WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam)->vkCode == VK_SNAPSHOT) ++g_otherHookSnapshots;
    return CallNextHookEx(g_otherHook, code, wParam, lParam);
}

TEST_F(Keys, PrintScreenReachesTheMainWindowExactlyOnceWithOrWithoutAlt) {
    g_mainWindow = *main;
    g_otherHook = SetWindowsHookExW(WH_KEYBOARD_LL, OtherHook, nullptr, 0);
    g_printHook = SetWindowsHookExW(WH_KEYBOARD_LL, PrintScreenHook, nullptr, 0);
    for (bool alt : {false, true}) {
        SCOPED_TRACE(alt ? "with Alt" : "without Alt");
        received.clear();
        g_otherHookSnapshots = 0;
        std::vector<Event> events = {Down(VK_SNAPSHOT), Up(VK_SNAPSHOT)};
        if (alt) events = {Down(VK_MENU), Down(VK_SNAPSHOT), Up(VK_SNAPSHOT), Up(VK_MENU)};
        Type(events);
        EXPECT_EQ(Count(WM_KEYDOWN, VK_SNAPSHOT) + Count(WM_SYSKEYDOWN, VK_SNAPSHOT), 1);
        EXPECT_EQ(Count(alt ? WM_SYSKEYUP : WM_KEYUP, VK_SNAPSHOT), 1);
        EXPECT_EQ(g_otherHookSnapshots, 2); // other hooks still see the key, down and up
    }
    UnhookWindowsHookEx(g_printHook);
    UnhookWindowsHookEx(g_otherHook);
}

TEST(Hooks, OnlyTheLowLevelKeyboardHookExists) {
    EXPECT_EQ(SetWindowsHookExW(WH_KEYBOARD, IdleThreadHook, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_FILTER));
    EXPECT_EQ(SetWindowsHookExW(WH_MOUSE_LL, IdleThreadHook, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_FILTER));
    EXPECT_EQ(SetWindowsHookExW(WH_KEYBOARD_LL, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(UnhookWindowsHookEx(reinterpret_cast<HHOOK>(0x1234)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_HANDLE));
}

// ---- hot keys

const std::vector<Event> kShowHideHotkey = {Down(VK_CONTROL), Down(VK_SHIFT), Down(VK_MENU), Down('D'),
                                            Up('D'),          Up(VK_MENU),    Up(VK_SHIFT),  Up(VK_CONTROL)};

TEST_F(Keys, ShowHideSequenceBecomesWmHotkeyInsteadOfTheKey) {
    struct Case {
        const char* name;
        UINT modifiers;
        std::vector<Event> events;
        int hotKeys;
        int keyDowns; // of 'D', plain or system
    };
    const Case cases[] = {
        {"Ctrl+Shift+Alt+D", 0x4007, kShowHideHotkey, 1, 0},
        {"auto-repeat with MOD_NOREPEAT",
         0x4007,
         {Down(VK_CONTROL), Down(VK_SHIFT), Down(VK_MENU), Down('D'), Down('D'), Up('D'), Up(VK_MENU),
          Up(VK_SHIFT), Up(VK_CONTROL)},
         1,
         0},
        {"auto-repeat without MOD_NOREPEAT",
         MOD_ALT | MOD_CONTROL | MOD_SHIFT,
         {Down(VK_CONTROL), Down(VK_SHIFT), Down(VK_MENU), Down('D'), Down('D'), Up('D'), Up(VK_MENU),
          Up(VK_SHIFT), Up(VK_CONTROL)},
         2,
         0},
        {"fewer modifiers do not match",
         0x4007,
         {Down(VK_CONTROL), Down(VK_MENU), Down('D'), Up('D'), Up(VK_MENU), Up(VK_CONTROL)},
         0,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        ASSERT_TRUE(RegisterHotKey(*main, 1, c.modifiers, 'D'));
        Type(c.events);
        EXPECT_EQ(Count(WM_HOTKEY, 1), c.hotKeys);
        EXPECT_EQ(Count(WM_KEYDOWN, 'D') + Count(WM_SYSKEYDOWN, 'D'), c.keyDowns);
        for (const MSG& m : received) {
            if (m.message == WM_HOTKEY) {
                EXPECT_EQ(m.lParam, MAKELPARAM(MOD_ALT | MOD_CONTROL | MOD_SHIFT, 'D'));
            }
        }
        // The modifiers themselves still reach the window.
        EXPECT_EQ(Count(WM_KEYDOWN, VK_CONTROL), 1);
        EXPECT_TRUE(UnregisterHotKey(*main, 1));
    }
}

TEST_F(Keys, AHotKeyCombinationIsRegisteredOnce) {
    Window other;
    ASSERT_TRUE(RegisterHotKey(*main, 1, 0x4007, 'D'));
    EXPECT_FALSE(RegisterHotKey(other, 2, 0x4007, 'D'));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
    EXPECT_FALSE(RegisterHotKey(nullptr, 3, MOD_ALT | MOD_CONTROL | MOD_SHIFT, 'D')); // MOD_NOREPEAT aside
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
    EXPECT_TRUE(RegisterHotKey(other, 2, MOD_ALT | MOD_CONTROL, 'D'));
    EXPECT_TRUE(UnregisterHotKey(*main, 1));
    EXPECT_FALSE(UnregisterHotKey(*main, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_NOT_REGISTERED));
    // Once released, the combination is an ordinary key again.
    Type(kShowHideHotkey);
    EXPECT_EQ(Count(WM_SYSKEYDOWN, 'D'), 1);
    EXPECT_EQ(Count(WM_HOTKEY, 1), 0);
    EXPECT_TRUE(UnregisterHotKey(other, 2));
}

// ---- delivery

TEST_F(Keys, SynthesisedKeysArriveAfterTheCallerReturnedAtTheFocusWindow) {
    SHORT shiftDuringTab = 0;
    auto record = Recorder();
    Window edit(
        [&, record](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (msg == WM_KEYDOWN && wParam == VK_TAB) shiftDuringTab = GetKeyState(VK_SHIFT);
            return record(hwnd, msg, wParam, lParam);
        },
        *main, WS_CHILD | WS_VISIBLE);
    SetFocus(edit);
    bool keyDuringHandler = true;
    Window trigger([&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_APP) return std::nullopt;
        size_t before = received.size();
        keybd_event(VK_SHIFT, 0, 0, 0); // Shift+Tab, as the gamepad navigation sends it
        keybd_event(VK_TAB, 0, 0, 0);
        keybd_event(VK_TAB, 0, KEYEVENTF_KEYUP, 0);
        keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
        Sleep(50);
        keyDuringHandler = received.size() != before;
        return 0;
    });
    PostMessageW(trigger, WM_APP, 0, 0);
    testwin::Drain();
    Settle();
    EXPECT_FALSE(keyDuringHandler);
    std::vector<std::pair<HWND, UINT>> seen;
    for (const MSG& m : received)
        seen.emplace_back(m.hwnd, m.message);
    const std::vector<std::pair<HWND, UINT>> expected = {
        {edit, WM_KEYDOWN}, {edit, WM_KEYDOWN}, {edit, WM_CHAR}, {edit, WM_KEYUP}, {edit, WM_KEYUP}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Chars(), L"\t");
    EXPECT_TRUE(shiftDuringTab & 0x8000);
}

TEST_F(Keys, KeysAreDroppedWithoutAForegroundWindowOrForADisabledOne) {
    platform::win32::SetNativeForeground(nullptr);
    keybd_event('Q', 0, 0, 0);
    WaitAsync('Q', true);
    keybd_event('Q', 0, KEYEVENTF_KEYUP, 0);
    WaitAsync('Q', false);
    SetForegroundWindow(*main);
    EnableWindow(*main, FALSE);
    keybd_event('W', 0, 0, 0);
    WaitAsync('W', true);
    keybd_event('W', 0, KEYEVENTF_KEYUP, 0);
    WaitAsync('W', false);
    EnableWindow(*main, TRUE);
    Settle();
    EXPECT_TRUE(received.empty());
}

TEST_F(Keys, TranslationGivesUsLayoutCharactersForSynthesisedKeysOnly) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::wstring chars;
        UINT kind = WM_CHAR;
    };
    const Case cases[] = {
        {"letter", {Down('K'), Up('K')}, L"k"},
        {"shifted letter", {Down(VK_SHIFT), Down('K'), Up('K'), Up(VK_SHIFT)}, L"K"},
        {"caps lock",
         {Down(VK_CAPITAL), Up(VK_CAPITAL), Down('K'), Up('K'), Down(VK_CAPITAL), Up(VK_CAPITAL)},
         L"K"},
        {"digits", {Down('1'), Up('1'), Down(VK_SHIFT), Down('1'), Up('1'), Up(VK_SHIFT)}, L"1!"},
        {"control keys",
         {Down(VK_TAB), Up(VK_TAB), Down(VK_RETURN), Up(VK_RETURN), Down(VK_ESCAPE), Up(VK_ESCAPE),
          Down(VK_BACK), Up(VK_BACK), Down(VK_SPACE), Up(VK_SPACE)},
         L"\t\r\x1b\b "},
        {"Ctrl+letter", {Down(VK_CONTROL), Down('A'), Up('A'), Up(VK_CONTROL)}, L"\x01"},
        {"Alt+letter", {Down(VK_MENU), Down('X'), Up('X'), Up(VK_MENU)}, L"x", WM_SYSCHAR},
        {"arrows give none", {Down(VK_LEFT, KEYEVENTF_EXTENDEDKEY), Up(VK_LEFT, KEYEVENTF_EXTENDEDKEY)}, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        Type(c.events);
        EXPECT_EQ(Chars(c.kind), c.chars);
    }
    // A native key brings its text on its own: no character is made from it.
    received.clear();
    platform::win32::KeyEvent key;
    key.vk = 'K';
    key.scan = 0x25;
    platform::win32::InjectKeyEvent(key);
    key.up = true;
    platform::win32::InjectKeyEvent(key);
    testwin::Drain();
    EXPECT_EQ(Count(WM_KEYDOWN, 'K'), 1);
    EXPECT_EQ(Chars(), L"");
}

// ---- key messages

TEST_F(Keys, ModifierMessagesCarryScanCodeAndExtendedBitThatGiveTheSide) {
    struct Case {
        const char* name;
        Event down;
        UINT msg;
        WPARAM generic;
        BYTE scan;
        bool extended;
        UINT side;
    };
    const Case cases[] = {
        {"left Shift", Down(VK_SHIFT), WM_KEYDOWN, VK_SHIFT, 0x2A, false, VK_LSHIFT},
        {"right Shift", Down(VK_SHIFT, 0, 0x36), WM_KEYDOWN, VK_SHIFT, 0x36, false, VK_RSHIFT},
        {"left Ctrl", Down(VK_CONTROL), WM_KEYDOWN, VK_CONTROL, 0x1D, false, VK_LCONTROL},
        {"right Ctrl", Down(VK_CONTROL, KEYEVENTF_EXTENDEDKEY), WM_KEYDOWN, VK_CONTROL, 0x1D, true,
         VK_RCONTROL},
        {"left Alt", Down(VK_MENU), WM_SYSKEYDOWN, VK_MENU, 0x38, false, VK_LMENU},
        {"right Alt", Down(VK_MENU, KEYEVENTF_EXTENDEDKEY), WM_SYSKEYDOWN, VK_MENU, 0x38, true, VK_RMENU},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        Event up = c.down;
        up.up = true;
        Type({c.down, c.down, up}); // the second down is an auto-repeat
        ASSERT_EQ(received.size(), 3u);
        const bool alt = c.generic == VK_MENU;
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const MSG& m = received[i];
            const auto bits = static_cast<DWORD>(m.lParam);
            const bool isUp = i == 2;
            EXPECT_EQ(m.message,
                      isUp ? (alt ? static_cast<UINT>(WM_SYSKEYUP) : static_cast<UINT>(WM_KEYUP)) : c.msg);
            EXPECT_EQ(m.wParam, c.generic);
            EXPECT_EQ(bits & 0xFFFF, 1u);                   // repeat count
            EXPECT_EQ((bits >> 16) & 0xFF, c.scan);         // scan code
            EXPECT_EQ(((bits >> 24) & 1) != 0, c.extended); // extended key
            EXPECT_EQ(((bits >> 29) & 1) != 0, alt);        // context: Alt held
            EXPECT_EQ(((bits >> 30) & 1) != 0, i > 0);      // previous state
            EXPECT_EQ(((bits >> 31) & 1) != 0, isUp);       // transition
            UINT scan = ((bits >> 16) & 0xFF) | (((bits >> 24) & 1) ? 0xE000u : 0u);
            EXPECT_EQ(MapVirtualKeyW(scan, MAPVK_VSC_TO_VK_EX), c.side);
        }
    }
}

TEST(MapVirtualKey, TranslatesBetweenKeysScanCodesAndCharacters) {
    struct Case {
        UINT code;
        UINT type;
        UINT expected;
    };
    const Case cases[] = {
        {VK_SHIFT, MAPVK_VK_TO_VSC, 0x2A},
        {VK_RSHIFT, MAPVK_VK_TO_VSC, 0x36},
        {VK_CONTROL, MAPVK_VK_TO_VSC, 0x1D},
        {VK_MENU, MAPVK_VK_TO_VSC, 0x38},
        {'D', MAPVK_VK_TO_VSC, 0x20},
        {VK_TAB, MAPVK_VK_TO_VSC, 0x0F},
        {VK_RETURN, MAPVK_VK_TO_VSC, 0x1C},
        {VK_ESCAPE, MAPVK_VK_TO_VSC, 0x01},
        {VK_LEFT, MAPVK_VK_TO_VSC, 0x4B},
        {VK_LEFT, MAPVK_VK_TO_VSC_EX, 0xE04B},
        {VK_RCONTROL, MAPVK_VK_TO_VSC_EX, 0xE01D},
        {VK_NUMPAD4, MAPVK_VK_TO_VSC_EX, 0x4B},
        {0x2A, MAPVK_VSC_TO_VK_EX, VK_LSHIFT},
        {0x36, MAPVK_VSC_TO_VK_EX, VK_RSHIFT},
        {0x1D, MAPVK_VSC_TO_VK_EX, VK_LCONTROL},
        {0xE01D, MAPVK_VSC_TO_VK_EX, VK_RCONTROL},
        {0x38, MAPVK_VSC_TO_VK_EX, VK_LMENU},
        {0xE038, MAPVK_VSC_TO_VK_EX, VK_RMENU},
        {0x36, MAPVK_VSC_TO_VK, VK_SHIFT},
        {0xE038, MAPVK_VSC_TO_VK, VK_MENU},
        {0xE04B, MAPVK_VSC_TO_VK_EX, VK_LEFT},
        {0x1E, MAPVK_VSC_TO_VK, 'A'},
        {'A', MAPVK_VK_TO_CHAR, 'A'},
        {VK_OEM_2, MAPVK_VK_TO_CHAR, '/'},
        {0x7F, MAPVK_VSC_TO_VK, 0},
        {0x2A, 9, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapVirtualKeyW(c.code, c.type), c.expected) << std::hex << c.code << " type " << c.type;
}

TEST_F(Keys, ThreadKeyStateFollowsRetrievalAsyncStateFollowsEntry) {
    keybd_event(VK_SHIFT, 0, 0, 0);
    WaitAsync(VK_SHIFT, true);
    EXPECT_TRUE(GetAsyncKeyState(VK_LSHIFT) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000); // not retrieved yet
    Settle();
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    EXPECT_TRUE(GetKeyState(VK_LSHIFT) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_RSHIFT) & 0x8000);
    std::thread([] { EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000); }).join(); // per thread
    Type({Up(VK_SHIFT)});
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
    EXPECT_FALSE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
    // Caps Lock toggles the low bit.
    SHORT before = GetKeyState(VK_CAPITAL) & 1;
    Type({Down(VK_CAPITAL), Up(VK_CAPITAL)});
    EXPECT_NE(GetKeyState(VK_CAPITAL) & 1, before);
    Type({Down(VK_CAPITAL), Up(VK_CAPITAL)});
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, before);
}

TEST(CursorPos, AnswersTheLastReportedPosition) {
    platform::win32::UpdateCursorPos(640, 360);
    POINT p{};
    EXPECT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 640);
    EXPECT_EQ(p.y, 360);
    EXPECT_FALSE(GetCursorPos(nullptr));
}

} // namespace
