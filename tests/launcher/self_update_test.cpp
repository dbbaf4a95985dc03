// The self-update chain: the old program, the update copy that waits for it and installs the update,
// and the installed program that deletes the update copy and starts normally.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <windows.h>

#include "LauncherProcess.h"

namespace {
namespace fs = std::filesystem;
using launcher_test::Outcome;
using launcher_test::ProgramFolder;

// A process that runs until it is ended, with an inheritable handle the update copy can wait on.
class OldProgram {
public:
    OldProgram() {
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        STARTUPINFOW si{};
        si.cb = sizeof si;
        wchar_t line[] = L"/bin/sleep 600";
        EXPECT_TRUE(CreateProcessW(nullptr, line, &sa, nullptr, FALSE, 0, nullptr, nullptr, &si, &m_pi));
        CloseHandle(m_pi.hThread);
    }
    ~OldProgram() {
        End();
        CloseHandle(m_pi.hProcess);
    }
    void End() {
        if (m_ended) return;
        m_ended = true;
        TerminateProcess(m_pi.hProcess, 0);
        EXPECT_EQ(WaitForSingleObject(m_pi.hProcess, 60000), WAIT_OBJECT_0);
    }
    std::string HandleNumber() const { return std::to_string(reinterpret_cast<uintptr_t>(m_pi.hProcess)); }

private:
    PROCESS_INFORMATION m_pi{};
    bool m_ended = false;
};

// The update folder holding a runnable copy of the program, with the platform and user-interface
// libraries of the program folder linked beside it (links are not part of an update).
fs::path LayOutUpdate(const ProgramFolder& folder) {
    const fs::path update = folder.updateFolder();
    fs::create_directories(update);
    fs::copy_file(KORVANE_EXE, update / "Korvane");
    for (const char* library : {"libplatform-win32.so", "libLumisk.so"})
        fs::create_symlink(fs::read_symlink(folder.dir() / library), update / library);
    return update / "Korvane";
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(SelfUpdateTest, UpdateCopyWaitsInstallsAndHandsOverToTheInstalledProgram) {
    ProgramFolder folder(TEST_LUMISK_QUITS);
    const fs::path dir = folder.dir();
    const fs::path copy = LayOutUpdate(folder);
    const fs::path update = folder.updateFolder();
    std::ofstream(folder.program(), std::ios::app) << "old build";
    folder.WriteFile(dir / "data.txt", "old data");
    folder.WriteFile(dir / "locked.txt", "old locked");
    folder.WriteFile(update / "data.txt", "new data");
    folder.WriteFile(update / "extra.txt", "extra");
    folder.WriteFile(update / "locked.txt", "new locked");
    fs::permissions(update / "locked.txt", fs::perms::none, fs::perm_options::replace); // its copy fails
    // Another program of the update, listed after Korvane: only the one named like the installed
    // program is started.
    folder.WriteFile(update / "Zeta", "#!/bin/sh\necho zeta started\n");
    fs::permissions(update / "Zeta", fs::perms::owner_all, fs::perm_options::replace);

    OldProgram old;
    launcher_test::Child child = folder.Start({old.HandleNumber(), folder.program().string()}, copy);
    EXPECT_EQ(ProgramFolder::ReadFile(dir / "data.txt"), "old data");
    EXPECT_FALSE(child.HasEnded()) << child.output();
    old.End();
    // The installed program writes into the same output: its end is the output's end.
    Outcome outcome = child.Finish();
    ASSERT_TRUE(outcome.exited) << outcome.output;
    EXPECT_EQ(outcome.status, 0) << outcome.output;

    EXPECT_EQ(ProgramFolder::ReadFile(dir / "data.txt"), "new data");
    EXPECT_EQ(ProgramFolder::ReadFile(dir / "extra.txt"), "extra");
    EXPECT_EQ(ProgramFolder::ReadFile(dir / "locked.txt"), "old locked");
    EXPECT_EQ(ProgramFolder::ReadFile(folder.program()), ProgramFolder::ReadFile(KORVANE_EXE));
    EXPECT_NE(fs::status(folder.program()).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_NE(fs::status(dir / "Zeta").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_TRUE(Contains(outcome.output, "debug: Move File1:" + (update / "locked.txt").string() +
                                             ", File2:" + (dir / "locked.txt").string() +
                                             " fail! error code:5"))
        << outcome.output;
    // No temporary file of the failed copy is left behind.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_FALSE(Contains(entry.path().filename().string(), ".update-")) << entry.path();

    EXPECT_TRUE(Contains(outcome.output, "lumisk: create")) << outcome.output;
    EXPECT_FALSE(Contains(outcome.output, "zeta started")) << outcome.output;
    EXPECT_FALSE(fs::exists(copy)) << "the installed program deletes the update copy";
    EXPECT_FALSE(fs::exists(update / "data.txt"));
    EXPECT_TRUE(fs::exists(update / "locked.txt"));
}

TEST(SelfUpdateTest, HandleThatCannotBeWaitedOnFailsAtOnce) {
    for (const char* number : {"12345", "abc", "-4", ""}) {
        ProgramFolder folder(TEST_LUMISK_QUITS);
        const fs::path copy = LayOutUpdate(folder);
        folder.WriteFile(folder.updateFolder() / "data.txt", "new data");
        Outcome outcome = folder.Start({number, folder.program().string()}, copy).Finish();
        ASSERT_TRUE(outcome.exited) << number << "\n" << outcome.output;
        EXPECT_EQ(outcome.status, 4) << number << "\n" << outcome.output;
        EXPECT_TRUE(
            Contains(outcome.output, std::string("debug: Wait for handle:") + number + " fail! error code:6"))
            << outcome.output;
        EXPECT_FALSE(fs::exists(folder.dir() / "data.txt")) << number;
        EXPECT_FALSE(Contains(outcome.output, "lumisk:")) << outcome.output;
    }
}

TEST(SelfUpdateTest, EndedOldProgramAndNoUpdateGiveANormalStart) {
    ProgramFolder folder(TEST_LUMISK_QUITS);
    OldProgram old;
    old.End();
    Outcome outcome = folder.Run({old.HandleNumber(), folder.program().string(), "ignored third"});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_TRUE(Contains(outcome.output, "lumisk: create")) << outcome.output;
}

struct CleanUpCase {
    const char* name;
    const char* argument; // relative to the test's update folder ("@self": the running copy's path)
    bool deleted;
};

void PrintTo(const CleanUpCase& c, std::ostream* os) {
    *os << c.name;
}

class SelfUpdateCleanUpTest : public testing::TestWithParam<CleanUpCase> {};

// The one-argument form: only a regular file directly inside the update folder goes; the start goes
// on normally in every case.
TEST_P(SelfUpdateCleanUpTest, DeletesOnlyAnUpdateCopyThenStartsNormally) {
    const CleanUpCase& c = GetParam();
    ProgramFolder folder(TEST_LUMISK_QUITS);
    const fs::path update = folder.updateFolder();
    const fs::path runner = LayOutUpdate(folder);
    folder.WriteFile(update / "old copy", "the copy that ran the update");
    folder.WriteFile(update / "sub" / "nested", "nested");
    folder.WriteFile(folder.dir() / "outside.txt", "outside");
    fs::create_symlink(folder.dir() / "outside.txt", update / "link");

    const std::string arg = c.argument;
    const fs::path target = arg == "@self"  ? runner
                            : arg[0] == '/' ? folder.dir() / arg.substr(1)
                                            : update / arg;
    const bool existed = fs::exists(fs::symlink_status(target));
    Outcome outcome = folder.Start({target.string()}, runner).Finish();
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_TRUE(Contains(outcome.output, "lumisk: create")) << outcome.output;
    EXPECT_EQ(fs::exists(fs::symlink_status(target)), existed && !c.deleted) << target;
    EXPECT_EQ(ProgramFolder::ReadFile(folder.dir() / "outside.txt"), "outside");
}

INSTANTIATE_TEST_SUITE_P(Arguments, SelfUpdateCleanUpTest,
                         testing::Values(CleanUpCase{"FileInTheUpdateFolder", "old copy", true},
                                         CleanUpCase{"MissingFile", "gone", false},
                                         CleanUpCase{"FileOutsideTheUpdateFolder", "/outside.txt", false},
                                         CleanUpCase{"LinkInTheUpdateFolder", "link", false},
                                         CleanUpCase{"FileInASubFolder", "sub/nested", false},
                                         CleanUpCase{"SubFolder", "sub", false},
                                         CleanUpCase{"UpdateFolderWithDotDot", "sub/../old copy", true},
                                         CleanUpCase{"TheRunningProgram", "@self", false}),
                         [](const testing::TestParamInfo<CleanUpCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
