// Ending processes by program name: the victims are copies of sleep under a name no other program
// has, started by the test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PluginCall.h"
#include "TempDir.h"

namespace {

using namespace std::chrono_literals;
using installer_test::CallOnStack;
using Texts = std::vector<std::string>;

constexpr uid_t kNobody = 65534;

// Waits until the process runs `program` (exec done), or gives up after a while.
bool WaitUntilRunning(pid_t pid, const std::string& program) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    std::error_code ec;
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) == program) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// A victim started through the layer: its handle tells when it ended and with which code.
struct Victim {
    PROCESS_INFORMATION pi{};
    ~Victim() {
        if (!pi.hProcess) return;
        TerminateProcess(pi.hProcess, 9);
        WaitForSingleObject(pi.hProcess, 10000);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    bool Ended(DWORD ms) const { return WaitForSingleObject(pi.hProcess, ms) == WAIT_OBJECT_0; }
    DWORD ExitCode() const {
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        return code;
    }
};

// A victim of another user, started directly: nothing in the layer watches it.
struct ForeignVictim {
    pid_t pid = -1;
    ~ForeignVictim() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    bool Running() const { return waitpid(pid, nullptr, WNOHANG) == 0; }
};

class TerminateByName : public testing::Test {
protected:
    void SetUp() override {
        // Readable and runnable by another user too.
        chmod(dir.str().c_str(), 0755);
        name = "PellinorVictim" + std::to_string(getpid());
        program = (dir / name).string();
        std::filesystem::copy_file("/bin/sleep", program);
        chmod(program.c_str(), 0755);
    }

    std::unique_ptr<Victim> Start() {
        auto victim = std::make_unique<Victim>();
        STARTUPINFOW si{};
        si.cb = sizeof si;
        std::wstring line = L"\"" + platform::win32::Utf8ToWide(program) + L"\" 300";
        EXPECT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &victim->pi));
        EXPECT_TRUE(WaitUntilRunning(static_cast<pid_t>(victim->pi.dwProcessId), program));
        return victim;
    }

    std::unique_ptr<ForeignVictim> StartAsNobody() {
        auto victim = std::make_unique<ForeignVictim>();
        victim->pid = fork();
        if (victim->pid == 0) {
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(98);
            execl(program.c_str(), program.c_str(), "300", static_cast<char*>(nullptr));
            _exit(127);
        }
        EXPECT_TRUE(WaitUntilRunning(victim->pid, program));
        return victim;
    }

    testing_support::TempDir dir;
    std::string name;
    std::string program;
};

TEST_F(TerminateByName, EndsEveryProcessOfTheNameWhateverTheCaseOrExeSuffix) {
    for (const std::string& requested : {name, name + ".exe", "pellinorvictim" + std::to_string(getpid()) + ".EXE"}) {
        SCOPED_TRACE(requested);
        auto first = Start();
        auto second = Start();
        EXPECT_EQ(CallOnStack("NSISTerminateProcess", {requested, "kept"}), (Texts{"1", "kept"}));
        ASSERT_TRUE(first->Ended(10000));
        ASSERT_TRUE(second->Ended(10000));
        // Ended with the exit code 1 the termination asks for.
        EXPECT_EQ(first->ExitCode(), 1u);
        EXPECT_EQ(second->ExitCode(), 1u);
    }
}

TEST_F(TerminateByName, ANameNoProcessHasEndsNothingAndSucceeds) {
    auto victim = Start();
    for (const std::string& requested : {std::string("PellinorVictim"), name + "0", name + ".ex", name + " ",
                                         std::string("")}) {
        SCOPED_TRACE(requested);
        EXPECT_EQ(CallOnStack("NSISTerminateProcess", {requested}), Texts{"1"});
    }
    EXPECT_FALSE(victim->Ended(100));
}

TEST_F(TerminateByName, LeavesAnotherUsersProcessOfTheSameNameAlone) {
    // Only root can start a process of another user; any caller can end its own.
    std::unique_ptr<ForeignVictim> foreign;
    if (geteuid() == 0) foreign = StartAsNobody();
    auto own = Start();
    EXPECT_EQ(CallOnStack("NSISTerminateProcess", {name}), Texts{"1"});
    EXPECT_TRUE(own->Ended(10000));
    if (foreign) {
        std::this_thread::sleep_for(50ms);
        EXPECT_TRUE(foreign->Running());
    }
}

TEST_F(TerminateByName, PlainFunctionsEndByNameAndById) {
    auto byName = installer_test::PlainFunction<int (*)(const char*)>("TerminateProcessByName");
    auto byId = installer_test::PlainFunction<int (*)(DWORD)>("TerminateProcessById");
    ASSERT_TRUE(byName && byId);
    EXPECT_EQ(byName(nullptr), 0);

    auto victim = Start();
    EXPECT_EQ(byName(name.c_str()), 1);
    EXPECT_TRUE(victim->Ended(10000));

    victim = Start();
    DWORD pid = victim->pi.dwProcessId;
    EXPECT_EQ(byId(pid), 1);
    ASSERT_TRUE(victim->Ended(10000));
    EXPECT_EQ(victim->ExitCode(), 1u);
    // Once it has gone there is nothing to end.
    victim.reset();
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::filesystem::exists("/proc/" + std::to_string(pid)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(byId(pid), 0);
}

} // namespace
