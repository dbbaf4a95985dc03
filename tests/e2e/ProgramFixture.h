#pragma once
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
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "ImageOrder.h"
#include "Process.h"
#include "ProfileImages.h"
#include "ScreenReport.h"
#include "StoredConfigs.h"
#include "TempDir.h"
#include "x_server.h"

namespace e2e {

namespace fs = std::filesystem;

constexpr int kScreenWidth = 1600, kScreenHeight = 900;

// A copy of the program folder: settings files copied (the program writes them), the rest hard-linked
// (a symbolic link would make the program find its files in the build's folder).
void CopyProgramFolder(const fs::path& from, const fs::path& to);
// The mapped top-level windows that take the window manager's close (WM_DELETE_WINDOW).
std::vector<Window> ClosableWindows(Display* display);
// What a window manager sends when the user closes a window.
void SendWindowManagerClose(Display* display, Window window);
// What a window manager does when the user activates a window: it gets the keyboard focus.
void GiveInputFocus(Display* display, Window window);
// The line of one setting in korvane-simulate's settings file ("f6 04 00").
std::string SettingLine(const std::string& settings, const std::string& command);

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
    // named (else its own); its own output goes to program.log. `simulateOptions` go to korvane-simulate
    // before the model; `m_programEnv` adds to the program's environment.
    void StartProgram(const std::string& model, const fs::path& profileIn = {},
                      const std::vector<std::string>& simulateOptions = {}) {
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
        env.insert(m_programEnv.begin(), m_programEnv.end());
        std::vector<std::string> command{KORVANE_SIMULATE, "--settings-out", m_settings.string(),
                                         "--profile-out", m_profile.string(), "--macros-out", m_macros.string()};
        command.insert(command.end(), simulateOptions.begin(), simulateOptions.end());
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

    // As the window manager activates a window the user picks: no mouse or keyboard of the program's.
    void ActivateThroughTheWindowManager(Window window) {
        Display* display = XOpenDisplay(m_x.Display().c_str());
        ASSERT_NE(display, nullptr);
        GiveInputFocus(display, window);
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

    // Clicks `button`, then answers the name dialog that opens with `name`.
    testing::AssertionResult SaveUnderName(const std::string& button, const std::string& name) {
        if (testing::AssertionResult clicked = Click(button); !clicked) return clicked;
        return EnterName(name);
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

    // The first stored macro of that name that meets `condition` (any, when none is given), once the
    // service has stored it.
    std::optional<e2e::StoredMacro> WaitForStoredMacro(
        const std::string& name, const std::function<bool(const e2e::StoredMacro&)>& condition = nullptr,
        std::chrono::milliseconds limit = std::chrono::minutes(2)) const {
        const auto until = std::chrono::steady_clock::now() + limit;
        do {
            for (const e2e::StoredMacro& macro :
                 e2e::ReadStoredMacros(m_dir / "service.sqlite3").value_or(std::vector<e2e::StoredMacro>{}))
                if (macro.name == name && (!condition || condition(macro))) return macro;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < until);
        return std::nullopt;
    }

    // Answers a name prompt with `name`: typed into its edit, then confirmed.
    testing::AssertionResult EnterName(const std::string& name, const std::string& edit = "editInput",
                                       const std::string& confirm = "btnConfirm") {
        if (testing::AssertionResult clicked = Click(edit); !clicked) return clicked;
        if (!e2e::TypeText(m_x.Display(), name)) return testing::AssertionFailure() << "xdotool could not type";
        if (testing::AssertionResult shown = Shown(edit, Showing(name)); !shown) return shown;
        return Click(confirm);
    }

    // Once the account holds the configuration `name`, closes the window; the image the account and the
    // controller both hold then (empty when they differ or none was stored).
    std::vector<uint8_t> CloseWithSavedImage(Window window, const std::string& name, int protocol) {
        const std::optional<e2e::StoredConfig> stored = WaitForStoredConfig(name);
        EXPECT_TRUE(stored) << ProgramLog();
        if (stored) {
            EXPECT_EQ(stored->kvzrVersion, std::to_string(protocol));
        }
        CloseAndReadSettings(window);
        if (!stored) return {};
        // The controller keeps some fields in another byte order than the account's text.
        const std::vector<uint8_t> account = ConfigBytes(stored->json),
                                   controller = e2e::InTextOrder(FileBytes(m_profile), protocol);
        EXPECT_FALSE(controller.empty()) << "the controller holds no image of the form " << protocol;
        EXPECT_EQ(controller, account) << "the controller and the account hold different images at "
                                       << e2e::DifferingBytes(controller, account);
        return controller == account ? account : std::vector<uint8_t>{};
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

    // The macro slots a fresh simulated controller of the model stores, as --macros-out writes them.
    std::string StartMacrosOf(const std::string& model) const {
        const fs::path slots = m_dir / "start.macros";
        EXPECT_EQ(e2e::Run({KORVANE_SIMULATE, "--macros-out", slots.string(), model, "/bin/true"}, {},
                           m_dir / "start.log"),
                  0)
            << e2e::ReadFile(m_dir / "start.log");
        return e2e::ReadFile(slots);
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
    const fs::path m_macros = m_dir / "macros.txt";
    const e2e::ScreenReport m_report{m_screen};
    skintest::PrivateXServer m_x;
    std::unique_ptr<e2e::Process> m_service;
    std::unique_ptr<e2e::Process> m_program;
    std::map<std::string, std::string> m_programEnv;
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

} // namespace e2e
