// A user's ways through both layouts of the real program: settings, language, configurations on the
// web account.
#include "ProgramFixture.h"

namespace {

using namespace e2e;

class ClassicProgramTest : public LayoutTest<kClassic> {
protected:
    void StartClassicAndConnect(Window& window, const fs::path& profileIn = {});
};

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
