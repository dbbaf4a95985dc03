// The real program on a private X server: the modern window's theme button, confirmed, makes the
// program quit and Restart.sh start it again, and it comes back with the dark theme.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "LauncherProcess.h"
#include "x_server.h"

namespace fs = std::filesystem;

namespace {

bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// A mapped top-level window with this title, or 0; its rectangle on the screen.
Window FindMapped(::Display* display, const std::string& title, XWindowAttributes* where = nullptr) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        XTextProperty name{};
        if (XGetWMName(display, children[i], &name) && name.value) {
            if (title == reinterpret_cast<const char*>(name.value)) {
                found = children[i];
                if (where) *where = attributes;
            }
            XFree(name.value);
        }
    }
    if (children) XFree(children);
    return found;
}

// The brightness (0 to 255) of a screen pixel.
int Brightness(::Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return -1;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
}

bool ClickAt(const std::string& display, int x, int y) {
    const std::string command = "DISPLAY=" + display + " xdotool mousemove --sync " + std::to_string(x) +
                                " " + std::to_string(y) + " click 1";
    return std::system(command.c_str()) == 0;
}

// Processes running the program file, other than `except`.
pid_t OtherCopy(const fs::path& program, pid_t except) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::stoi(name);
        if (pid == except) continue;
        if (fs::read_symlink(entry.path() / "exe", ec) == fs::canonical(program)) return pid;
    }
    return 0;
}

TEST(RestartDesktop, TheConfirmedThemeChangeBringsTheProgramBackDark) {
    skintest::PrivateXServer server;
    std::string error;
    ASSERT_TRUE(server.Start(1600, 900, &error)) << error;

    launcher_test::ProgramFolder folder(std::string(PROGRAM_DIR) + "/libLumisk.so");
    for (const char* name : {"libTarnox.so", "libWevrin.so", "libFenduro.so", "libPellinor.so",
                             "libBTUpgrade.so", "libBTUpgrade_HX.so", "libCrashRpt1403.so", "CrashSender",
                             "BugReport", "skin_Modern.dll", "skin_Modern_Dark.dll"})
        folder.Link(name);
    fs::copy_file(std::string(PROGRAM_DIR) + "/Restart.sh", folder.dir() / "Restart.sh");
    folder.WriteFile(folder.dir() / "UIType.ini", "[General]\nUIType=1\n");
    folder.WriteFile(folder.dir() / "Skin.ini", "[General]\nSkin=0\nThemeMode=0\n");
    folder.WriteFile(folder.dir() / "Korvane.ini", "[General]\nLanguage=2\n");
    folder.SetEnv("DISPLAY=" + server.Display());
    folder.SetEnv("LC_ALL=en_US.UTF-8");
    launcher_test::Child program = folder.Start({});

    ::Display* display = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(display, nullptr);
    XWindowAttributes main{};
    ASSERT_TRUE(WaitFor([&] { return program.HasEnded() || FindMapped(display, "Korvane", &main) != 0; }))
        << program.output();
    ASSERT_FALSE(program.HasEnded()) << program.Finish().output;
    // A light surface at the start page's left edge.
    ASSERT_TRUE(WaitFor([&] { return Brightness(display, main.x + 8, main.y + 400) > 200; }));

    // The theme button sits left of the caption's menu, minimise and close buttons.
    ASSERT_TRUE(ClickAt(server.Display(), main.x + main.width - 172, main.y + 28));
    XWindowAttributes box{};
    ASSERT_TRUE(WaitFor([&] { return FindMapped(display, "Tip", &box) != 0; })) << program.output();
    // Yes is left of No at the box's lower right.
    ASSERT_TRUE(ClickAt(server.Display(), box.x + box.width - 190, box.y + box.height - 34));

    // The first copy leaves through its quit path with status 0 ...
    ASSERT_TRUE(WaitFor([&] { return program.HasEnded(); })) << program.output();
    const launcher_test::Outcome outcome = program.Finish();
    EXPECT_TRUE(outcome.exited) << outcome.output;
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(launcher_test::ProgramFolder::ReadFile(folder.dir() / "Skin.ini").find("ThemeMode=1"),
              std::string::npos);

    // ... and the program comes back, dark.
    pid_t second = 0;
    ASSERT_TRUE(WaitFor([&] { return (second = OtherCopy(folder.program(), program.pid())) != 0; }));
    XWindowAttributes again{};
    EXPECT_TRUE(WaitFor([&] {
        return FindMapped(display, "Korvane", &again) != 0 &&
               Brightness(display, again.x + 8, again.y + 400) < 80;
    })) << Brightness(display, again.x + 8, again.y + 400);

    kill(second, SIGTERM);
    EXPECT_TRUE(WaitFor([&] { return OtherCopy(folder.program(), 0) == 0; }));
    XCloseDisplay(display);
}

} // namespace
