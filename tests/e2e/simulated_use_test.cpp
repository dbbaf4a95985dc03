// What a newcomer does with korvane-simulate and the stand-in service: upgrades each simulated model's
// firmware to its end, calibrates, pulls the cable and plugs it in again on every page, switches the
// theme and finds the controller again, and gets the window back when the controller does not come
// back from an upgrade step.
#include "ProgramFixture.h"

namespace {

using namespace e2e;

std::string English(const std::string& id) { return LanguageText(fs::path(SOURCE_DIR) / "skins/lang/lan_en.xml", id); }

// The first line of a text as the program shows it in a message box ("\r\n" in the language file).
std::string FirstLine(const std::string& text) { return text.substr(0, text.find("\\r\\n")); }

std::function<bool(const ShownControl&)> Holding(const std::string& part) {
    return [part](const ShownControl& control) { return control.text.find(part) != std::string::npos; };
}

class SimulatedUse : public LayoutTest<kModern> {
protected:
    // The main window with the controller named, and its functions opened with the connect button.
    Window StartAndConnect(const std::string& model, const std::vector<std::string>& simulateOptions = {}) {
        StartProgram(model, {}, simulateOptions);
        const Window window = WaitForMainWindow();
        EXPECT_NE(window, 0u) << ProgramLog();
        if (window) {
            EXPECT_TRUE(Connect());
        }
        return window;
    }

    // The connect button takes the user on once the controller has answered; a click before that does
    // nothing, so the user clicks again.
    testing::AssertionResult Connect() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < until) {
            if (testing::AssertionResult clicked = Click("btn_connect_device", Showing(English("connect_device_text")));
                !clicked)
                return clicked << ProgramLog();
            if (m_report.WaitFor("optionMainFunctionFirmware", nullptr, std::chrono::seconds(3)))
                return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "the connect button does not take the user on:\n"
                                           << m_report.Text() << ProgramLog();
    }

    // The firmware page: the first listed version's upgrade is started once the list has loaded.
    testing::AssertionResult StartUpgrade() {
        if (testing::AssertionResult clicked = Click("optionMainFunctionFirmware"); !clicked) return clicked;
        return Click("btn_upgrade");
    }

    // Pulls or plugs the cable with korvane-simulate's own command, given this test's launcher: every
    // launcher of the build would be others' too.
    testing::AssertionResult Cable(bool plugged) {
        const fs::path log = m_dir / "cable.log";
        const int status = e2e::Run({KORVANE_SIMULATE, plugged ? "--plug" : "--unplug", std::to_string(m_program->Pid())},
                               {}, log);
        if (status == 0) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "korvane-simulate " << (plugged ? "--plug" : "--unplug") << " ended with "
                                           << status << ": " << ReadFile(log);
    }

    // Waits until no control of that name is shown any more.
    testing::AssertionResult Gone(const std::string& name) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (m_report.Find(name)) {
            if (std::chrono::steady_clock::now() > until)
                return testing::AssertionFailure() << name << " stays shown:\n" << m_report.Text();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return testing::AssertionSuccess();
    }

    // The program folder's log lines of the device library's start, for a failure message.
    std::string RestartedProgramLog() const {
        std::string lines;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_dir / "program/Log")) {
            const std::string text = ReadFile(entry.path());
            for (size_t at = text.find("libusb_init"); at != std::string::npos; at = text.find("libusb_init", at + 1))
                lines += entry.path().filename().string() + ": " + text.substr(at, text.find('\n', at) - at) + "\n";
        }
        return lines;
    }

    testing::AssertionResult ShownDisconnected() {
        return Shown("btn_connect_device", Showing(English("Device_is_not_connected_text")));
    }
};

// Each model upgrades from the stand-in's list to the program's own "complete" message, by cable (the
// Torvy2 through its connection switches and the burn tool).
class SimulatedUpgrade : public SimulatedUse, public testing::WithParamInterface<std::string> {};

TEST_P(SimulatedUpgrade, TheFirstListedVersionUpgradesToItsEnd) {
    const Window window = StartAndConnect(GetParam());
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(StartUpgrade());
    const std::optional<ShownControl> message = m_report.WaitFor(
        "labelMessage", Holding(FirstLine(English("Firmware_upgrade_complete_tip_text"))), std::chrono::minutes(4));
    ASSERT_TRUE(message) << "no message of the upgrade's end:\n" << m_report.Text() << ProgramLog();
    ASSERT_TRUE(Click("btnOK"));
    // The upgrading window closes behind the message.
    ASSERT_TRUE(Gone("upgrading_hint"));
    // The controller came back in normal mode and takes the user on again.
    EXPECT_TRUE(Connect());
    CloseAndReadSettings(window);
}

INSTANTIATE_TEST_SUITE_P(Models, SimulatedUpgrade,
                         testing::Values("Vandrel", "Torvy2", "Fenk", "Ambriel2 SE", "FenkHall", "Ambriel2 Pro"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char c : info.param)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// On every page the cable is pulled: the window goes back to waiting for a controller; plugged in
// again, the controller is found and the page opens once more.
TEST_F(SimulatedUse, UnplugAndPlugOnEveryPage) {
    const Window window = StartAndConnect("Fenk");
    ASSERT_NE(window, 0u);
    // The pages the Fenk has.
    for (const char* page : {"optionMainFunctionConfig", "optionMainFunctionMacro", "optionMainFunctionFirmware",
                             "optionMainFunctionSetting"}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(Click(page));
        ASSERT_TRUE(Shown(page, Selected));
        ASSERT_TRUE(Cable(false));
        ASSERT_TRUE(ShownDisconnected());
        ASSERT_TRUE(Gone(page));
        ASSERT_TRUE(Cable(true));
        ASSERT_TRUE(Shown("labelCurrentDeviceName", Showing("Fenk")));
        ASSERT_TRUE(Connect());
        ASSERT_TRUE(Click(page));
        ASSERT_TRUE(Shown(page, Selected));
    }
    CloseAndReadSettings(window);
}

// The theme switch restarts the program through Restart.sh: the new program finds the same simulated
// controller, and korvane-simulate ends only with it.
TEST_F(SimulatedUse, TheThemeSwitchRestartsWithTheControllerStillPluggedIn) {
    const Window first = StartAndConnect("Fenk");
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(Click("btnChangeThemeMode"));
    ASSERT_TRUE(Click("btnYes"));
    // The first window goes, and another one comes (the new program's window may get the same id).
    Display* display = XOpenDisplay(m_x.Display().c_str());
    ASSERT_NE(display, nullptr);
    bool gone = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!gone && std::chrono::steady_clock::now() < until) {
        const std::vector<Window> windows = ClosableWindows(display);
        gone = std::find(windows.begin(), windows.end(), first) == windows.end();
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(display);
    ASSERT_TRUE(gone) << "the first window stayed";
    const Window second = WaitForMainWindow();
    ASSERT_NE(second, 0u) << ProgramLog();
    EXPECT_NE(ReadFile(m_dir / "program/Skin.ini").find("ThemeMode=1"), std::string::npos);
    EXPECT_TRUE(Shown("labelCurrentDeviceName", Showing("Fenk"))) << RestartedProgramLog();
    EXPECT_TRUE(Connect());
    CloseAndReadSettings(second);
}

// The stick calibration on the settings page runs to 100 % and says so.
TEST_F(SimulatedUse, TheStickCalibrationRunsToItsEnd) {
    const Window window = StartAndConnect("Fenk");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(Click("optionMainFunctionSetting"));
    ASSERT_TRUE(Click("optionRockerCalibration"));
    ASSERT_TRUE(Click("btnStartRockerCalibration"));
    EXPECT_TRUE(Shown("labelRockerCalibrationStatus", Showing(English("calibration_done_text"))));
    CloseAndReadSettings(window);
}

// The upgrade disk keeps the controller: after the return wait the program says the upgrade failed,
// and the window takes the user's clicks again; the cable pulled and plugged brings the controller
// back.
TEST_F(SimulatedUse, AnUpgradeWhoseControllerNeverComesBackEndsWithTheFailureMessage) {
    m_programEnv["TARNOX_UPGRADE_RETURN_WAIT_MS"] = "3000";
    const Window window = StartAndConnect("Fenk", {"--no-return"});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(StartUpgrade());
    ASSERT_TRUE(Shown("labelMessage", Holding(English("Firmware_upgrade_failed_tip_text"))));
    ASSERT_TRUE(Click("btnOK"));
    ASSERT_TRUE(Gone("upgrading_hint"));
    ASSERT_TRUE(Click("menubtn"));
    ASSERT_TRUE(Shown("menu_setting", nullptr));
    ASSERT_TRUE(Cable(false));
    ASSERT_TRUE(ShownDisconnected());
    ASSERT_TRUE(Cable(true));
    EXPECT_TRUE(Connect());
    CloseAndReadSettings(window);
}

// The window manager's close while the upgrade's result is still shown: the message box's loop runs
// inside the window's own handling, and the program ends cleanly once it has unwound.
TEST_F(SimulatedUse, ClosingTheWindowWhileTheUpgradesResultIsShownEndsCleanly) {
    const Window window = StartAndConnect("Vandrel");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(StartUpgrade());
    ASSERT_TRUE(m_report.WaitFor("labelMessage", Holding(FirstLine(English("Firmware_upgrade_complete_tip_text"))),
                                 std::chrono::minutes(4)))
        << m_report.Text();
    CloseAndReadSettings(window);
}

} // namespace
