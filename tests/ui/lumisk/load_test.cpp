// libLumisk loaded by full path: it binds the device and network libraries from the program folder,
// refuses to load when one of them or an entry point is missing, opens the main window of the
// installation's layout, and on unload tears everything down in order.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "ProgramFolder.h"
#include "recorder.h"
#include "win32/input.h"

namespace fs = std::filesystem;

namespace {

// The part of the application record this test reads; the layout is the library's.
struct RecordHead {
    HWND hLauncherWnd;
    HWND hMainWnd;
    HINSTANCE hLauncherInstance;
    void* pMainWnd;
    void* pDevice;
    void* pNet;
};
using TesterWndCreateFn = RecordHead* (*)(HINSTANCE, HWND);
using TesterWndRunFn = void (*)();

const char* const kArchives[] = {"skin.dll",
                                 "skin_Morvessa.dll",
                                 "skin_Modern.dll",
                                 "skin_Modern_Dark.dll",
                                 "skin_Modern_Morvessa.dll",
                                 "skin_Modern_Dark_Morvessa.dll"};

std::string WithHandle(const char* what, HWND hWnd) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %p", what, static_cast<void*>(hWnd));
    return text;
}

std::wstring ClassOf(HWND hWnd) {
    wchar_t name[64] = {};
    GetClassNameW(hWnd, name, 64);
    return name;
}

class LumiskLoad : public ::testing::Test {
protected:
    void SetUp() override {
        lumisk_test::ClearEvents();
        for (const char* name : {"libTarnox.so", "libWevrin.so", "UIType.ini", "Skin.ini"})
            fs::remove(Folder() / name);
        for (const char* archive : kArchives) {
            fs::remove(Folder() / archive);
            fs::create_symlink(fs::path(PROGRAM_DIR) / archive, Folder() / archive);
        }
    }
    void TearDown() override {
        if (m_lumisk) FreeLibrary(m_lumisk);
    }

    static fs::path Folder() { return common_test::ProgramFolder(); }
    static void Provide(const char* name, const char* library) {
        fs::create_symlink(library, Folder() / name);
    }
    static void WriteIni(const char* name, const char* text) { std::ofstream(Folder() / name) << text; }

    HMODULE Load() {
        m_lumisk = LoadLibraryW(fs::path(LUMISK_PATH).wstring().c_str());
        return m_lumisk;
    }
    void Unload() {
        ASSERT_TRUE(FreeLibrary(m_lumisk));
        m_lumisk = nullptr;
    }
    RecordHead* Create(HWND launcherWnd = nullptr) {
        auto create = reinterpret_cast<TesterWndCreateFn>(
            reinterpret_cast<void (*)()>(GetProcAddress(m_lumisk, MAKEINTRESOURCEA(1))));
        return create ? create(reinterpret_cast<HINSTANCE>(0x1234), launcherWnd) : nullptr;
    }
    // The events recorded from the first one equal to `from` on.
    static std::vector<std::string> EventsFrom(const std::string& from) {
        std::vector<std::string> all = lumisk_test::Events();
        auto first = std::find(all.begin(), all.end(), from);
        return {first, all.end()};
    }

    HMODULE m_lumisk = nullptr;
};

TEST_F(LumiskLoad, BindsBothLibrariesAndExportsItsTwoOrdinals) {
    Provide("libTarnox.so", FAKE_TARNOX);
    Provide("libWevrin.so", FAKE_WEVRIN);
    ASSERT_NE(Load(), nullptr) << GetLastError();
    EXPECT_EQ(lumisk_test::Events(), (std::vector<std::string>{"tarnox attach", "wevrin attach"}));
    EXPECT_NE(GetProcAddress(m_lumisk, MAKEINTRESOURCEA(1)), nullptr);
    EXPECT_NE(GetProcAddress(m_lumisk, MAKEINTRESOURCEA(2)), nullptr);
    EXPECT_EQ(GetProcAddress(m_lumisk, MAKEINTRESOURCEA(3)), nullptr);
    Unload();
    // No managers were made, so none is destroyed; Tarnox goes before Wevrin.
    EXPECT_EQ(lumisk_test::Events(),
              (std::vector<std::string>{"tarnox attach", "wevrin attach", "tarnox detach", "wevrin detach"}));
}

struct MissingCase {
    const char* name;
    const char* tarnox; // null: the file is not there
    const char* wevrin;
    std::vector<std::string> events;
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.name;
}

class LumiskLoadRefused : public LumiskLoad, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(LumiskLoadRefused, FailsWithTheAttachErrorAndFreesWhatWasLoaded) {
    const MissingCase& c = GetParam();
    if (c.tarnox) Provide("libTarnox.so", c.tarnox);
    if (c.wevrin) Provide("libWevrin.so", c.wevrin);
    EXPECT_EQ(Load(), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    EXPECT_EQ(lumisk_test::Events(), c.events);
}

INSTANTIATE_TEST_SUITE_P(
    MissingLibrariesOrEntries, LumiskLoadRefused,
    ::testing::Values(
        MissingCase{"TarnoxOrdinal3", FAKE_TARNOX_WITHOUT_3, FAKE_WEVRIN, {"tarnox attach", "tarnox detach"}},
        MissingCase{"WevrinOrdinal2",
                    FAKE_TARNOX,
                    FAKE_WEVRIN_WITHOUT_2,
                    {"tarnox attach", "wevrin attach", "tarnox detach", "wevrin detach"}},
        MissingCase{"TarnoxFile", nullptr, FAKE_WEVRIN, {}},
        MissingCase{"WevrinFile", FAKE_TARNOX, nullptr, {"tarnox attach", "tarnox detach"}}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

class LumiskWindow : public LumiskLoad {
protected:
    void SetUp() override {
        LumiskLoad::SetUp();
        Provide("libTarnox.so", FAKE_TARNOX);
        Provide("libWevrin.so", FAKE_WEVRIN);
    }
};

TEST_F(LumiskWindow, ClassicLayoutByDefaultFillsTheRecordAndShowsTheWindow) {
    ASSERT_NE(Load(), nullptr);
    HWND launcher = reinterpret_cast<HWND>(0x4321);
    RecordHead* record = Create(launcher);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->hLauncherWnd, launcher);
    EXPECT_EQ(record->hLauncherInstance, reinterpret_cast<HINSTANCE>(0x1234));
    ASSERT_TRUE(IsWindow(record->hMainWnd));
    EXPECT_EQ(ClassOf(record->hMainWnd), L"MainWnd_Class");
    EXPECT_NE(record->pMainWnd, nullptr);
    RECT rc{};
    GetWindowRect(record->hMainWnd, &rc);
    EXPECT_EQ(rc.right - rc.left, 1280);
    EXPECT_EQ(rc.bottom - rc.top, 720);
    EXPECT_TRUE(IsWindowVisible(record->hMainWnd));
    EXPECT_EQ(GetForegroundWindow(), record->hMainWnd);
    // The managers report to the main window.
    const auto events = lumisk_test::Events();
    EXPECT_NE(std::find(events.begin(), events.end(), WithHandle("CreateDeviceMgr", record->hMainWnd)),
              events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), WithHandle("CreateWevrin", record->hMainWnd)),
              events.end());
    EXPECT_NE(record->pDevice, nullptr);
    EXPECT_NE(record->pNet, nullptr);
    // The window asks itself to come to the front.
    MSG msg;
    EXPECT_TRUE(PeekMessageW(&msg, record->hMainWnd, 0x9001, 0x9001, PM_NOREMOVE));

    HWND mainWnd = record->hMainWnd;
    Unload();
    EXPECT_FALSE(IsWindow(mainWnd));
    EXPECT_EQ(EventsFrom("DestroyWevrin"), (std::vector<std::string>{"DestroyWevrin", "DestroyDeviceMgr",
                                                                     "tarnox detach", "wevrin detach"}));
}

TEST_F(LumiskWindow, UITypeOneOpensTheModernWindow) {
    WriteIni("UIType.ini", "[General]\nUIType=1\n");
    ASSERT_NE(Load(), nullptr);
    RecordHead* record = Create();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(ClassOf(record->hMainWnd), L"MainWndModern_Class");
}

TEST_F(LumiskWindow, AnUnknownLayoutGivesNoWindowAndNoManagers) {
    WriteIni("UIType.ini", "[General]\nUIType=2\n");
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(Create(), nullptr);
    EXPECT_EQ(lumisk_test::Events(), (std::vector<std::string>{"tarnox attach", "wevrin attach"}));
}

TEST_F(LumiskWindow, AMissingSkinArchiveGivesNullRatherThanARecordWithoutAWindow) {
    fs::remove(Folder() / "skin.dll");
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(Create(), nullptr);
    EXPECT_EQ(lumisk_test::Events(), (std::vector<std::string>{"tarnox attach", "wevrin attach"}));
    Unload();
    EXPECT_EQ(EventsFrom("tarnox detach"), (std::vector<std::string>{"tarnox detach", "wevrin detach"}));
}

TEST_F(LumiskWindow, TheMessageLoopEndsWithTheQuitMessage) {
    ASSERT_NE(Load(), nullptr);
    ASSERT_NE(Create(), nullptr);
    auto run = reinterpret_cast<TesterWndRunFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(m_lumisk, MAKEINTRESOURCEA(2))));
    ASSERT_NE(run, nullptr);
    PostQuitMessage(0);
    run();
    SUCCEED();
}

// Counts the key-downs that reach a window, behind its own procedure.
WNDPROC g_mainProc = nullptr;
int g_snapshotDowns = 0;
LRESULT CountingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN && wParam == VK_SNAPSHOT) ++g_snapshotDowns;
    return CallWindowProcW(g_mainProc, hWnd, msg, wParam, lParam);
}

// A hook installed before the library's, so it runs after it.
int g_laterHookSnapshots = 0;
HHOOK g_laterHook = nullptr;
LRESULT LaterHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (code == HC_ACTION && key->vkCode == VK_SNAPSHOT && !(key->flags & LLKHF_UP)) ++g_laterHookSnapshots;
    return CallNextHookEx(g_laterHook, code, wParam, lParam);
}

TEST_F(LumiskWindow, PrintScreenReachesTheMainWindowOncePerPressWithOrWithoutAlt) {
    g_laterHook = SetWindowsHookExW(WH_KEYBOARD_LL, LaterHook, nullptr, 0);
    ASSERT_NE(g_laterHook, nullptr);
    ASSERT_NE(Load(), nullptr);
    RecordHead* record = Create();
    ASSERT_NE(record, nullptr);
    g_mainProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(record->hMainWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
    ASSERT_NE(g_mainProc, nullptr);

    auto key = [](BYTE vk, bool up) {
        platform::win32::KeyEvent event;
        event.vk = vk;
        event.scan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        event.up = up;
        platform::win32::InjectKeyEvent(event);
    };
    key(VK_SNAPSHOT, false);
    key(VK_SNAPSHOT, true);
    key(VK_LMENU, false);
    key(VK_SNAPSHOT, false);
    key(VK_SNAPSHOT, true);
    key(VK_LMENU, true);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(g_snapshotDowns, 2);
    EXPECT_EQ(g_laterHookSnapshots, 2);

    SetWindowLongPtrW(record->hMainWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_mainProc));
    Unload();
    // The library's hook is gone with it: the key still reaches the other hook.
    key(VK_SNAPSHOT, false);
    key(VK_SNAPSHOT, true);
    EXPECT_EQ(g_laterHookSnapshots, 3);
    UnhookWindowsHookEx(g_laterHook);
}

// ---- the quit path: each trigger closes the window, ends TesterWndRun and leaves the launcher's quit

struct QuitCase {
    const char* name;
    const char* uiType;
    void (*trigger)(HWND mainWnd);
};

void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name;
}

void ClickCloseButton(HWND mainWnd) {
    // The close button sits at the right end of the caption in both layouts.
    const LPARAM at = MAKELPARAM(1244, 28);
    UpdateWindow(mainWnd); // laid out, as on a screen, before the pointer comes
    PostMessageW(mainWnd, WM_MOUSEMOVE, 0, at);
    PostMessageW(mainWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(mainWnd, WM_LBUTTONUP, 0, at);
}
void PostQuitApp(HWND mainWnd) {
    PostMessageW(mainWnd, 0x9011, 0, 0);
}
void WindowManagerClose(HWND mainWnd) {
    PostMessageW(mainWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

class LumiskQuit : public LumiskWindow, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(LumiskQuit, ClosesTheWindowEndsTheLibrarysLoopAndLeavesTheLaunchersQuit) {
    const QuitCase& c = GetParam();
    WriteIni("UIType.ini", c.uiType);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"LumiskQuitTestLauncher";
    RegisterClassW(&wc);
    HWND launcher =
        CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(launcher, nullptr);
    ASSERT_NE(Load(), nullptr);
    RecordHead* record = Create(launcher);
    ASSERT_NE(record, nullptr);
    const HWND mainWnd = record->hMainWnd;
    auto run = reinterpret_cast<TesterWndRunFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(m_lumisk, MAKEINTRESOURCEA(2))));
    ASSERT_NE(run, nullptr);

    c.trigger(mainWnd);
    run(); // returns only on a WM_QUIT

    EXPECT_FALSE(IsWindow(mainWnd));
    const auto events = lumisk_test::Events();
    EXPECT_NE(std::find(events.begin(), events.end(), "SetTestMode 0"), events.end());
    // The window's destruction told the launcher's own loop to end too.
    MSG msg;
    bool launcherQuit = false;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_QUIT) launcherQuit = true;
    EXPECT_TRUE(launcherQuit);
    DestroyWindow(launcher);
}

INSTANTIATE_TEST_SUITE_P(
    EachTriggerAndLayout, LumiskQuit,
    ::testing::Values(QuitCase{"ClassicCloseButton", "[General]\nUIType=0\n", ClickCloseButton},
                      QuitCase{"ClassicQuitApp", "[General]\nUIType=0\n", PostQuitApp},
                      QuitCase{"ClassicWindowManagerClose", "[General]\nUIType=0\n", WindowManagerClose},
                      QuitCase{"ModernCloseButton", "[General]\nUIType=1\n", ClickCloseButton},
                      QuitCase{"ModernQuitApp", "[General]\nUIType=1\n", PostQuitApp},
                      QuitCase{"ModernWindowManagerClose", "[General]\nUIType=1\n", WindowManagerClose}),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

} // namespace
