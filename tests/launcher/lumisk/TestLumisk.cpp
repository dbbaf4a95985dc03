// A stand-in for the user-interface library, built once per behaviour (LUMISK_MODE): each tells the
// test what the launcher made it do on its standard output, one "lumisk: ..." line per step.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include <windows.h>

#include "Lumisk.h"
#include "WindowMessages.h"

#define LUMISK_QUITS 1            // creates its window, asks to quit at once
#define LUMISK_RESIDENT 2         // runs until its window has been restored twice
#define LUMISK_NO_RUN 3           // lacks ordinal 2
#define LUMISK_NULL_CREATE 4      // TesterWndCreate returns no record
#define LUMISK_CRASH 5            // crashes while it is loaded
#define LUMISK_CRASH_WORKER 6     // a worker thread of the platform layer crashes
#define LUMISK_CRASH_STD_THREAD 7 // a std::thread crashes
#define LUMISK_CRASH_OVERFLOW 8   // a std::thread overflows its stack
#define LUMISK_CRASH_THROW 9      // a std::thread lets an exception escape (the run time aborts)

namespace {

stGlobalParam g_param;
int g_restores = 0;

void Say(const char* text, int number = -1) {
    if (number >= 0)
        std::printf("lumisk: %s %d\n", text, number);
    else
        std::printf("lumisk: %s\n", text);
    std::fflush(stdout);
}

// The user interface's close path: one posted quit for the launcher's window, one quit request.
void Quit() {
    PostMessageW(g_param.hLauncherWnd, WM_QUIT, 0, 0);
    PostQuitMessage(0);
}

[[maybe_unused]] LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_RESTORE_WND) {
        Say("restored", ++g_restores);
        if (g_restores == 2) Quit();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

struct Lifetime {
    Lifetime() {
        Say("loaded");
#if LUMISK_MODE == LUMISK_CRASH
        std::raise(SIGSEGV);
#endif
    }
    ~Lifetime() {
        Say("unloaded");
    }
} g_lifetime;

// A store to an unmapped page: a real access violation.
[[maybe_unused]] void Crash() {
    Say("crashing on thread", static_cast<int>(GetCurrentThreadId()));
    *reinterpret_cast<volatile int*>(static_cast<uintptr_t>(16)) = 1;
}

// Deep enough to overflow any thread stack; each frame keeps its buffer alive.
[[maybe_unused]] int Recurse(int depth) {
    volatile char frame[4096];
    frame[depth % sizeof frame] = static_cast<char>(depth);
    if (depth > (1 << 30)) return 0; // never reached: the stack ends long before
    return Recurse(depth + 1) + frame[(depth * 7) % sizeof frame];
}

[[maybe_unused]] void Overflow() {
    Say("crashing on thread", static_cast<int>(GetCurrentThreadId()));
    Recurse(0);
}

[[maybe_unused]] void Throw() {
    Say("crashing on thread", static_cast<int>(GetCurrentThreadId()));
    throw std::runtime_error("nobody catches this");
}

[[maybe_unused]] DWORD WINAPI CrashingWorker(LPVOID) {
    Crash();
    return 0;
}

} // namespace

extern "C" stGlobalParam* TesterWndCreate(HINSTANCE instance, HWND launcherWnd) {
    Say("create");
#if LUMISK_MODE == LUMISK_NULL_CREATE
    return nullptr;
#else
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = MainProc;
    wc.lpszClassName = L"TestLumiskMain";
    RegisterClassExW(&wc);
    g_param.hLauncherWnd = launcherWnd;
    g_param.hLauncherInstance = instance;
    g_param.hMainWnd = CreateWindowExW(0, L"TestLumiskMain", nullptr, WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE,
                                       nullptr, instance, nullptr);
#if LUMISK_MODE == LUMISK_QUITS
    Quit();
#elif LUMISK_MODE == LUMISK_CRASH_WORKER
    CloseHandle(CreateThread(nullptr, 0, &CrashingWorker, nullptr, 0, nullptr));
#elif LUMISK_MODE == LUMISK_CRASH_STD_THREAD
    std::thread(&Crash).detach();
#elif LUMISK_MODE == LUMISK_CRASH_OVERFLOW
    std::thread(&Overflow).detach();
#elif LUMISK_MODE == LUMISK_CRASH_THROW
    std::thread(&Throw).detach();
#endif
    Say("ready");
    return &g_param;
#endif
}

extern "C" void TesterWndRun() {
    Say("run");
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    Say("run end");
}

#if LUMISK_MODE == LUMISK_NO_RUN
PLATFORM_ORDINAL_EXPORTS(PLATFORM_ORDINAL(1, TesterWndCreate));
#else
PLATFORM_ORDINAL_EXPORTS(PLATFORM_ORDINAL(1, TesterWndCreate), PLATFORM_ORDINAL(2, TesterWndRun));
#endif
