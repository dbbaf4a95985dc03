#pragma once
// Opening a main window on the offscreen host from one of the built archives, as TesterWndCreate does.
#include <gtest/gtest.h>

#include <skinkit/offscreen_host.h>
#include <skinkit/paint_manager.h>

#include <string>

#include "keymap/ControlRegistry.h"
#include "win32/text.h"

namespace mainwnd_test {

inline void UseArchive(const char* archive) {
    const std::wstring folder = platform::win32::Utf8ToWide(PROGRAM_DIR) + L"/";
    DuiLib::CPaintManagerUI::SetResourceType(2);
    DuiLib::CPaintManagerUI::SetResourcePath(folder.c_str());
    ASSERT_TRUE(DuiLib::CPaintManagerUI::SetResourceZip(platform::win32::Utf8ToWide(archive).c_str()));
    RegisterCustomControls();
}

// Creates the window 1280×720, shows it and runs the host until nothing is left to do.
template <class Window> HWND CreateShown(Window& window, DuiLib::COffscreenHost& host) {
    HWND hWnd = window.Create(nullptr, L"Veltrano", 0x100, 0, 0, 0, 1280, 720);
    if (!hWnd) return nullptr;
    window.ShowWindow(true, true);
    host.PumpUntilIdle();
    return hWnd;
}

// Destroys the window if it is still there and dispatches what is queued, dropping quit messages.
inline void DestroyAndDrain(HWND hWnd) {
    if (hWnd && IsWindow(hWnd)) DestroyWindow(hWnd);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message != WM_QUIT) DispatchMessageW(&msg);
}

} // namespace mainwnd_test
