// scripts/run-built.sh over a build folder of the test's own: its build settings name free loopback
// ports, its tools are the real stand-in service and simulated-controller launcher, and its program is
// a small script that records what it found while it ran.
#include <gtest/gtest.h>
#include <signal.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "Process.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

class RunScriptTest : public testing::Test {
protected:
    void SetUp() override {
        ports = e2e::FreePorts(3);
        ASSERT_EQ(ports.size(), 3u);
        fs::create_directories(dir / "build/bin");
        fs::create_directories(dir / "build/tools/webservice");
        fs::create_directories(dir / "build/tools/simcontroller");
        fs::create_symlink(WEBSERVICE_PROGRAM, dir / "build/tools/webservice/korvane-webservice");
        fs::create_symlink(KORVANE_SIMULATE, dir / "build/tools/simcontroller/korvane-simulate");
        UseHosts("http://127.0.0.1:" + std::to_string(ports[0]) + "/dev/",
                 "https://127.0.0.1:" + std::to_string(ports[1]),
                 "http://localhost:" + std::to_string(ports[2]));
    }

    void UseHosts(const std::string& service, const std::string& files, const std::string& web) {
        dir.Write("build/CMakeCache.txt", "KORVANE_WEB_SERVICE_URL:STRING=" + service +
                                              "\nKORVANE_FILE_HOST:STRING=" + files +
                                              "\nKORVANE_WEB_HOST:STRING=" + web + "\n");
    }

    // The program: a shell script body; it runs with OUT naming the test's folder.
    void UseProgram(const std::string& body) {
        const fs::path program = dir / "build/bin/Korvane";
        dir.Write("build/bin/Korvane", "#!/bin/bash\n" + body + "\n");
        fs::permissions(program, fs::perms::owner_all);
    }

    std::map<std::string, std::string> Environment() const {
        return {{"HOME", (dir / "home").string()},  {"XDG_DATA_HOME", (dir / "data").string()},
                {"DISPLAY", ":e2e"},                {"WAYLAND_DISPLAY", ""},
                {"OUT", dir.str()},                 {"LD_PRELOAD", ""}};
    }

    std::vector<std::string> Command(std::vector<std::string> args) const {
        args.insert(args.begin(), {RUN_BUILT_SCRIPT, (dir / "build").string()});
        return args;
    }

    int RunScript(std::vector<std::string> args) { return e2e::Run(Command(args), Environment(), dir / "log"); }
    std::string Log() const { return e2e::ReadFile(dir / "log"); }
    bool AnyPortAnswers() const {
        for (int port : ports)
            if (e2e::Answers(port)) return true;
        return false;
    }
    // Shell words that fail the program unless every service port answers.
    std::string ExpectServiceUp() const {
        std::string text;
        for (int port : ports)
            text += "(exec 3<>/dev/tcp/127.0.0.1/" + std::to_string(port) + ") || exit 40\n";
        return text;
    }

    testing_support::TempDir dir;
    std::vector<int> ports;
};

TEST_F(RunScriptTest, ServiceRunsForTheProgramsLifeWithItsDatabaseInTheUsersDataFolder) {
    UseProgram(ExpectServiceUp() + "printf '%s|' \"$@\" > \"$OUT/args\"\nexit 7");
    EXPECT_EQ(RunScript({"--lang", "two words"}), 7) << Log();
    EXPECT_EQ(e2e::ReadFile(dir / "args"), "--lang|two words|");
    EXPECT_FALSE(AnyPortAnswers()) << "the service outlived the program";
    const fs::path data = dir / "data/korvane";
    ASSERT_TRUE(fs::exists(data / "webservice.sqlite3")) << Log();
    EXPECT_EQ(fs::status(data).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(data / "webservice.sqlite3").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(data / "webservice.ready")) << "the admin token outlived the service";
}

TEST_F(RunScriptTest, DataFolderDefaultsToTheOneInHome) {
    UseProgram(ExpectServiceUp());
    auto env = Environment();
    env["XDG_DATA_HOME"] = "";
    EXPECT_EQ(e2e::Run(Command({}), env, dir / "log"), 0) << Log();
    EXPECT_TRUE(fs::exists(dir / "home/.local/share/korvane/webservice.sqlite3")) << Log();
}

// Waits until a process of the group runs `program` (its exec done), or gives up after a while.
bool WaitUntilGroupRuns(pid_t group, const std::string& program) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < until) {
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ec)) {
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
            std::istringstream fields(line.substr(line.rfind(')') + 1));
            char state = 0;
            pid_t parent = 0, pgrp = 0;
            if (!(fields >> state >> parent >> pgrp) || pgrp != group) continue;
            if (fs::read_symlink(entry.path() / "exe", ec).filename() == program) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST_F(RunScriptTest, CtrlCStopsProgramAndService) {
    // The signal goes out only once the program is the one process that dies of it. Sent earlier, a
    // shell waiting for a child that ends normally (a marker's touch, say) takes it as handled and runs
    // on, and the script then waits for a sleep that nothing ends.
    UseProgram(ExpectServiceUp() + "exec sleep 600");
    e2e::Process script(Command({}), Environment(), dir / "log");
    ASSERT_TRUE(script.Started());
    ASSERT_TRUE(WaitUntilGroupRuns(script.Pid(), "sleep")) << Log();
    script.SignalGroup(SIGINT);
    EXPECT_EQ(script.Wait(), 130) << Log();
    EXPECT_FALSE(AnyPortAnswers()) << "the service outlived the program";
}

TEST_F(RunScriptTest, ServiceThatAlreadyAnswersIsReusedAndLeftRunning) {
    const fs::path ready = dir / "ready.json";
    e2e::Process service({WEBSERVICE_PROGRAM, "--db", (dir / "own.sqlite3").string(), "--service-port", "0",
                          "--file-port", "0", "--web-port", "0", "--ready-file", ready.string(), "--quiet"},
                         {}, dir / "service.log");
    ASSERT_TRUE(e2e::WaitForFile(ready)) << e2e::ReadFile(dir / "service.log");
    const std::string text = e2e::ReadFile(ready);
    auto port = [&](const std::string& key) {
        std::smatch match;
        EXPECT_TRUE(std::regex_search(text, match, std::regex("\"" + key + "\":([0-9]+)"))) << text;
        return std::stoi(match[1]);
    };
    ports = {port("service"), port("files"), port("web")};
    UseHosts("http://127.0.0.1:" + std::to_string(ports[0]) + "/dev/",
             "https://127.0.0.1:" + std::to_string(ports[1]), "http://127.0.0.1:" + std::to_string(ports[2]));
    UseProgram(ExpectServiceUp());

    EXPECT_EQ(RunScript({}), 0) << Log();
    EXPECT_FALSE(fs::exists(dir / "data/korvane/webservice.sqlite3"));
    for (int p : ports)
        EXPECT_TRUE(e2e::Answers(p)) << "the script stopped a service it did not start";
    service.Signal(SIGTERM);
    EXPECT_EQ(service.Wait(), 0);
}

TEST_F(RunScriptTest, HostsElsewhereStartNoService) {
    UseHosts("https://service.example.invalid/dev/", "https://files.example.invalid",
             "http://127.0.0.1:" + std::to_string(ports[2]));
    UseProgram("exit 0");
    EXPECT_EQ(RunScript({}), 0) << Log();
    EXPECT_FALSE(fs::exists(dir / "data/korvane")) << Log();
}

TEST_F(RunScriptTest, PortTakenBySomethingElseIsReportedAndProgramNotStarted) {
    UseProgram("touch \"$OUT/ran\"");
    // Something that is not the service holds the file host's port.
    const int squatter = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(ports[1]));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(squatter, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(squatter, 4), 0);
    EXPECT_EQ(RunScript({}), 1) << Log();
    EXPECT_FALSE(fs::exists(dir / "ran"));
    EXPECT_NE(Log().find("did not start"), std::string::npos) << Log();
    close(squatter);
}

TEST_F(RunScriptTest, SimulatedControllerIsPluggedInForTheProgram) {
    UseProgram(ExpectServiceUp() + "case $LD_PRELOAD in *libumockdev-preload*) ;; *) exit 41;; esac\n"
                                   "ls \"$UMOCKDEV_DIR\"/dev/bus/usb/001/ > \"$OUT/nodes\" || exit 42\n"
                                   "printf '%s|' \"$@\" > \"$OUT/args\"");
    EXPECT_EQ(RunScript({"--simulated", "Vandrel", "-x"}), 0) << Log();
    EXPECT_FALSE(e2e::ReadFile(dir / "nodes").empty());
    EXPECT_EQ(e2e::ReadFile(dir / "args"), "-x|");
    EXPECT_FALSE(AnyPortAnswers());
}

// The program restarts itself through Restart.sh (a change of skin): the copy finds the simulated
// controller and the service still there, and its status is the script's. --wireless reaches the
// simulated controller.
TEST_F(RunScriptTest, AProgramRestartedThroughItsRestartScriptKeepsTheControllerAndTheService) {
    fs::copy_file(RESTART_SCRIPT, dir / "build/bin/Restart.sh");
    UseProgram(ExpectServiceUp() + R"(ls "$UMOCKDEV_DIR"/dev/bus/usb/001/ > "$OUT/nodes" || exit 42
if [ -e "$OUT/first" ]; then exit 7; fi
touch "$OUT/first"
"$(dirname "$0")/Restart.sh" "$(dirname "$0")/" Korvane &
exit 0)");
    EXPECT_EQ(RunScript({"--simulated", "--wireless", "Vandrel"}), 7) << Log();
    EXPECT_TRUE(fs::exists(dir / "first"));
    EXPECT_FALSE(e2e::ReadFile(dir / "nodes").empty());
    EXPECT_FALSE(AnyPortAnswers()) << "the service outlived the program";
    EXPECT_NE(Log().find("by its wireless connection"), std::string::npos) << Log();
}

TEST_F(RunScriptTest, UnknownSimulatedModelStartsNothing) {
    UseProgram("touch \"$OUT/ran\"");
    EXPECT_EQ(RunScript({"--simulated", "Gizmo"}), 2) << Log();
    EXPECT_FALSE(fs::exists(dir / "ran"));
    EXPECT_FALSE(fs::exists(dir / "data/korvane"));
    EXPECT_NE(Log().find("Vandrel"), std::string::npos) << Log();
}

TEST_F(RunScriptTest, WithoutADisplayNothingStarts) {
    UseProgram("touch \"$OUT/ran\"");
    auto env = Environment();
    env["DISPLAY"] = "";
    EXPECT_EQ(e2e::Run(Command({}), env, dir / "log"), 2) << Log();
    EXPECT_FALSE(fs::exists(dir / "ran"));
    EXPECT_NE(Log().find("DISPLAY"), std::string::npos) << Log();
}

} // namespace
