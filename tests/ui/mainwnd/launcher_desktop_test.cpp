// The real program on a private X server: the launcher starts the modern main window, the window is
// painted on the screen, and the window manager's close request ends the program with status 0.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "LauncherProcess.h"
#include "x_server.h"

namespace {

// Waits for `done` with a generous bound, for a loaded machine.
bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

class Display {
public:
    Display() : m_display(XOpenDisplay(nullptr)) {}
    ~Display() {
        if (m_display) XCloseDisplay(m_display);
    }
    ::Display* get() const { return m_display; }

    // A mapped top-level window with this title, or 0.
    Window FindMapped(const std::string& title) const {
        Window root = DefaultRootWindow(m_display), parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(m_display, root, &root, &parent, &children, &count)) return 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(m_display, children[i], &attributes) ||
                attributes.map_state != IsViewable)
                continue;
            XTextProperty name{};
            if (XGetWMName(m_display, children[i], &name) && name.value) {
                if (title == reinterpret_cast<const char*>(name.value)) found = children[i];
                XFree(name.value);
            }
        }
        if (children) XFree(children);
        return found;
    }

    // How many different colours the window's area shows on the screen.
    size_t ColoursShown(Window window) const {
        XWindowAttributes attributes{};
        XGetWindowAttributes(m_display, window, &attributes);
        XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), attributes.x, attributes.y,
                                  attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (!image) return 0;
        std::set<unsigned long> colours;
        for (int y = 0; y < attributes.height; y += 4)
            for (int x = 0; x < attributes.width; x += 4)
                colours.insert(XGetPixel(image, x, y));
        XDestroyImage(image);
        return colours.size();
    }

    // What a window manager sends when the user closes the window.
    void RequestClose(Window window) const {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
    }

private:
    ::Display* m_display;
};

TEST(LauncherDesktop, TheModernWindowIsPaintedAndTheWindowManagersCloseEndsTheProgramWithZero) {
    skintest::PrivateXServer server;
    std::string error;
    ASSERT_TRUE(server.Start(1600, 900, &error)) << error;

    launcher_test::ProgramFolder folder(std::string(PROGRAM_DIR) + "/libLumisk.so");
    for (const char* name :
         {"libTarnox.so", "libWevrin.so", "libFenduro.so", "libPellinor.so", "libBTUpgrade.so",
          "libBTUpgrade_HX.so", "libCrashRpt1403.so", "CrashSender", "BugReport", "skin_Modern.dll"})
        folder.Link(name);
    folder.WriteFile(folder.dir() / "UIType.ini", "[General]\nUIType=1\n");
    folder.WriteFile(folder.dir() / "Korvane.ini", "[General]\nLanguage=2\n");
    folder.SetEnv("DISPLAY=" + server.Display());
    folder.SetEnv("LC_ALL=en_US.UTF-8");
    launcher_test::Child program = folder.Start({});

    Display display;
    ASSERT_NE(display.get(), nullptr);
    Window window = 0;
    ASSERT_TRUE(WaitFor([&] { return program.HasEnded() || (window = display.FindMapped("Korvane")) != 0; }))
        << program.output();
    ASSERT_NE(window, 0u) << program.Finish().output;
    // Painted from the skin: the caption, the start page and its texts give many colours, an unpainted
    // window one.
    EXPECT_TRUE(WaitFor([&] { return display.ColoursShown(window) > 8; })) << display.ColoursShown(window);

    display.RequestClose(window);
    ASSERT_TRUE(WaitFor([&] { return program.HasEnded(); })) << program.output();
    const launcher_test::Outcome outcome = program.Finish();
    EXPECT_TRUE(outcome.exited) << outcome.output;
    EXPECT_EQ(outcome.status, 0) << outcome.output;
}

} // namespace
