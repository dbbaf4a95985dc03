// The modern window steered with a game pad only, as a user does it from the sofa: A activates the
// focused control, the shoulder buttons step through the functions.
#include <sys/stat.h>

#include "ProgramFixture.h"

namespace {

using namespace e2e;

class PadNavigation : public ModernProgramTest {
protected:
    // The program with the simulated controller and a game pad plugged in.
    void StartWithPad(const std::string& model) {
        ASSERT_EQ(mkfifo(m_padCommands.c_str(), 0600), 0);
        StartProgram(model, {}, {"--pad-commands", m_padCommands.string()});
        // korvane-simulate holds the FIFO open from its start, so this open does not wait for long.
        m_pad.open(m_padCommands);
        ASSERT_TRUE(m_pad.is_open());
    }

    void Pad(const std::string& line) { m_pad << line << '\n' << std::flush; }

    // Taps A until `shown` appears: the program takes the pad only once its window is up and focused.
    testing::AssertionResult TapAUntilShown(const std::string& shown) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < until) {
            Pad("tap a");
            if (m_report.WaitFor(shown, nullptr, std::chrono::seconds(3))) return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << shown << " is not shown after taps of A:\n" << m_report.Text();
    }

    // The main function options shown, in the bar's order.
    std::vector<std::string> ShownFunctions() const {
        std::vector<std::string> names;
        for (const ShownControl& control : m_report.Read())
            if (control.name.rfind("optionMainFunction", 0) == 0) names.push_back(control.name);
        return names;
    }

    const fs::path m_padCommands = m_dir / "pad";
    std::ofstream m_pad;
};

TEST_F(PadNavigation, ShoulderButtonsStepThroughTheFunctionsBothWays) {
    StartWithPad("Fenk");
    const Window window = WaitForMainWindow();
    ASSERT_NE(window, 0u) << ProgramLog();
    ASSERT_TRUE(Shown("labelCurrentDeviceName", Showing("Fenk"))) << ProgramLog();
    // The pad steers the window in front only.
    ActivateThroughTheWindowManager(window);
    // The connect button has the focus when the window opens; A activates it, and the configuration
    // page follows.
    ASSERT_TRUE(TapAUntilShown("optionMainFunctionConfig"));
    ASSERT_TRUE(Shown("optionMainFunctionConfig", Selected));

    const std::vector<std::string> functions = ShownFunctions();
    const auto config = std::find(functions.begin(), functions.end(), "optionMainFunctionConfig");
    ASSERT_NE(config, functions.end()) << m_report.Text();
    // Right steps down the bar to its last shown function, left back up to the first; functions the
    // model lacks are hidden and skipped.
    for (auto next = config + 1; next != functions.end(); ++next) {
        Pad("tap rb");
        ASSERT_TRUE(Shown(*next, Selected)) << "after RB";
    }
    for (auto previous = functions.end() - 1; previous != functions.begin(); --previous) {
        Pad("tap lb");
        ASSERT_TRUE(Shown(*(previous - 1), Selected)) << "after LB";
    }
    CloseAndReadSettings(window);
}

} // namespace
