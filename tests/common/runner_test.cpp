// The command-line runner: starting, capturing output, time-outs, quoting and the polling form.
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "CmdLineExecuter.h"
#include "ProgramFolder.h"
#include "TempDir.h"

namespace {

using platform::win32::Utf8ToWide;
using platform::win32::WideToUtf8;

std::vector<std::filesystem::path> TempFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(common_test::TempFolder())) files.push_back(e.path());
    return files;
}

// The children of this process that still run (one that has ended and only waits to be reaped does
// not count). Found this way the program under test needs to have done nothing before the time-out, so
// a late start on a loaded machine changes nothing.
std::vector<pid_t> RunningChildren() {
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(line.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == getpid() && state != 'Z') children.push_back(std::stoi(name));
    }
    return children;
}

std::wstring Command(const std::vector<std::wstring>& args) {
    std::wstring cmd;
    EXPECT_TRUE(CCmdLineExecuter::MakeCommandLine(args, cmd));
    return cmd;
}

TEST(Runner, ReportsAProgramThatCannotBeStarted) {
    std::wstring error;
    EXPECT_FALSE(CCmdLineExecuter::ExecuteAndSaveStdOutputToFile(
        L"/nonexistent/7za x", (common_test::TempFolder() / "out.txt").wstring(), error, 5000, true, true));
    EXPECT_EQ(error.rfind(L"CreateProcess failed, return : 0, ErrorCode : 2, ErrorMsg: 2 : ", 0), 0u) << WideToUtf8(error);

    std::wstring output = L"stale", getError;
    EXPECT_TRUE(CCmdLineExecuter::ExecuteAndGetStdOutput(L"/nonexistent/7za x", output, getError, 5000, false, true))
        << "the empty output file reads back";
    EXPECT_EQ(output, L"");
    EXPECT_EQ(getError.rfind(L"CreateProcess failed", 0), 0u);
    std::filesystem::remove(common_test::TempFolder() / "out.txt");
    EXPECT_TRUE(TempFiles().empty()) << "the temporary output file is deleted";
}

TEST(Runner, CapturesStandardOutputAndErrorAndDeletesItsFile) {
    std::wstring output, error;
    ASSERT_TRUE(CCmdLineExecuter::ExecuteAndGetStdOutput(
        Command({L"/bin/sh", L"-c", L"echo Everything is Ok; echo 'ERROR: broken' >&2; printf '\\344\\270\\226'"}),
        output, error, 10000, false, true));
    EXPECT_EQ(output, L"Everything is Ok\nERROR: broken\n\u4E16");
    EXPECT_TRUE(error.empty()) << WideToUtf8(error);
    EXPECT_TRUE(TempFiles().empty());
}

TEST(Runner, EmptiesTheOutputFileBeforeEachRun) {
    testing_support::TempDir dir;
    dir.Write("out.txt", "an older and much longer output\n");
    std::wstring error;
    ASSERT_TRUE(CCmdLineExecuter::ExecuteAndSaveStdOutputToFile(Command({L"/bin/echo", L"new"}),
                                                                (dir / "out.txt").wstring(), error, 10000, false,
                                                                false));
    EXPECT_EQ(dir.Read("out.txt"), "new\n");
}

TEST(Runner, PassesPathsAndArgumentsWithBlanksAndQuotesWhole) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "tool folder");
    std::filesystem::create_symlink("/usr/bin/printf", dir / "tool folder" / "print args");
    std::vector<std::wstring> args = {(dir / "tool folder" / "print args").wstring(), L"[%s]\\n", L"a b",
                                      L"say \"hi\"", L"back\\slash\\", L"", L"x;$(id)"};
    std::wstring output, error;
    ASSERT_TRUE(CCmdLineExecuter::ExecuteAndGetStdOutput(Command(args), output, error, 10000, false, true));
    EXPECT_EQ(output, L"[a b]\n[say \"hi\"]\n[back\\slash\\]\n[]\n[x;$(id)]\n") << WideToUtf8(error);

    std::wstring line;
    EXPECT_FALSE(CCmdLineExecuter::MakeCommandLine({L"/opt/a\"b"}, line)) << "a program token cannot hold a quote";
    EXPECT_FALSE(CCmdLineExecuter::MakeCommandLine({}, line));
}

TEST(Runner, TakesCommandLinesUpTo999Characters) {
    struct Case {
        size_t length;
        bool runs;
    };
    for (const Case c : {Case{999, true}, Case{1000, false}}) {
        SCOPED_TRACE(c.length);
        std::wstring prefix = L"/usr/bin/printf %s ";
        std::wstring cmd = prefix + std::wstring(c.length - prefix.size(), L'x');
        ASSERT_EQ(cmd.size(), c.length);
        std::wstring output, error;
        CCmdLineExecuter::ExecuteAndGetStdOutput(cmd, output, error, 10000, false, true);
        EXPECT_EQ(output.size(), c.runs ? c.length - prefix.size() : 0u);
        EXPECT_EQ(error.empty(), c.runs) << WideToUtf8(error);
    }
}

TEST(Runner, EndsOrLeavesAProgramThatRunsPastTheTimeOut) {
    for (bool terminate : {true, false}) {
        SCOPED_TRACE(terminate ? "terminate" : "leave running");
        testing_support::TempDir dir;
        std::wstring error;
        EXPECT_FALSE(CCmdLineExecuter::ExecuteAndSaveStdOutputToFile(
            Command({L"/bin/sleep", L"30"}), (dir / "out.txt").wstring(), error, 300, false, terminate));
        EXPECT_EQ(error.rfind(L"WaitForSingleObject return WAIT_TIMEOUT", 0), 0u) << WideToUtf8(error);
        std::vector<pid_t> running = RunningChildren();
        EXPECT_EQ(running.size(), terminate ? 0u : 1u);
        for (pid_t pid : running) kill(pid, SIGKILL);
    }
}

struct Polls {
    int calls = 0;
    std::wstring command;
    std::wstring last;
};

void CountPoll(void* context, std::wstring cmd, std::wstring output) {
    auto* polls = static_cast<Polls*>(context);
    ++polls->calls;
    polls->command = cmd;
    polls->last = output;
}

TEST(RunnerWithCallback, HandsTheOutputToTheCallbackAfterEachPoll) {
    Polls polls;
    std::wstring output, error;
    std::wstring cmd = Command({L"/bin/echo", L"burn", L"done"});
    ASSERT_TRUE(CCmdLineExecuter::ExecuteAndGetStdOutputWithCallback(cmd, output, error, 180000, false, false,
                                                                     &CountPoll, &polls));
    EXPECT_EQ(output, L"burn done\n");
    EXPECT_EQ(polls.calls, 1) << "the program ended during the first poll";
    EXPECT_EQ(polls.command, cmd);
    EXPECT_EQ(polls.last, output);
    EXPECT_TRUE(TempFiles().empty());
}

TEST(RunnerWithCallback, GivesUpAfterTheWholeSecondsOfTheTimeOut) {
    testing_support::TempDir dir;
    Polls polls;
    std::wstring error;
    EXPECT_TRUE(CCmdLineExecuter::ExecuteAndSaveStdOutputToFileWithCallback(
        Command({L"/bin/sleep", L"30"}), (dir / "out.txt").wstring(), error, 1500, false, true, &CountPoll, &polls))
        << "a started program gives true on every path";
    EXPECT_EQ(polls.calls, 2) << "polls at 1000 and 2000 ms";
    EXPECT_EQ(error.rfind(L"WaitForSingleObject return WAIT_TIMEOUT", 0), 0u);
    EXPECT_TRUE(RunningChildren().empty());
}

TEST(RunnerWithCallback, ReportsAProgramThatCannotBeStarted) {
    Polls polls;
    std::wstring error;
    EXPECT_FALSE(CCmdLineExecuter::ExecuteAndSaveStdOutputToFileWithCallback(
        L"/nonexistent/BurnTool", (common_test::TempFolder() / "burn.txt").wstring(), error, 1000, true, true,
        &CountPoll, &polls));
    EXPECT_EQ(polls.calls, 0);
    EXPECT_EQ(error.rfind(L"CreateProcess failed", 0), 0u);
    std::filesystem::remove(common_test::TempFolder() / "burn.txt");
}

} // namespace
