// The real program end to end: Korvane from a private copy of the program folder, under a private X
// server, with the stand-in web service on the build's own ports (the test runs in a network namespace
// of its own, see private-net.sh) and a simulated controller plugged in by korvane-simulate. The window
// manager's close ends it with status 0 and no sanitizer report.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "Process.h"
#include "TempDir.h"
#include "x_server.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScreenWidth = 1600, kScreenHeight = 900;

// A copy of the program folder: settings files copied (the program writes them), the rest hard-linked
// (a symbolic link would make the program find its files in the build's folder).
void CopyProgramFolder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        if (entry.path().filename() == "Log") continue;
        const fs::path target = to / entry.path().filename();
        if (entry.is_directory() || entry.path().extension() == ".ini")
            fs::copy(entry.path(), target, fs::copy_options::recursive);
        else if (std::error_code linkError; fs::create_hard_link(entry.path(), target, linkError), linkError)
            fs::copy_file(entry.path(), target); // another file system: a copy keeps the same behaviour
    }
}

// The mapped top-level windows that take the window manager's close (WM_DELETE_WINDOW).
std::vector<Window> ClosableWindows(Display* display) {
    std::vector<Window> found;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return found;
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom* protocols = nullptr;
        int protocolCount = 0;
        if (!XGetWMProtocols(display, children[i], &protocols, &protocolCount)) continue;
        for (int p = 0; p < protocolCount; ++p)
            if (protocols[p] == deleteWindow) found.push_back(children[i]);
        XFree(protocols);
    }
    if (children) XFree(children);
    return found;
}

// What a window manager sends when the user closes a window.
void SendWindowManagerClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

class ProgramTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(getenv("KORVANE_E2E_PRIVATE_NET")) << "run through private-net.sh";
        std::string error;
        ASSERT_TRUE(m_x.Start(kScreenWidth, kScreenHeight, &error)) << error;
        CopyProgramFolder(PROGRAM_DIR, m_dir / "program");
        std::ofstream(m_dir / "program/UIType.ini") << "[General]\r\nUIType=" << GetParam() << "\r\n";
        StartService();
    }

    void TearDown() override {
        if (m_service) {
            m_service->Signal(SIGTERM);
            EXPECT_EQ(m_service->Wait(), 0) << e2e::ReadFile(m_dir / "service.log");
        }
    }

    // The stand-in service on the build's hosts and ports, which are this namespace's own.
    void StartService() {
        const fs::path ready = m_dir / "service.ready";
        m_service = std::make_unique<e2e::Process>(
            std::vector<std::string>{WEBSERVICE_PROGRAM, "--db", (m_dir / "service.sqlite3").string(),
                                     "--ready-file", ready.string(), "--quiet"},
            std::map<std::string, std::string>{}, m_dir / "service.log");
        ASSERT_TRUE(e2e::WaitForFile(ready)) << e2e::ReadFile(m_dir / "service.log");
    }

    // Korvane with the simulated controller plugged in; its own output goes to program.log.
    void StartProgram(const std::string& model) {
        // Named mutexes and published windows live in the runtime folder: one of the test's own keeps
        // other instances of the program on this machine out of its single-instance check.
        const fs::path runtime = m_dir / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        const std::map<std::string, std::string> env = {
            {"XDG_RUNTIME_DIR", runtime.string()},
            {"HOME", (m_dir / "home").string()},
            {"XDG_DATA_HOME", (m_dir / "data").string()},
            {"XDG_CONFIG_HOME", (m_dir / "config").string()},
            {"KORVANE_HOST", ""},
            // The same leak check as the tests': full stacks, the desktop libraries' lifetime state apart.
            {"LSAN_OPTIONS", PROGRAM_LSAN_OPTIONS},
        };
        m_program = std::make_unique<e2e::Process>(
            std::vector<std::string>{KORVANE_SIMULATE, model, "--", (m_dir / "program/Korvane").string()}, env,
            m_dir / "program.log");
        ASSERT_TRUE(m_program->Started());
    }

    // The program's main window: mapped, closable, and painted where a bare screen is black.
    Window WaitForMainWindow() {
        Display* display = XOpenDisplay(m_x.Display().c_str());
        EXPECT_NE(display, nullptr);
        if (!display) return 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        Window window = 0;
        while (std::chrono::steady_clock::now() < until) {
            std::vector<Window> windows = ClosableWindows(display);
            if (windows.size() == 1) {
                XWindowAttributes attributes{};
                XGetWindowAttributes(display, windows[0], &attributes);
                const int cx = attributes.x + attributes.width / 2, cy = attributes.y + attributes.height / 2;
                if (attributes.width == 1280 && attributes.height == 720 && m_x.ScreenPixel(cx, cy) != 0 &&
                    m_x.ScreenPixel(attributes.x + 20, attributes.y + 20) != 0) {
                    window = windows[0];
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        XCloseDisplay(display);
        return window;
    }

    void CloseThroughTheWindowManager(Window window) {
        Display* display = XOpenDisplay(m_x.Display().c_str());
        ASSERT_NE(display, nullptr);
        SendWindowManagerClose(display, window);
        XCloseDisplay(display);
    }

    std::string ProgramLog() const { return e2e::ReadFile(m_dir / "program.log"); }

    testing_support::TempDir m_dir;
    skintest::PrivateXServer m_x;
    std::unique_ptr<e2e::Process> m_service;
    std::unique_ptr<e2e::Process> m_program;
};

TEST_P(ProgramTest, MainWindowAppearsWithTheSimulatedControllerPluggedIn) {
    StartProgram("Vandrel");
    ASSERT_NE(WaitForMainWindow(), 0u) << ProgramLog();
    // A terminal's stop reaches the program and the launcher, which unplugs the controller and ends.
    m_program->SignalGroup(SIGTERM);
    EXPECT_EQ(m_program->Wait(), 128 + SIGTERM) << ProgramLog();
    EXPECT_EQ(ProgramLog().find("runtime error:"), std::string::npos) << ProgramLog();
}

TEST_P(ProgramTest, WindowManagersCloseEndsTheProgramWithStatusZeroAndNoSanitizerReport) {
    StartProgram("Vandrel");
    const Window window = WaitForMainWindow();
    ASSERT_NE(window, 0u) << ProgramLog();

    CloseThroughTheWindowManager(window);
    EXPECT_EQ(m_program->Wait(), 0) << ProgramLog();
    const std::string log = ProgramLog();
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "ERROR:"})
        EXPECT_EQ(log.find(report), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Layouts, ProgramTest, testing::Values(1, 0),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 1 ? "Modern" : "Classic");
                         });

} // namespace
