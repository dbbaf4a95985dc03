// The real program end to end: Korvane from a private copy of the program folder, under a private X
// server, with the stand-in web service on the build's own ports (the test runs in a network namespace
// of its own, see private-net.sh) and a simulated controller plugged in by korvane-simulate. A user's
// steps are mouse clicks on the private display; what the windows show is read from the skin kit's
// screen report; what reached the controller from the settings korvane-simulate writes when it ends.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "Process.h"
#include "ScreenReport.h"
#include "StoredConfigs.h"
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

constexpr int kClassic = 0, kModern = 1;

class ProgramFixture : public testing::Test {
protected:
    void Prepare(int layout) {
        ASSERT_TRUE(getenv("KORVANE_E2E_PRIVATE_NET")) << "run through private-net.sh";
        std::string error;
        ASSERT_TRUE(m_x.Start(kScreenWidth, kScreenHeight, &error)) << error;
        CopyProgramFolder(PROGRAM_DIR, m_dir / "program");
        std::ofstream(m_dir / "program/UIType.ini") << "[General]\r\nUIType=" << layout << "\r\n";
        StartService();
    }

    void TearDown() override {
        if (m_service) {
            m_service->Signal(SIGTERM);
            EXPECT_EQ(m_service->Wait(), 0) << e2e::ReadFile(m_dir / "service.log");
        }
    }

    // The stand-in service on the build's hosts and ports, which are this namespace's own, with the
    // fault switches given ("PATH=FAULTS").
    void StartService(const std::vector<std::string>& switches = {}) {
        if (m_service) {
            m_service->Signal(SIGTERM);
            EXPECT_EQ(m_service->Wait(), 0) << e2e::ReadFile(m_dir / "service.log");
        }
        const fs::path ready = m_dir / "service.ready";
        fs::remove(ready);
        std::vector<std::string> command{WEBSERVICE_PROGRAM, "--db", (m_dir / "service.sqlite3").string(),
                                         "--ready-file", ready.string(), "--quiet"};
        for (const std::string& change : switches) command.insert(command.end(), {"--switch", change});
        m_service = std::make_unique<e2e::Process>(command, std::map<std::string, std::string>{},
                                                   m_dir / "service.log");
        ASSERT_TRUE(e2e::WaitForFile(ready)) << e2e::ReadFile(m_dir / "service.log");
    }

    // Korvane with the simulated controller plugged in, storing the profile image `profileIn` when one is
    // named (else its own); its own output goes to program.log.
    void StartProgram(const std::string& model, const fs::path& profileIn = {}) {
        // Named mutexes and published windows live in the runtime folder: one of the test's own keeps
        // other instances of the program on this machine out of its single-instance check.
        const fs::path runtime = m_dir / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        std::map<std::string, std::string> env = {
            {"XDG_RUNTIME_DIR", runtime.string()},
            {"HOME", (m_dir / "home").string()},
            {"XDG_DATA_HOME", (m_dir / "data").string()},
            {"XDG_CONFIG_HOME", (m_dir / "config").string()},
            {"KORVANE_HOST", ""},
            // The same leak check as the tests': full stacks, the desktop libraries' lifetime state apart.
            {"LSAN_OPTIONS", PROGRAM_LSAN_OPTIONS},
        };
        env["SKINKIT_SCREEN_REPORT"] = m_screen.string();
        std::vector<std::string> command{KORVANE_SIMULATE, "--settings-out", m_settings.string(),
                                         "--profile-out", m_profile.string()};
        if (!profileIn.empty()) command.insert(command.end(), {"--profile-in", profileIn.string()});
        command.insert(command.end(), {model, "--", (m_dir / "program/Korvane").string()});
        m_program = std::make_unique<e2e::Process>(command, env, m_dir / "program.log");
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

    // Whether one of the program's own log files (its Log folder) holds the text.
    bool ProgramFilesLogged(const std::string& text) const {
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_dir / "program/Log", ec))
            if (entry.is_regular_file() && e2e::ReadFile(entry.path()).find(text) != std::string::npos) return true;
        return false;
    }
    // Waits until the program's log files hold the text, at most two minutes.
    bool WaitForProgramLogged(const std::string& text) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!ProgramFilesLogged(text)) {
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }
    static void ExpectNoSanitizerReport(const std::string& log) {
        for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "ERROR:"})
            EXPECT_EQ(log.find(report), std::string::npos) << log;
    }

    // Waits for the control to be shown (and meet `condition`) and clicks its centre.
    testing::AssertionResult Click(const std::string& name,
                                   const std::function<bool(const e2e::ShownControl&)>& condition = nullptr) {
        const std::optional<e2e::ShownControl> control = m_report.WaitFor(name, condition);
        if (!control) return testing::AssertionFailure() << name << " is not shown:\n" << m_report.Text();
        if (!e2e::ClickAt(m_x.Display(), control->CentreX(), control->CentreY()))
            return testing::AssertionFailure() << "xdotool could not click " << name;
        return testing::AssertionSuccess();
    }
    testing::AssertionResult Shown(const std::string& name,
                                   const std::function<bool(const e2e::ShownControl&)>& condition) {
        if (m_report.WaitFor(name, condition)) return testing::AssertionSuccess();
        return testing::AssertionFailure() << name << " is not shown as expected:\n" << m_report.Text();
    }

    // The main menu's settings window: picks the language and saves; the main window then shows the
    // text of `id` in that language on `control`.
    testing::AssertionResult SwitchLanguage(const std::string& option, const std::string& languageFile,
                                            const std::string& control, const std::string& id) {
        const std::string expected = e2e::LanguageText(kLanguageFolder / languageFile, id);
        if (expected.empty())
            return testing::AssertionFailure() << "no text " << id << " in " << languageFile;
        if (m_report.Find(control).value_or(e2e::ShownControl{}).text == expected)
            return testing::AssertionFailure() << control << " shows \"" << expected << "\" already";
        for (const std::string& step : {std::string("menubtn"), std::string("menu_setting"), option})
            if (testing::AssertionResult clicked = Click(step); !clicked) return clicked;
        const auto picked = [&](const e2e::ShownControl&) {
            return m_report.Find(option).value_or(e2e::ShownControl{}).selected;
        };
        if (testing::AssertionResult saved = Click("btn_save_profile", picked); !saved) return saved;
        return Shown(control, [&](const e2e::ShownControl& c) { return c.text == expected; });
    }

    // The window manager's close: status 0, no sanitizer report, and the controller's settings written.
    std::string CloseAndReadSettings(Window window) {
        CloseThroughTheWindowManager(window);
        EXPECT_EQ(m_program->Wait(), 0) << ProgramLog();
        ExpectNoSanitizerReport(ProgramLog());
        return e2e::ReadFile(m_settings);
    }

    // Clicks `name` until `shown` appears: for a button that does nothing until the program is ready.
    testing::AssertionResult ClickUntilShown(const std::string& name, const std::string& shown) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < until) {
            if (testing::AssertionResult clicked = Click(name); !clicked) return clicked;
            if (m_report.WaitFor(shown, nullptr, std::chrono::seconds(3))) return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << shown << " is not shown after clicks on " << name << ":\n"
                                           << m_report.Text();
    }

    // The configuration of that name once the service has stored it.
    std::optional<e2e::StoredConfig> WaitForStoredConfig(const std::string& name) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        do {
            for (const e2e::StoredConfig& config :
                 e2e::ReadStoredConfigs(m_dir / "service.sqlite3").value_or(std::vector<e2e::StoredConfig>{}))
                if (config.name == name) return config;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < until);
        return std::nullopt;
    }

    // The bytes a configuration's text lists.
    static std::vector<uint8_t> ConfigBytes(const std::string& configJson) {
        try {
            return nlohmann::json::parse(configJson).get<std::vector<uint8_t>>();
        } catch (const nlohmann::json::exception& error) {
            ADD_FAILURE() << "the stored configuration is not a byte array (" << error.what()
                          << "): " << configJson;
            return {};
        }
    }
    static std::vector<uint8_t> FileBytes(const fs::path& file) {
        const std::string bytes = e2e::ReadFile(file);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    // The profile the simulated controller stores, written when the program ended, is byte for byte
    // the image whose bytes the configuration's text lists.
    void ExpectStoredProfileIs(const std::string& configJson, const std::string& when) const {
        const std::vector<uint8_t> image = ConfigBytes(configJson);
        const std::vector<uint8_t> stored = FileBytes(m_profile);
        EXPECT_FALSE(stored.empty()) << when;
        EXPECT_EQ(stored, image) << when;
    }

    // The profile image a fresh simulated controller of the model stores.
    std::vector<uint8_t> StartImageOf(const std::string& model) const {
        const fs::path image = m_dir / "start.profile";
        EXPECT_EQ(e2e::Run({KORVANE_SIMULATE, "--profile-out", image.string(), model, "/bin/true"}, {},
                           m_dir / "start.log"),
                  0)
            << e2e::ReadFile(m_dir / "start.log");
        return FileBytes(image);
    }

    static bool Selected(const e2e::ShownControl& control) { return control.selected; }
    static std::function<bool(const e2e::ShownControl&)> Showing(const std::string& text) {
        return [text](const e2e::ShownControl& control) { return control.text == text; };
    }

    inline static const fs::path kLanguageFolder = fs::path(SOURCE_DIR) / "skins/lang";

    testing_support::TempDir m_dir;
    const fs::path m_screen = m_dir / "screen.txt";
    const fs::path m_settings = m_dir / "settings.txt";
    const fs::path m_profile = m_dir / "profile.bin";
    const e2e::ScreenReport m_report{m_screen};
    skintest::PrivateXServer m_x;
    std::unique_ptr<e2e::Process> m_service;
    std::unique_ptr<e2e::Process> m_program;
};

class ProgramTest : public ProgramFixture, public testing::WithParamInterface<int> {
protected:
    void SetUp() override { Prepare(GetParam()); }
};

template <int layout> class LayoutTest : public ProgramFixture {
protected:
    void SetUp() override { Prepare(layout); }
};
using ModernProgramTest = LayoutTest<kModern>;
class ClassicProgramTest : public LayoutTest<kClassic> {
protected:
    void StartClassicAndConnect(Window& window, const fs::path& profileIn = {});
};

// The line of one setting in korvane-simulate's settings file ("f6 04 00").
std::string SettingLine(const std::string& settings, const std::string& command) {
    const size_t at = settings.find(command + " ");
    return at == std::string::npos ? std::string() : settings.substr(at, settings.find('\n', at) - at);
}

TEST_P(ProgramTest, MainWindowAppearsWithTheSimulatedControllerPluggedIn) {
    StartProgram("Vandrel");
    ASSERT_NE(WaitForMainWindow(), 0u) << ProgramLog();
    // A terminal's stop reaches the program and the launcher, which unplugs the controller and ends.
    m_program->SignalGroup(SIGTERM);
    EXPECT_EQ(m_program->Wait(), 128 + SIGTERM) << ProgramLog();
    EXPECT_EQ(ProgramLog().find("runtime error:"), std::string::npos) << ProgramLog();
}

// A user's whole way through the modern window: the controller is shown by model, a report rate picked
// on the settings page reaches the controller, the language is switched, and the window manager's
// close ends the program cleanly.
TEST_F(ModernProgramTest, ShowsTheControllerWritesAPickedSettingSwitchesLanguageAndClosesCleanly) {
    StartProgram("Fenk");
    const Window window = WaitForMainWindow();
    ASSERT_NE(window, 0u) << ProgramLog();
    ASSERT_TRUE(Shown("labelCurrentDeviceName", [](const e2e::ShownControl& c) { return c.text == "Fenk"; }));

    // The button takes the user on once the controller has answered its questions.
    const std::string connect = e2e::LanguageText(kLanguageFolder / "lan_en.xml", "connect_device_text");
    ASSERT_TRUE(Click("btn_connect_device", [&](const e2e::ShownControl& c) { return c.text == connect; }));
    EXPECT_TRUE(
        Shown("labelDeviceNameInMainFunction", [](const e2e::ShownControl& c) { return c.text == "Fenk"; }));
    ASSERT_TRUE(Click("optionMainFunctionSetting"));
    // The page shows the controller's own rate (1000 Hz; the skin selects none) before the user picks
    // another.
    ASSERT_TRUE(Shown("optionReturnRate_1", Selected));
    ASSERT_TRUE(Click("optionReturnRate_4"));
    EXPECT_TRUE(Shown("optionReturnRate_4", Selected));

    EXPECT_TRUE(
        SwitchLanguage("opt_lang_jp", "lan_jp.xml", "optionMainFunctionSetting", "nav_settings_text"));

    const std::string settings = CloseAndReadSettings(window);
    EXPECT_EQ(SettingLine(settings, "f6"), "f6 04 00") << settings;
}

// The classic window with the simulated Fenk: the controller named in the bottom bar, then the
// functions' left bar opened with the connect button.
void ClassicProgramTest::StartClassicAndConnect(Window& window, const fs::path& profileIn) {
    StartProgram("Fenk", profileIn);
    window = WaitForMainWindow();
    ASSERT_NE(window, 0u) << ProgramLog();
    ASSERT_TRUE(Shown("labelDeviceName", Showing("Fenk")));
    // The button answers only once the controller has: a click before that does nothing, so the user
    // clicks again.
    ASSERT_TRUE(ClickUntilShown("btn_connect_device", "opt_debug"));
}

// The classic window: the controller is named, a step of the stick's step accuracy on the diagnostics
// page reaches the controller, the language is switched, the controller's configuration (a configured
// image, not the simulator's own) is saved to the web account under a name, and the window manager's
// close ends the program cleanly. Started again with a controller that stores its own start image, the
// program lists the configuration from the account, and putting it in use leaves the controller
// storing the configured image again.
TEST_F(ClassicProgramTest, WritesAStepSwitchesLanguageSavesAConfigurationAndReadsItBackFromTheAccount) {
    const fs::path configuredFile = CONFIGURED_FENK_IMAGE;
    const std::vector<uint8_t> configured = FileBytes(configuredFile), fresh = StartImageOf("Fenk");
    ASSERT_EQ(configured.size(), 280u);
    ASSERT_EQ(fresh.size(), 280u);
    ASSERT_NE(configured, fresh);
    Window window = 0;
    ASSERT_NO_FATAL_FAILURE(StartClassicAndConnect(window, configuredFile));
    ASSERT_TRUE(Click("opt_debug"));
    ASSERT_TRUE(Click("btnDebugRocker"));
    // The page shows the controller's own values (the skin selects no rate) before the user changes one.
    ASSERT_TRUE(Shown("optionReturnRate_1", Selected));
    ASSERT_TRUE(Shown("labelStepAccuracyValue", Showing("0")));
    ASSERT_TRUE(Click("btnStepAccuracyUp"));
    EXPECT_TRUE(Shown("labelStepAccuracyValue", Showing("10")));

    EXPECT_TRUE(SwitchLanguage("opt_lang_jp", "lan_jp.xml", "opt_debug", "nav_debug_text"));

    // The configuration page: the editor opens on the controller's own configuration once the
    // account's list has loaded (until then the shortcut is disabled), and saving asks for a name.
    const std::string name = "e2e Fenk";
    ASSERT_TRUE(Click("opt_setting"));
    ASSERT_TRUE(ClickUntilShown("btn_config_shortcut", "btn_save_config"));
    ASSERT_TRUE(Click("btn_save_config"));
    // The name dialog refuses an empty name and stays open.
    ASSERT_TRUE(Click("btnConfirm"));
    ASSERT_TRUE(Shown("labelError", Showing(e2e::LanguageText(kLanguageFolder / "lan_jp.xml",
                                                              "text_input_can_not_be_empty_text"))));
    ASSERT_TRUE(Click("editInput"));
    ASSERT_TRUE(e2e::TypeText(m_x.Display(), name));
    ASSERT_TRUE(Shown("editInput", Showing(name)));
    ASSERT_TRUE(Click("btnConfirm"));
    ASSERT_TRUE(Shown("labelConfigName", Showing(name)));
    // The service stores it with the controller's firmware and protocol (0x36).
    const std::optional<e2e::StoredConfig> stored = WaitForStoredConfig(name);
    ASSERT_TRUE(stored) << ProgramLog();
    EXPECT_EQ(stored->kvzrVersion, "54");
    EXPECT_EQ(stored->firmwareVersion, "0105");
    EXPECT_EQ(ConfigBytes(stored->json), configured) << "the controller's image, byte for byte";

    const std::string settings = CloseAndReadSettings(window);
    EXPECT_EQ(SettingLine(settings, "f7"), "f7 01 0a 00") << settings;
    ExpectStoredProfileIs(stored->json, "after saving");

    // A new start, the controller storing its own start image, reads the list from the account: the row
    // is the one the service holds. Putting it in use sends its image to the controller.
    ASSERT_NO_FATAL_FAILURE(StartClassicAndConnect(window));
    ASSERT_TRUE(Click("opt_setting"));
    ASSERT_TRUE(Shown("labelConfigName", Showing(name)));
    ASSERT_TRUE(Click("opt_config_selected"));
    EXPECT_TRUE(Shown("opt_config_selected", Selected));
    EXPECT_TRUE(Shown("btn_config_shortcut", Showing(name)));

    CloseAndReadSettings(window);
    ExpectStoredProfileIs(stored->json, "after putting it in use");
    EXPECT_NE(FileBytes(m_profile), fresh) << "the controller kept its own start image";
}

// The update check's version file never comes (the file host holds its answer far longer than any
// test waits): the window manager's close still ends the program at once, the download aborted.
TEST_F(ModernProgramTest, ClosingWhileTheUpdateDownloadHangsEndsTheProgramAtOnce) {
    StartService({"/Support/PC_app/Quelvar_LastVersionNo.zip=delay=600000"});
    StartProgram("Fenk");
    const Window window = WaitForMainWindow();
    ASSERT_NE(window, 0u) << ProgramLog();
    ASSERT_TRUE(WaitForProgramLogged("EasyCurlDownloadVersionFile.DownLoad2File Before"));
    ASSERT_FALSE(ProgramFilesLogged("EasyCurlDownloadVersionFile.DownLoad2File After"));
    CloseThroughTheWindowManager(window);
    // The bound only keeps a regression from hanging the run: the program ends within about a second.
    EXPECT_EQ(m_program->Wait(std::chrono::seconds(30)), 0) << ProgramLog();
    ExpectNoSanitizerReport(ProgramLog());
    EXPECT_TRUE(ProgramFilesLogged("EasyCurlDownloadVersionFile.DownLoad2File After"))
        << "the download ended before the program did";
}

// Another X client destroys the main window (as `xdotool windowclose` does): the program notices,
// says so, and ends through its own quit path instead of being ended inside Xlib.
TEST_F(ModernProgramTest, MainWindowDestroyedByAnotherClientEndsTheProgramCleanly) {
    StartProgram("Fenk");
    const Window window = WaitForMainWindow();
    ASSERT_NE(window, 0u) << ProgramLog();
    ASSERT_EQ(e2e::Run({XDOTOOL, "windowclose", std::to_string(window)}, {{"DISPLAY", m_x.Display()}},
                       m_dir / "xdotool.log"),
              0)
        << e2e::ReadFile(m_dir / "xdotool.log");
    const int status = m_program->Wait();
    EXPECT_TRUE(status == 0 || status == 1) << "status " << status << "\n" << ProgramLog();
    ExpectNoSanitizerReport(ProgramLog());
    EXPECT_NE(ProgramLog().find("a window of the program is gone"), std::string::npos) << ProgramLog();
}

// The X server goes away under the running program: Xlib's connection breaks, and the program ends
// through its quit path with a line saying why, not from inside Xlib.
TEST_F(ModernProgramTest, LostDisplayConnectionEndsTheProgramCleanly) {
    StartProgram("Fenk");
    ASSERT_NE(WaitForMainWindow(), 0u) << ProgramLog();
    m_x.Stop();
    const int status = m_program->Wait();
    EXPECT_TRUE(status == 0 || status == 1) << "status " << status << "\n" << ProgramLog();
    ExpectNoSanitizerReport(ProgramLog());
    EXPECT_NE(ProgramLog().find("the X display connection was lost"), std::string::npos) << ProgramLog();
}

INSTANTIATE_TEST_SUITE_P(Layouts, ProgramTest, testing::Values(1, 0),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 1 ? "Modern" : "Classic");
                         });

} // namespace
