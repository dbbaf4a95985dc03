// Process snapshots over /proc. The listed programs are copies of sleep under names of the test's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include <windows.h>

#include "TempDir.h"

namespace {

using namespace std::chrono_literals;

// A child started directly (optionally as another user), killed and reaped at the end.
struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

std::string ExeOf(pid_t pid) {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec).string();
}

std::map<DWORD, std::wstring> Snapshot() {
    std::map<DWORD, std::wstring> entries;
    HANDLE h = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    PROCESSENTRY32W e{};
    e.dwSize = sizeof e;
    DWORD last = 0;
    for (BOOL more = Process32FirstW(h, &e); more; more = Process32NextW(h, &e)) {
        EXPECT_GT(e.th32ProcessID, last) << "listed in increasing id order";
        last = e.th32ProcessID;
        entries[e.th32ProcessID] = e.szExeFile;
    }
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    CloseHandle(h);
    return entries;
}

class ToolhelpTest : public testing::Test {
protected:
    void SetUp() override {
        chmod(dir.str().c_str(), 0755);
        program = (dir / "Snapshotted-Program").string();
        std::filesystem::copy_file("/bin/sleep", program);
        chmod(program.c_str(), 0755);
    }

    // `user` < 0 keeps this process's user.
    void Start(Child& child, int user = -1) {
        child.pid = fork();
        if (child.pid == 0) {
            if (user >= 0 && (setgid(static_cast<gid_t>(user)) != 0 || setuid(static_cast<uid_t>(user)) != 0)) _exit(98);
            execl(program.c_str(), program.c_str(), "300", static_cast<char*>(nullptr));
            _exit(127);
        }
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (ExeOf(child.pid) != program && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        ASSERT_EQ(ExeOf(child.pid), program);
    }

    testing_support::TempDir dir;
    std::string program;
};

TEST_F(ToolhelpTest, ListsOwnProcessesByTheirExecutablesFileName) {
    Child child;
    Start(child);
    auto entries = Snapshot();
    ASSERT_TRUE(entries.count(static_cast<DWORD>(child.pid)));
    EXPECT_EQ(entries[static_cast<DWORD>(child.pid)], L"Snapshotted-Program");
    std::wstring self = std::filesystem::read_symlink("/proc/self/exe").filename().wstring();
    EXPECT_EQ(entries[GetCurrentProcessId()], self);
}

TEST_F(ToolhelpTest, KeepsTheNameOfAnExecutableRemovedSinceItStarted) {
    Child child;
    Start(child);
    std::filesystem::remove(program);
    EXPECT_EQ(Snapshot()[static_cast<DWORD>(child.pid)], L"Snapshotted-Program");
}

TEST_F(ToolhelpTest, IsTakenOnceAndWalkedAgainFromTheFirstEntry) {
    HANDLE h = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    Child later;
    Start(later);
    PROCESSENTRY32W e{};
    e.dwSize = sizeof e;
    int count = 0;
    bool sawLater = false;
    for (BOOL more = Process32FirstW(h, &e); more; more = Process32NextW(h, &e), ++count)
        sawLater |= e.th32ProcessID == static_cast<DWORD>(later.pid);
    EXPECT_FALSE(sawLater) << "a process started after the snapshot is not in it";
    EXPECT_FALSE(Process32NextW(h, &e));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    int again = 0;
    for (BOOL more = Process32FirstW(h, &e); more; more = Process32NextW(h, &e)) ++again;
    EXPECT_EQ(again, count);
    EXPECT_TRUE(CloseHandle(h));
}

TEST_F(ToolhelpTest, LeavesOutEndedAndForeignProcesses) {
    // An ended child not reaped yet (a zombie) is no running process.
    Child zombie;
    Start(zombie);
    kill(zombie.pid, SIGKILL);
    auto deadline = std::chrono::steady_clock::now() + 10s;
    auto state = [&] {
        std::ifstream stat("/proc/" + std::to_string(zombie.pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        size_t paren = text.rfind(')');
        return paren == std::string::npos || paren + 2 >= text.size() ? '?' : text[paren + 2];
    };
    while (state() != 'Z' && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(state(), 'Z');

    // Another user's process: as root, a child turned into nobody; otherwise one of root's.
    Child foreign;
    DWORD foreignPid = 0;
    if (geteuid() == 0) {
        Start(foreign, 65534);
        foreignPid = static_cast<DWORD>(foreign.pid);
    } else {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            struct stat st;
            std::string pid = entry.path().filename().string();
            if (pid.find_first_not_of("0123456789") == std::string::npos && stat(entry.path().c_str(), &st) == 0 &&
                st.st_uid != getuid()) {
                foreignPid = static_cast<DWORD>(std::stoul(pid));
                break;
            }
        }
        ASSERT_NE(foreignPid, 0u) << "no process of another user to look for";
    }

    auto entries = Snapshot();
    EXPECT_FALSE(entries.count(static_cast<DWORD>(zombie.pid)));
    EXPECT_FALSE(entries.count(foreignPid));
    EXPECT_TRUE(entries.count(GetCurrentProcessId()));
}

TEST(Toolhelp, RefusesOtherSnapshotsForeignHandlesAndShortEntries) {
    SetLastError(0);
    EXPECT_EQ(CreateToolhelp32Snapshot(0x00000008 /* modules */, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    PROCESSENTRY32W e{};
    e.dwSize = sizeof e;
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_FALSE(Process32FirstW(event, &e));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    CloseHandle(event);

    HANDLE h = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    e.dwSize = sizeof e - 1;
    EXPECT_FALSE(Process32FirstW(h, &e));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(Process32FirstW(h, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(CloseHandle(h));
    e.dwSize = sizeof e;
    EXPECT_FALSE(Process32FirstW(h, &e));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

} // namespace
