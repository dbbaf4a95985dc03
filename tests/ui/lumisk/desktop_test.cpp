// libLumisk on a real display (a private X server): the main window opens through the SDL host,
// centred and painted from the skin, and the desktop's click on its close button takes the quit path.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "ProgramFolder.h"
#include "recorder.h"
#include "x_server.h"

namespace fs = std::filesystem;

namespace {

using TesterWndCreateFn = HWND* (*)(HINSTANCE, HWND); // the record begins with the two window handles

// Runs the thread's messages until `done` holds; false when that takes longer than the bound. `quit`
// tells whether a WM_QUIT came.
bool PumpUntil(const std::function<bool()>& done, bool* quit = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    MSG msg;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT && quit) *quit = true;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, 0);
    }
    return true;
}

TEST(LumiskDesktop, TheMainWindowShowsCentredAndItsCloseButtonQuits) {
    skintest::PrivateXServer server;
    std::string error;
    ASSERT_TRUE(server.Start(1600, 900, &error)) << error;

    const fs::path folder = common_test::ProgramFolder();
    fs::create_symlink(FAKE_TARNOX, folder / "libTarnox.so");
    fs::create_symlink(FAKE_WEVRIN, folder / "libWevrin.so");
    fs::create_symlink(fs::path(PROGRAM_DIR) / "skin.dll", folder / "skin.dll");

    HMODULE lumisk = LoadLibraryW(fs::path(LUMISK_PATH).wstring().c_str());
    ASSERT_NE(lumisk, nullptr) << GetLastError();
    auto create = reinterpret_cast<TesterWndCreateFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(lumisk, MAKEINTRESOURCEA(1))));
    ASSERT_NE(create, nullptr);
    HWND* record = create(nullptr, nullptr);
    ASSERT_NE(record, nullptr);
    const HWND mainWnd = record[1];
    ASSERT_TRUE(IsWindow(mainWnd));

    RECT rc{};
    GetWindowRect(mainWnd, &rc);
    EXPECT_EQ(rc.left, (1600 - 1280) / 2);
    EXPECT_EQ(rc.top, (900 - 720) / 2);
    // The caption bar's raised surface and the page's surface of the light palette are on the screen.
    const POINT caption{rc.left + 640, rc.top + 20};
    const POINT page{rc.left + 700, rc.top + 150};
    ASSERT_TRUE(PumpUntil([&] { return server.ScreenPixel(caption.x, caption.y) == 0xF4F6F8; }))
        << std::hex << server.ScreenPixel(caption.x, caption.y);
    EXPECT_EQ(server.ScreenPixel(page.x, page.y), 0xFFFFFFu);

    // The close button sits at the right end of the caption.
    const pid_t xdotool = skintest::Spawn(
        {"xdotool", "mousemove", std::to_string(rc.left + 1244), std::to_string(rc.top + 28), "click", "1"});
    ASSERT_GT(xdotool, 0);
    bool quit = false;
    EXPECT_TRUE(PumpUntil([&] { return skintest::Reaped(xdotool) && !IsWindow(mainWnd); }, &quit));
    EXPECT_TRUE(quit);

    EXPECT_TRUE(FreeLibrary(lumisk));
    const auto events = lumisk_test::Events();
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.back(), "wevrin detach");
}

} // namespace
