// korvane-simulate: the command it runs sees the simulated controller through libusb, gets the
// command's arguments and exit status through, and refuses unknown models before running anything.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "Process.h"
#include "TempDir.h"

namespace {

struct ModelCase {
    std::string asTyped;
    std::string expectedLine;  // what the probe prints for the controller
};

void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.asTyped; }

class SimulateModelTest : public testing::TestWithParam<ModelCase> {};

TEST_P(SimulateModelTest, CommandSeesTheControllerThroughLibusb) {
    testing_support::TempDir dir;
    const int status = e2e::Run({KORVANE_SIMULATE, GetParam().asTyped, "--", USB_PROBE}, {}, dir / "out");
    const std::string output = e2e::ReadFile(dir / "out");
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find(GetParam().expectedLine + "\n"), std::string::npos) << output;
    // umockdev reports events it could not deliver, as when the launcher runs without its preload.
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
}

// Names are matched without regard to case, blanks or dashes.
INSTANTIATE_TEST_SUITE_P(Models, SimulateModelTest,
                         testing::Values(ModelCase{"Vandrel", "413d:2114 Vandrel Controller"},
                                         ModelCase{"fenk", "057e:2009 Fenk Controller"},
                                         ModelCase{"Ambriel2 SE", "054c:05c4 Ambriel2 SE Controller"},
                                         ModelCase{"ambriel2-pro", "412d:2104 Ambriel2 Pro Controller"}),
                         [](const testing::TestParamInfo<ModelCase>& info) {
                             std::string name;
                             for (char c : info.param.asTyped)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

TEST(SimulateTest, PassesArgumentsAndExitStatusOfTheCommand) {
    testing_support::TempDir dir;
    const int status = e2e::Run({KORVANE_SIMULATE, "Torvy2", "/bin/sh", "-c",
                                 "echo \"[$1]\"; case $LD_PRELOAD in *libumockdev-preload*) exit 7;; esac; exit 1",
                                 "sh", "two words"},
                                {{"LD_PRELOAD", ""}}, dir / "out");
    EXPECT_EQ(status, 7) << e2e::ReadFile(dir / "out");
    EXPECT_NE(e2e::ReadFile(dir / "out").find("[two words]\n"), std::string::npos);
}

TEST(SimulateTest, ProfileOutHoldsTheImageTheControllerStoresWhenTheCommandEnds) {
    struct Case {
        const char* model;
        size_t size;
    };
    for (const Case& c : {Case{"Ambriel2 SE", 240}, Case{"Fenk", 280}, Case{"Vandrel", 484}}) {
        testing_support::TempDir dir;
        const std::string out = (dir / "profile.bin").string();
        EXPECT_EQ(e2e::Run({KORVANE_SIMULATE, "--profile-out", out, c.model, "/bin/true"}, {}, dir / "log"), 0)
            << e2e::ReadFile(dir / "log");
        const std::string image = e2e::ReadFile(out);
        ASSERT_EQ(image.size(), c.size) << c.model;
        // The image names its own size (big-endian, after the CRC).
        EXPECT_EQ(size_t(uint8_t(image[2])) << 8 | uint8_t(image[3]), c.size) << c.model;
    }
}

// --profile-in: the controller starts from the file's image, and refuses to start at all from a file it
// cannot take.
TEST(SimulateTest, ProfileInIsTheImageTheControllerStartsWithOrNothingRuns) {
    const std::string configured = e2e::ReadFile(CONFIGURED_FENK_IMAGE);
    ASSERT_EQ(configured.size(), 280u);
    struct Case {
        const char* what;
        std::optional<std::string> content; // nothing: the file is missing
        std::vector<std::string> said;      // in the launcher's message
    };
    std::string changed = configured;
    changed[100] ^= 1; // a byte changed without its CRC: the controller would never hold it
    const Case cases[] = {
        {"a stored image", configured, {}},
        {"a short file", configured.substr(0, 100), {"100 bytes", "280"}},
        {"a missing file", std::nullopt, {"cannot read"}},
        {"a changed image", changed, {"CRC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        const std::string in = (dir / "in.profile").string(), out = (dir / "out.profile").string(),
                          ran = (dir / "ran").string();
        if (c.content) std::ofstream(in, std::ios::binary) << *c.content;
        const int status =
            e2e::Run({KORVANE_SIMULATE, "--profile-in", in, "--profile-out", out, "Fenk", "/bin/touch", ran},
                     {}, dir / "log");
        const std::string log = e2e::ReadFile(dir / "log");
        if (c.said.empty()) {
            EXPECT_EQ(status, 0) << log;
            EXPECT_TRUE(std::filesystem::exists(ran));
            // Nothing wrote to the controller, so it stores the file's bytes unchanged.
            EXPECT_EQ(e2e::ReadFile(out), configured);
            continue;
        }
        EXPECT_NE(status, 0) << log;
        EXPECT_FALSE(std::filesystem::exists(ran)) << "the command ran";
        EXPECT_FALSE(std::filesystem::exists(out)) << "a profile was written";
        EXPECT_NE(log.find(in), std::string::npos) << log;
        for (const std::string& part : c.said)
            EXPECT_NE(log.find(part), std::string::npos) << part << " in\n" << log;
    }
}

TEST(SimulateTest, SettingsOutHoldsWhatTheControllerKeepsBesideTheProfile) {
    testing_support::TempDir dir;
    const std::string settings = (dir / "settings.txt").string(), profile = (dir / "profile.bin").string();
    EXPECT_EQ(e2e::Run({KORVANE_SIMULATE, "--settings-out", settings, "--profile-out", profile, "Fenk",
                        "/bin/true"},
                       {}, dir / "log"),
              0)
        << e2e::ReadFile(dir / "log");
    EXPECT_EQ(e2e::ReadFile(profile).size(), 280u);
    // A fresh controller: one line per setting, the command byte first, then its values.
    const std::string text = e2e::ReadFile(settings);
    for (const char* line :
         {"04 64 00\n", "e1 01 00 00 00 00 00\n", "f6 01 00\n", "f7 01 00 00\n", "f8 00 00 00\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

TEST(SimulateTest, MacrosOutHoldsEverySlotTheControllerStores) {
    testing_support::TempDir dir;
    const std::string macros = (dir / "macros.txt").string();
    EXPECT_EQ(e2e::Run({KORVANE_SIMULATE, "--macros-out", macros, "Fenk", "/bin/true"}, {}, dir / "log"), 0)
        << e2e::ReadFile(dir / "log");
    // A fresh controller: four empty slots, each its number and then its bytes, the length first
    // (big-endian, after the CRC).
    std::istringstream lines(e2e::ReadFile(macros));
    int slots = 0;
    for (std::string line; std::getline(lines, line); ++slots) {
        std::istringstream in(line);
        int slot = -1;
        in >> slot;
        EXPECT_EQ(slot, slots) << line;
        std::vector<unsigned> bytes;
        for (unsigned value; in >> std::hex >> value;)
            bytes.push_back(value);
        ASSERT_GT(bytes.size(), 10u) << line;
        EXPECT_EQ(bytes[2] << 8 | bytes[3], bytes.size()) << line;
        EXPECT_TRUE(std::all_of(bytes.begin() + 4, bytes.end(), [](unsigned b) { return b == 0; })) << line;
    }
    EXPECT_EQ(slots, 4);
}

// The frames a user would play are checked before anything runs.
TEST(SimulateTest, RecordFramesThatAreNotFourteenHexBytesAreRefusedBeforeTheCommandRuns) {
    testing_support::TempDir dir;
    const std::string frames = (dir / "frames.txt").string(), ran = (dir / "ran").string();
    const struct {
        const char* text;
        bool taken;
    } cases[] = {
        {"00 00 00 00 01 00 00 00 00 00 00 00 00 00\n\n01 00 00 00 00 00 00 00 00 00 00 00 1e 00\n", true},
        {"", true},
        {"00 00 00 00 01 00 00 00 00 00 00 00 00\n", false},       // 13 bytes
        {"00 00 00 00 01 00 00 00 00 00 00 00 00 00 00\n", false}, // 15 bytes
        {"00 00 00 00 01 00 00 00 00 00 00 00 00 zz\n", false},
        {"00 00 00 00 01 00 00 00 00 00 00 00 00 100\n", false},
    };
    for (const auto& c : cases) {
        std::ofstream(frames) << c.text;
        std::filesystem::remove(ran);
        const int status = e2e::Run({KORVANE_SIMULATE, "--record-frames", frames, "Fenk", "/bin/sh", "-c",
                                     "touch " + ran},
                                    {}, dir / "log");
        EXPECT_EQ(status == 0, c.taken) << c.text << e2e::ReadFile(dir / "log");
        EXPECT_EQ(std::filesystem::exists(ran), c.taken) << c.text;
    }
    EXPECT_NE(e2e::Run({KORVANE_SIMULATE, "--record-frames", (dir / "missing").string(), "Fenk", "/bin/true"}, {},
                       dir / "log"),
              0);
    EXPECT_NE(e2e::ReadFile(dir / "log").find("cannot read the frames"), std::string::npos)
        << e2e::ReadFile(dir / "log");
}

TEST(SimulateTest, AnOutputThatCannotBeWrittenFailsTheRun) {
    testing_support::TempDir dir;
    const std::string out = (dir / "missing-folder/out").string();
    for (const char* option : {"--profile-out", "--settings-out", "--macros-out"}) {
        EXPECT_EQ(e2e::Run({KORVANE_SIMULATE, option, out, "Vandrel", "/bin/true"}, {}, dir / "log"), 1)
            << option;
        EXPECT_NE(e2e::ReadFile(dir / "log").find("cannot write"), std::string::npos)
            << e2e::ReadFile(dir / "log");
        std::filesystem::remove(dir / "log");
    }
}

TEST(SimulateTest, CommandKilledBySignalGivesShellStyleStatus) {
    testing_support::TempDir dir;
    EXPECT_EQ(e2e::Run({KORVANE_SIMULATE, "Vandrel", "/bin/sh", "-c", "kill -TERM $$"}, {}, dir / "out"), 143);
}

// The wireless query's answer: a cable unless --wireless comes before the model.
TEST(SimulateTest, TheControllerIsOnACableUnlessTheWirelessConnectionIsAskedFor) {
    struct Case {
        std::vector<std::string> options;
        const char* line;
    };
    for (const Case& c : {Case{{}, "fa 01\n"}, Case{{"--wireless"}, "fa 00\n"}}) {
        testing_support::TempDir dir;
        const std::string settings = (dir / "settings.txt").string();
        std::vector<std::string> command{KORVANE_SIMULATE, "--settings-out", settings};
        command.insert(command.end(), c.options.begin(), c.options.end());
        command.insert(command.end(), {"Fenk", "/bin/true"});
        EXPECT_EQ(e2e::Run(command, {}, dir / "log"), 0) << e2e::ReadFile(dir / "log");
        EXPECT_NE(e2e::ReadFile(settings).find(c.line), std::string::npos) << c.line << e2e::ReadFile(settings);
    }
}

// SIGUSR1 takes the controller off the bus and SIGUSR2 brings it back, while the command runs; the
// --unplug and --plug commands send them to the launcher of the PID given, or to every launcher (here in
// a process namespace of the test's own, so that no other test's launcher hears them).
TEST(SimulateTest, TheControllerIsUnpluggedAndPluggedInAgainWhileTheCommandRuns) {
    struct Case {
        const char* how;
        std::vector<std::string> prefix;  // what the launcher runs under
        const char* unplug;
        const char* plug;
    };
    const std::vector<std::string> ownProcesses = {"/usr/bin/unshare", "--user", "--map-root-user", "--pid", "--fork",
                                                   "--mount-proc", "--kill-child"};
    const Case cases[] = {
        {"signals", {}, "kill -USR1 $PPID", "kill -USR2 $PPID"},
        {"the commands with the PID", {}, "\"$sim\" --unplug $PPID", "\"$sim\" --plug $PPID"},
        {"the commands for every launcher", ownProcesses, "\"$sim\" --unplug", "\"$sim\" --plug"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        testing_support::TempDir dir;
        // The command changes the cable and waits for the probe to see each change.
        const std::string script = std::string(R"(probe=$0; out=$1; sim=$2
seen() { "$probe" | grep -q '413d:2114'; }
wait_for() { i=0; while [ $i -lt 200 ]; do if [ "$1" = yes ]; then seen && return 0; else seen || return 0; fi; i=$((i+1)); sleep 0.05; done; return 1; }
wait_for yes || exit 11; echo plugged >> "$out"
)") + c.unplug + R"( || exit 14; wait_for no || exit 12; echo unplugged >> "$out"
)" + c.plug + R"( || exit 15; wait_for yes || exit 13; echo plugged >> "$out")";
        const std::string out = (dir / "seen").string();
        std::vector<std::string> command = c.prefix;
        command.insert(command.end(), {KORVANE_SIMULATE, "Vandrel", "/bin/sh", "-c", script, USB_PROBE, out,
                                       KORVANE_SIMULATE});
        EXPECT_EQ(e2e::Run(command, {}, dir / "log"), 0) << e2e::ReadFile(dir / "log");
        EXPECT_EQ(e2e::ReadFile(out), "plugged\nunplugged\nplugged\n");
    }
}

// The commands refuse a PID that is no launcher's, and say when no launcher runs.
TEST(SimulateTest, UnplugRefusesWhatIsNoLauncher) {
    testing_support::TempDir dir;
    EXPECT_EQ(e2e::Run({KORVANE_SIMULATE, "--unplug", std::to_string(getpid())}, {}, dir / "pid.log"), 1);
    EXPECT_NE(e2e::ReadFile(dir / "pid.log").find("is not a korvane-simulate"), std::string::npos)
        << e2e::ReadFile(dir / "pid.log");
    EXPECT_EQ(e2e::Run({"/usr/bin/unshare", "--user", "--map-root-user", "--pid", "--fork", "--mount-proc", KORVANE_SIMULATE,
                        "--plug"},
                       {}, dir / "none.log"),
              1);
    EXPECT_NE(e2e::ReadFile(dir / "none.log").find("no simulated controller"), std::string::npos)
        << e2e::ReadFile(dir / "none.log");
    for (const char* pid : {"0", "12x", ""})
        EXPECT_EQ(e2e::Run({KORVANE_SIMULATE, "--unplug", pid}, {}, dir / "usage.log"), 2) << pid;
}

// A copy of the command's program started again once it ended (as a restart after a change of skin
// does) still finds the controller, and its status is the run's.
TEST(SimulateTest, ACopyOfTheProgramStartedAgainKeepsTheControllerUntilItEnds) {
    testing_support::TempDir dir;
    // The copy starts in a session of its own and waits until the first is gone.
    const std::string script = R"(first=$$
setsid /bin/sh -c 'while kill -0 "$2" 2>/dev/null; do sleep 0.05; done; "$0" > "$1"; exit 7' "$0" "$1" "$first" </dev/null >/dev/null 2>&1 &
exit 0)";
    const std::string out = (dir / "probe").string();
    EXPECT_EQ(e2e::Run({KORVANE_SIMULATE, "Vandrel", "/bin/sh", "-c", script, USB_PROBE, out}, {}, dir / "log"), 7)
        << e2e::ReadFile(dir / "log");
    EXPECT_NE(e2e::ReadFile(out).find("413d:2114 Vandrel Controller\n"), std::string::npos) << e2e::ReadFile(out);
}

TEST(SimulateTest, UnknownModelIsRefusedWithTheKnownNames) {
    testing_support::TempDir dir;
    const std::string marker = (dir / "ran").string();
    const int status = e2e::Run({KORVANE_SIMULATE, "Gizmo", "/bin/touch", marker}, {}, dir / "out");
    EXPECT_EQ(status, 2);
    EXPECT_FALSE(std::filesystem::exists(marker));
    const std::string output = e2e::ReadFile(dir / "out");
    EXPECT_NE(output.find("\"Gizmo\""), std::string::npos) << output;
    EXPECT_NE(output.find("Ambriel2 Pro"), std::string::npos) << output;
}

TEST(SimulateTest, CheckAcceptsKnownModelsOnly) {
    testing_support::TempDir dir;
    EXPECT_EQ(e2e::Run({KORVANE_SIMULATE, "--check", "FenkHall"}, {}, dir / "out"), 0);
    EXPECT_EQ(e2e::Run({KORVANE_SIMULATE, "--check", "Fenk Hall 2"}, {}, dir / "out"), 2);
    EXPECT_EQ(e2e::Run({KORVANE_SIMULATE, "Vandrel"}, {}, dir / "out"), 2);
}

TEST(SimulateTest, StopSignalReachesTheCommand) {
    testing_support::TempDir dir;
    const std::string started = (dir / "started").string();
    // The command waits on its own; only the signal passed on ends it.
    e2e::Process process({KORVANE_SIMULATE, "Vandrel", "/bin/sh", "-c",
                          "trap 'exit 9' TERM; touch \"$0\"; while :; do sleep 1; done", started},
                         {}, dir / "out");
    ASSERT_TRUE(process.Started());
    ASSERT_TRUE(e2e::WaitForFile(started));
    // Only the launcher is signalled; it passes the signal on.
    process.Signal(SIGTERM);
    EXPECT_EQ(process.Wait(), 9) << e2e::ReadFile(dir / "out");
}

// --pad-commands: SDL's game-controller layer, which the program reads pads with, finds the pad as a
// game controller and sees every tap of every button in order, each as a press and then a release;
// a line that names no button is reported and changes nothing.
TEST(SimulatePadTest, SdlSeesThePadAndEveryTapOfItsButtons) {
    testing_support::TempDir dir;
    const std::string commands = (dir / "pad").string();
    ASSERT_EQ(mkfifo(commands.c_str(), 0600), 0);
    e2e::Process process({KORVANE_SIMULATE, "--pad-commands", commands, "Fenk", "--", PAD_PROBE, "rightshoulder"},
                         {}, dir / "out");
    ASSERT_TRUE(process.Started());
    ASSERT_TRUE(e2e::WaitForText(dir / "out", "controller Korvane Test Pad\n")) << e2e::ReadFile(dir / "out");

    struct Tap {
        const char* command;  // as korvane-simulate takes it
        const char* seen;     // as SDL names the button
    };
    const Tap taps[] = {{"a", "a"},         {"B", "b"},           {"x", "x"},           {"y", "y"},
                        {"lb", "leftshoulder"}, {"back", "back"}, {"start", "start"},   {"ls", "leftstick"},
                        {"rs", "rightstick"},   {"dpad-up", "dpup"}, {"dpad-down", "dpdown"},
                        {"dpad-left", "dpleft"}, {"dpad-right", "dpright"}, {"rb", "rightshoulder"}};
    std::string lines = "wiggle a\n", expected;
    for (const Tap& tap : taps) {
        lines += std::string("tap ") + tap.command + "\n";
        expected += std::string("down ") + tap.seen + "\nup " + tap.seen + "\n";
    }
    std::ofstream(commands) << lines << std::flush;
    EXPECT_EQ(process.Wait(), 0) << e2e::ReadFile(dir / "out");
    const std::string output = e2e::ReadFile(dir / "out");
    std::string seen;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("down ", 0) == 0 || line.rfind("up ", 0) == 0) seen += line + "\n";
    EXPECT_EQ(seen, expected) << output;
    EXPECT_NE(output.find("\"wiggle a\" is not press, release or tap"), std::string::npos) << output;
}

// A held button stays down until its release comes, however long that takes.
TEST(SimulatePadTest, PressedButtonStaysDownUntilItsRelease) {
    testing_support::TempDir dir;
    const std::string commands = (dir / "pad").string();
    ASSERT_EQ(mkfifo(commands.c_str(), 0600), 0);
    e2e::Process process({KORVANE_SIMULATE, "--pad-commands", commands, "Fenk", "--", PAD_PROBE, "dpleft"}, {},
                         dir / "out");
    ASSERT_TRUE(process.Started());
    ASSERT_TRUE(e2e::WaitForText(dir / "out", "controller Korvane Test Pad\n")) << e2e::ReadFile(dir / "out");
    std::ofstream pad(commands);
    pad << "press dpad-left\npress a\n" << std::flush;
    ASSERT_TRUE(e2e::WaitForText(dir / "out", "down a\n")) << e2e::ReadFile(dir / "out");
    EXPECT_EQ(e2e::ReadFile(dir / "out").find("up "), std::string::npos) << e2e::ReadFile(dir / "out");
    pad << "release a\nrelease dpad-left\n" << std::flush;
    EXPECT_EQ(process.Wait(), 0) << e2e::ReadFile(dir / "out");
    EXPECT_NE(e2e::ReadFile(dir / "out").find("down dpleft\ndown a\nup a\nup dpleft\n"), std::string::npos)
        << e2e::ReadFile(dir / "out");
}

} // namespace
