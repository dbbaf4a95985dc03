// Restart.sh: it waits until no process runs the program any more, then starts it again from its
// folder; a folder with blanks arrives quoted; a missing program starts nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Waits for `done` with a generous bound, for a loaded machine.
bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit status, or -1 when the process is still running.
int Reap(pid_t pid, bool wait) {
    int status = 0;
    if (waitpid(pid, &status, wait ? 0 : WNOHANG) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RestartScript : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder);
        fs::copy_file(PROBE, program);
        fs::copy_file(RESTART_SCRIPT, folder / "Restart.sh");
    }
    int RunScript(const std::string& folderArgument, const std::string& name) {
        const pid_t pid = Spawn({"/bin/sh", (folder / "Restart.sh").string(), folderArgument, name});
        return pid < 0 ? -1 : Reap(pid, true);
    }

    testing_support::TempDir root;
    fs::path folder = root.path() / "program folder";
    fs::path program = folder / "Korvane";
};

TEST_F(RestartScript, WaitsForTheRunningCopyToQuitThenStartsTheProgramInItsFolder) {
    const fs::path fifo = root.path() / "hold";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const pid_t running = Spawn({program.string(), "hold", fifo.string()});
    ASSERT_GT(running, 0);
    // Returns once the copy has opened it; the script must not inherit it.
    const int holdWriter = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(holdWriter, 0);

    const pid_t script =
        Spawn({"/bin/sh", (folder / "Restart.sh").string(), folder.string() + "/", "Korvane"});
    ASSERT_GT(script, 0);
    // However long it looks, it starts nothing while the copy runs.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Reap(script, false), -1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(fs::exists(folder / "started"));

    close(holdWriter); // the copy quits
    EXPECT_EQ(Reap(running, true), 0);
    EXPECT_EQ(Reap(script, true), 0);
    ASSERT_TRUE(WaitFor([&] { return Read(folder / "started").find('\n') != std::string::npos; }));
    // Started from its folder, without arguments.
    EXPECT_EQ(Read(folder / "started"), fs::canonical(folder).string() + "\n1\n");
}

TEST_F(RestartScript, StartsAtOnceWhenNoCopyRunsAndTakesTheFolderWithoutItsSeparator) {
    EXPECT_EQ(RunScript(folder.string(), "Korvane"), 0);
    EXPECT_TRUE(WaitFor([&] { return Read(folder / "started").find('\n') != std::string::npos; }));
}

TEST_F(RestartScript, AMissingProgramOrArgumentStartsNothing) {
    EXPECT_EQ(RunScript(folder.string() + "/", "Missing"), 2);
    EXPECT_EQ(RunScript(folder.string() + "/", ""), 2);
    EXPECT_EQ(RunScript("", "Korvane"), 2);
    EXPECT_FALSE(fs::exists(folder / "started"));
}

} // namespace
