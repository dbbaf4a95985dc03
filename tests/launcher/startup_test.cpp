// The program's start and end with each kind of user-interface library, and one running copy per
// edition.
#include <gtest/gtest.h>

#include <csignal>

#include <windows.h>

#include "LauncherProcess.h"
#include "WindowMessages.h"

namespace {
using launcher_test::Outcome;
using launcher_test::ProgramFolder;

constexpr char kBrokenInstall[] = "Veltrano: 文件损坏,或程序不完整。请重新安装!";

struct StartCase {
    const char* name;
    const char* lumisk; // empty: no library in the folder
    int status;
    std::vector<const char*> present; // output lines that must appear, in this order
    std::vector<const char*> absent;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class LauncherStartTest : public testing::TestWithParam<StartCase> {};

TEST_P(LauncherStartTest, EndsWithItsStatusAndTellsTheUserWhy) {
    const StartCase& c = GetParam();
    ProgramFolder folder(c.lumisk);
    Outcome outcome = folder.Run({});
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.status << "\n" << outcome.output;
    EXPECT_EQ(outcome.status, c.status) << outcome.output;
    size_t at = 0;
    for (const char* line : c.present) {
        size_t found = outcome.output.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << outcome.output;
        if (found != std::string::npos) at = found;
    }
    for (const char* line : c.absent)
        EXPECT_EQ(outcome.output.find(line), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(UiLibraries, LauncherStartTest,
                         testing::Values(StartCase{"WorksAndQuits",
                                                   TEST_LUMISK_QUITS,
                                                   0,
                                                   {"lumisk: loaded", "lumisk: create", "lumisk: run",
                                                    "lumisk: run end", "lumisk: unloaded"},
                                                   {"Veltrano:"}},
                                         StartCase{"Missing", "", 1, {kBrokenInstall}, {"lumisk:"}},
                                         StartCase{"WithoutOrdinal2",
                                                   TEST_LUMISK_NO_RUN,
                                                   1,
                                                   {"lumisk: loaded", "lumisk: unloaded", kBrokenInstall},
                                                   {"lumisk: create", "lumisk: run"}},
                                         StartCase{"CreateReturnsNull",
                                                   TEST_LUMISK_NULL_CREATE,
                                                   2,
                                                   {"lumisk: create", "lumisk: unloaded",
                                                    "Veltrano: The user interface could not start"},
                                                   {"lumisk: run", kBrokenInstall}}),
                         [](const testing::TestParamInfo<StartCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(LauncherStartTest, LibraryCrashingAtLoadEndsTheProgramByItsSignal) {
    ProgramFolder folder(TEST_LUMISK_CRASH);
    Outcome outcome = folder.Run({});
    EXPECT_FALSE(outcome.exited) << "status " << outcome.status << "\n" << outcome.output;
    EXPECT_EQ(outcome.status, SIGSEGV);
    EXPECT_NE(outcome.output.find("lumisk: loaded"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("lumisk: create"), std::string::npos) << outcome.output;
}

TEST(LauncherSingleInstanceTest, SecondCopyRestoresTheFirstAndEnds) {
    ProgramFolder folder(TEST_LUMISK_RESIDENT);
    launcher_test::Child first = folder.Start({});
    ASSERT_TRUE(first.WaitForLine("lumisk: run")) << first.output();

    Outcome second = folder.Run({});
    EXPECT_TRUE(second.exited);
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output.find("lumisk:"), std::string::npos) << "the second copy loaded the library:\n"
                                                                << second.output;
    ASSERT_TRUE(first.WaitForLine("lumisk: restored 1")) << first.output();
    EXPECT_FALSE(first.HasEnded());

    // The library of this test quits on its second restore: the first copy then ends normally.
    Outcome third = folder.Run({});
    EXPECT_EQ(third.status, 0) << third.output;
    Outcome end = first.Finish();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0) << end.output;
    EXPECT_NE(end.output.find("lumisk: restored 2"), std::string::npos) << end.output;
    EXPECT_NE(end.output.find("lumisk: unloaded"), std::string::npos) << end.output;

    // The mutex went with the first copy: the next copy is a first copy again.
    launcher_test::Child next = folder.Start({});
    EXPECT_TRUE(next.WaitForLine("lumisk: run")) << next.output();
}

// Another process of the user may only ask the running copy to come to the front: a posted
// WM_INIT_WND (which would load the library a second time) is dropped.
TEST(LauncherSingleInstanceTest, HiddenWindowTakesOnlyTheRestoreMessageFromOtherProcesses) {
    ProgramFolder folder(TEST_LUMISK_RESIDENT);
    launcher_test::Child first = folder.Start({});
    ASSERT_TRUE(first.WaitForLine("lumisk: run")) << first.output();
    // This process looks in the copy's runtime folder, as a process of the same session would.
    ASSERT_EQ(setenv("XDG_RUNTIME_DIR", folder.runtime().c_str(), 1), 0);
    HWND hidden = FindWindowExW(HWND_MESSAGE, nullptr, L"_Veltrano_Class__Skin0", L"Veltrano_Skin0");
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(PostMessageW(hidden, WM_INIT_WND, 0, 0));
    EXPECT_TRUE(PostMessageW(hidden, WM_RESTORE_WND, 0, 0));
    ASSERT_TRUE(first.WaitForLine("lumisk: restored 1")) << first.output();
    EXPECT_TRUE(PostMessageW(hidden, WM_RESTORE_WND, 0, 0));
    Outcome end = first.Finish();
    EXPECT_EQ(end.status, 0) << end.output;
    size_t creates = 0;
    for (size_t at = end.output.find("lumisk: create"); at != std::string::npos;
         at = end.output.find("lumisk: create", at + 1))
        ++creates;
    EXPECT_EQ(creates, 1u) << end.output;
}

TEST(LauncherSingleInstanceTest, CopiesOfAnotherEditionRunBesideEachOther) {
    ProgramFolder folder(TEST_LUMISK_RESIDENT);
    ProgramFolder partner(TEST_LUMISK_RESIDENT);
    partner.WriteFile(partner.dir() / "Skin.ini", "[General]\nSkin=1\n");
    // One runtime folder for both, as for two copies of one user.
    std::filesystem::remove(partner.runtime());
    std::filesystem::create_directory_symlink(folder.runtime(), partner.runtime());

    launcher_test::Child first = folder.Start({});
    ASSERT_TRUE(first.WaitForLine("lumisk: run")) << first.output();
    launcher_test::Child other = partner.Start({});
    EXPECT_TRUE(other.WaitForLine("lumisk: run")) << other.output();
    EXPECT_FALSE(first.HasEnded());
}

} // namespace
