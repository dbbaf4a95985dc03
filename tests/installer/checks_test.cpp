// The installer checks through the installer's stack: each export pops its argument, pushes one
// decimal result and leaves what lies below untouched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PluginCall.h"
#include "TempDir.h"

namespace {

using installer_test::CallOnStack;
using Texts = std::vector<std::string>;

const std::string kBelow = "kept below";

struct Case {
    std::string argument;
    std::string pushed;
};

// Runs each case on a stack with one more text below the argument.
void ExpectPushes(const char* exportName, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(exportName) + "(\"" + c.argument.substr(0, 40) + "\", " +
                     std::to_string(c.argument.size()) + " chars)");
        EXPECT_EQ(CallOnStack(exportName, {c.argument, kBelow}), (Texts{c.pushed, kBelow}));
    }
}

TEST(IsLegalPort, AcceptsExactly1025To65534InEveryNumberForm) {
    const std::string octalPadding(122, '0');
    ExpectPushes("IsLegalPort", {
                                    {"1025", "1"},
                                    {"65534", "1"},
                                    {"1024", "0"},
                                    {"65535", "0"},
                                    {"8080", "1"},
                                    {"0x401", "1"},
                                    {"0X401", "1"},
                                    {"0x400", "0"},
                                    {"0xFFFE", "1"},
                                    {"0xfffe", "1"},
                                    {"0xFFFF", "0"},
                                    {"02001", "1"},
                                    {"02000", "0"},
                                    {"0177776", "1"},
                                    {"0177777", "0"},
                                    {"-80", "0"},
                                    {"-1025", "0"},
                                    {"abc", "0"},
                                    {"", "0"},
                                    {"0", "0"},
                                    {"0x", "0"},
                                    // Reading stops at the first character that does not fit its base.
                                    {"1025abc", "1"},
                                    {"0x401g", "1"},
                                    {"020019", "1"},
                                    {"0800", "0"},
                                    {"1025.5", "1"},
                                    {"+1025", "0"},
                                    {" 1025", "0"},
                                    // At most 127 characters are read: the trailing 77 (0200177 = 65663) is cut.
                                    {octalPadding + "02001", "1"},
                                    {octalPadding + "0200177", "1"},
                                });
}

TEST(IsRealIP, RefusesOnlyTheNullAddressAndForeignCharacters) {
    ExpectPushes("IsRealIP", {
                                 {"0.0.0.0", "0"},
                                 {"192.168.1.1", "1"},
                                 {"1..2", "1"},
                                 {"::1", "1"},
                                 {"999.1", "1"},
                                 {"00.0.0.0", "1"},
                                 {"0.0.0.0.", "1"},
                                 {"", "1"},
                                 {"a.b.c.d", "0"},
                                 {"1.2.3.4 ", "0"},
                                 {" 1.2.3.4", "0"},
                                 {"0.0.0.0 ", "0"},
                                 {"fe80::1", "0"},
                                 {"1.2.3.4/24", "0"},
                                 // Texts are read into 256 bytes: what lies beyond 255 characters is cut.
                                 {std::string(255, '1') + "x", "1"},
                                 {std::string(254, '1') + "x", "0"},
                             });
}

TEST(IsFileExists, TellsWhetherAPathMayBeRead) {
    testing_support::TempDir dir;
    dir.Write("present", "data");
    // A file whose path is exactly 255 characters long, the most a popped text keeps.
    const std::string base = dir.str() + "/";
    ASSERT_LT(base.size(), 200u);
    const std::string longest = base + std::string(255 - base.size(), 'f');
    const std::string tooLong = base + std::string(256 - base.size(), 'g');
    dir.Write(std::filesystem::path(longest).filename().string(), "");
    dir.Write(std::filesystem::path(tooLong).filename().string(), "");
    ExpectPushes("IsFileExists", {
                                     {base + "present", "1"},
                                     {dir.str(), "1"},
                                     {base + "missing", "0"},
                                     {base + "missing/present", "0"},
                                     {base + "present/", "0"},
                                     {"", "0"},
                                     {longest, "1"},
                                     {longest + "/and a tail the buffer has no room for", "1"},
                                     {tooLong, "0"},
                                 });
}

TEST(IsXPsp3Or2K3sp2Early, ThisSystemIsNotOlderThanTheServicePackLevels) {
    // The system reports Windows 10 without service pack; nothing is popped.
    EXPECT_EQ(CallOnStack("IsXPsp3Or2K3sp2Early", {kBelow}), (Texts{"0", kBelow}));
    EXPECT_EQ(CallOnStack("IsXPsp3Or2K3sp2Early", {}), Texts{"0"});
    auto plain = installer_test::PlainFunction<int (*)()>("IsXPsp3Or2K3sp2EarlyImpl");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain(), 0);
}

TEST(InstallerExports, AnEmptyStackReadsAsAnEmptyTextOrZero) {
    struct EmptyCase {
        const char* exportName;
        const char* pushed;
    };
    for (const EmptyCase& c : {EmptyCase{"IsFileExists", "0"}, EmptyCase{"IsLegalPort", "0"},
                               EmptyCase{"IsRealIP", "1"}, EmptyCase{"NSISTerminateProcess", "1"}}) {
        SCOPED_TRACE(c.exportName);
        EXPECT_EQ(CallOnStack(c.exportName, {}), Texts{c.pushed});
    }
}

TEST(PlainChecks, GiveTheExportsAnswersForADirectArgument) {
    auto port = installer_test::PlainFunction<int (*)(unsigned)>("IsLegalPortImpl");
    auto address = installer_test::PlainFunction<int (*)(const char*)>("IsRealIPImpl");
    auto file = installer_test::PlainFunction<int (*)(const char*)>("IsFileExistsImpl");
    ASSERT_TRUE(port && address && file);
    EXPECT_EQ(port(1025), 1);
    EXPECT_EQ(port(65534), 1);
    EXPECT_EQ(port(1024), 0);
    EXPECT_EQ(port(65535), 0);
    EXPECT_EQ(port(static_cast<unsigned>(-1025)), 0);
    EXPECT_EQ(address("10.0.0.1"), 1);
    EXPECT_EQ(address("0.0.0.0"), 0);
    EXPECT_EQ(address(nullptr), 0);
    EXPECT_EQ(file("/"), 1);
    EXPECT_EQ(file(nullptr), 0);
}

// ---- the harness program

struct HarnessRun {
    int status = -1;
    std::string out;
};

HarnessRun RunHarness(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = PELLINOR_HARNESS;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    HarnessRun run;
    if (pipe2(fds, O_CLOEXEC) != 0) return run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) run.out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(HarnessProgram, CallsAnExportByNameAndPrintsTheStackTopFirst) {
    HarnessRun run = RunHarness({PELLINOR_LIBRARY, "IsLegalPort", "0x401", "next"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "1\nnext\n");
    run = RunHarness({"--string-size", "8", PELLINOR_LIBRARY, "IsRealIP", "1.2.3.4"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "1\n");
}

TEST(HarnessProgram, RefusesAMissingExportALibraryItCannotLoadAndAnOverlongArgument) {
    EXPECT_EQ(RunHarness({PELLINOR_LIBRARY, "NoSuchExport"}).status, 2);
    EXPECT_EQ(RunHarness({"/nonexistent/libPellinor.so", "IsRealIP"}).status, 2);
    EXPECT_EQ(RunHarness({"--string-size", "4", PELLINOR_LIBRARY, "IsRealIP", "1.2.3.4"}).status, 2);
    EXPECT_EQ(RunHarness({PELLINOR_LIBRARY}).status, 2);
}

} // namespace
