// The clean-up of old log files: what one pass deletes and keeps, and the pass a running program makes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "DeleteLogFileCenter.h"
#include "LauncherProcess.h"
#include "TempDir.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Sets the file's (or, with nofollow, the link's own) last-write time to `age` before now.
void SetAge(const fs::path& path, std::chrono::seconds age, bool nofollow = false) {
    const auto when = std::chrono::system_clock::now() - age;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = ns / 1000000000;
    times[0].tv_nsec = times[1].tv_nsec = ns % 1000000000;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, nofollow ? AT_SYMLINK_NOFOLLOW : 0), 0) << path;
}

void MakeFile(const fs::path& path, std::chrono::seconds age) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "log line\r\n";
    SetAge(path, age);
}

constexpr std::chrono::seconds kDay = 24h;

FILETIME Now() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return now;
}

bool Pass(const fs::path& folder, const std::wstring& pattern, std::wstring* message = nullptr) {
    FILETIME oldest, newest;
    GetOldLogFileBounds(Now(), &oldest, &newest);
    std::wstring text;
    bool ok = DeleteDirAsRecursionByModifyTimeEx(text, folder.wstring(), pattern, oldest, newest);
    if (message) *message = text;
    return ok;
}

struct Expectation {
    const char* path; // relative to the test folder
    bool exists;
};

TEST(LogCleanerTest, DeletesOnlyOldLogsInsideTheFolder) {
    testing_support::TempDir root;
    const fs::path log = root / "Log";
    const fs::path outside = root / "outside";
    MakeFile(log / "eight_days.data", 8 * kDay);
    MakeFile(log / "six_days.data", 6 * kDay);
    MakeFile(log / "eleven_years.data", 4018 * kDay);
    MakeFile(log / "read_only.data", 8 * kDay);
    fs::permissions(log / "read_only.data", fs::perms::owner_read | fs::perms::group_read,
                    fs::perm_options::replace);
    MakeFile(log / "old_folder" / "a.data", 9 * kDay);
    MakeFile(log / "mixed" / "new.data", 1 * kDay);
    MakeFile(log / "mixed" / "old.data", 10 * kDay);
    MakeFile(log / ".hidden" / "a.data", 8 * kDay);
    MakeFile(outside / "victim.data", 8 * kDay);
    MakeFile(outside / "target.data", 8 * kDay);
    fs::create_directory_symlink(outside, log / "folder_link");
    fs::create_symlink(outside / "target.data", log / "file_link.data");
    SetAge(log / "file_link.data", 8 * kDay, true);

    ASSERT_TRUE(Pass(log, L"*.*"));

    const Expectation table[] = {
        {"Log/eight_days.data", false}, {"Log/six_days.data", true},  {"Log/eleven_years.data", true},
        {"Log/read_only.data", false},  {"Log/old_folder", false},    {"Log/mixed/new.data", true},
        {"Log/mixed/old.data", false},  {"Log/.hidden/a.data", true}, {"Log/folder_link", true},
        {"outside/victim.data", true},  {"Log/file_link.data", true}, {"outside/target.data", true},
    };
    for (const Expectation& e : table)
        EXPECT_EQ(fs::exists(fs::symlink_status(root / e.path)), e.exists) << e.path;
    EXPECT_TRUE(fs::is_symlink(log / "folder_link"));
}

TEST(LogCleanerTest, RemovesTheFolderItselfOnceEmptyAndMatchesThePattern) {
    testing_support::TempDir root;
    const fs::path log = root / "Log";
    MakeFile(log / "a.DATA", 8 * kDay);
    MakeFile(log / "b.txt", 8 * kDay);
    ASSERT_TRUE(Pass(log, L" *.data\r\n"));
    EXPECT_FALSE(fs::exists(log / "a.DATA")); // the pattern is matched without regard to case
    EXPECT_TRUE(fs::exists(log / "b.txt"));

    ASSERT_TRUE(Pass(log, L"*.*"));
    EXPECT_FALSE(fs::exists(log));
}

TEST(LogCleanerTest, FolderThatIsALinkIsNotSearched) {
    testing_support::TempDir root;
    MakeFile(root / "real" / "old.data", 8 * kDay);
    fs::create_directory_symlink(root / "real", root / "Log");
    ASSERT_TRUE(Pass(root / "Log", L"*.*"));
    EXPECT_TRUE(fs::exists(root / "real" / "old.data"));
}

TEST(LogCleanerTest, EmptyPathOrPatternTouchesNothing) {
    testing_support::TempDir root;
    MakeFile(root / "Log" / "old.data", 8 * kDay);
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"", L"*.*"}, {L" \r\n", L"*.*"}, {(root / "Log").wstring(), L""}, {(root / "Log").wstring(), L" "}};
    for (const auto& [path, pattern] : cases) {
        std::wstring message;
        EXPECT_FALSE(Pass(path, pattern, &message));
        EXPECT_EQ(message, L"wstringFindPath and wstringFileName cant be empty.");
    }
    EXPECT_TRUE(fs::exists(root / "Log" / "old.data"));
}

// The running program's pass, in time zones on both sides of UTC: file times and the current time
// are compared in one base, so a file's fate depends on its age alone.
struct ZoneCase {
    const char* tz;
    std::chrono::seconds age;
    bool deleted;
};

TEST(LogCleanerTest, RunningProgramCleansAtStartInAnyTimeZone) {
    const ZoneCase table[] = {
        {"TZ=UTC0", 8 * kDay, true},
        {"TZ=EAST-9", 6 * kDay + 20h, false}, // nine hours ahead of UTC
        {"TZ=WEST+8", 7 * kDay + 4h, true},   // eight hours behind
        {"TZ=WEST+8", 6 * kDay, false},
    };
    for (const ZoneCase& c : table) {
        launcher_test::ProgramFolder folder(TEST_LUMISK_QUITS);
        folder.SetEnv(c.tz);
        const fs::path file = folder.logFolder() / "Korvane.2020-01-01_00.1.1.data";
        MakeFile(file, c.age);
        launcher_test::Outcome outcome = folder.Run({});
        ASSERT_EQ(outcome.status, 0) << outcome.output;
        EXPECT_EQ(fs::exists(file), !c.deleted) << c.tz << " age " << c.age.count() << " s";
        // The program's own logs of this run stay.
        EXPECT_FALSE(fs::is_empty(folder.logFolder())) << c.tz;
    }
}

} // namespace
