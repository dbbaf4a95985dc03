// Command lines, starting programs and process handles. The test binary doubles as the child program:
// started with a "--child-..." first argument it runs one small task and exits with its result.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <windows.h>

#include "TempDir.h"

namespace {

using namespace std::chrono_literals;
using platform::win32::Utf8ToWide;
using platform::win32::WideToUtf8;

// ---- the child side

int ChildEchoArgs(int argc, char** argv) {
    // Writes its arguments NUL-separated and exits 0 when GetCommandLineW splits back into them.
    for (int i = 0; i < argc; ++i) fwrite(argv[i], 1, std::strlen(argv[i]) + 1, stdout);
    fflush(stdout);
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(GetCommandLineW(), &count);
    bool same = split && count == argc;
    for (int i = 0; same && i < argc; ++i) same = WideToUtf8(split[i]) == argv[i];
    LocalFree(split);
    return same ? 0 : 1;
}

int ChildFdsOpen(int argc, char** argv) {
    // Bit i of the exit code: descriptor argv[2 + i] is open.
    int bits = 0;
    for (int i = 2; i < argc; ++i)
        if (fcntl(std::atoi(argv[i]), F_GETFD) >= 0) bits |= 1 << (i - 2);
    return bits;
}

int ChildWaitHandle(char** argv) {
    HANDLE h = reinterpret_cast<HANDLE>(static_cast<intptr_t>(std::atoll(argv[2])));
    DWORD result = WaitForSingleObject(h, INFINITE);
    if (result == WAIT_OBJECT_0) return 0;
    return result == WAIT_FAILED ? 100 + static_cast<int>(GetLastError()) : 99;
}

int ChildOpenAsNobody(char** argv) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(98);
    HANDLE h = OpenProcess(PROCESS_ALL_ACCESS, FALSE, static_cast<DWORD>(std::atol(argv[2])));
    // _exit: after the change of user the leak checker could not inspect this process.
    _exit(h ? 0 : static_cast<int>(GetLastError()));
}

int WINAPI ChildWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR cmdLine, int show) {
    std::string line = WideToUtf8(cmdLine);
    fwrite(line.data(), 1, line.size(), stdout);
    fflush(stdout);
    return instance == GetModuleHandleW(nullptr) && !previous && show == SW_SHOWDEFAULT ? 5 : 1;
}

struct WritesAtExit {
    ~WritesAtExit() { std::fputs(" static destructor ran", stdout); }
};

[[noreturn]] void ChildExitProcess() {
    static WritesAtExit marker;
    std::fputs("buffered", stdout); // still in the stdio buffer: stdout is a file
    ExitProcess(4);
}

// ---- the parent side

std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

std::wstring Quoted(const std::string& s) { return L"\"" + Utf8ToWide(s) + L"\""; }

class Process {
public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() {
        if (pi.hProcess) {
            TerminateProcess(pi.hProcess, 1);
            WaitForSingleObject(pi.hProcess, 10000);
            CloseHandle(pi.hProcess);
        }
        if (pi.hThread) CloseHandle(pi.hThread);
    }

    // The command line goes through a writable buffer of 1000 characters, as the runner's does.
    bool Start(const std::wstring& commandLine, BOOL inherit = FALSE, STARTUPINFOW* si = nullptr,
               LPSECURITY_ATTRIBUTES processAttributes = nullptr) {
        wchar_t buffer[1000];
        wcscpy_s(buffer, commandLine.c_str());
        STARTUPINFOW plain{};
        plain.cb = sizeof plain;
        return CreateProcessW(nullptr, buffer, processAttributes, nullptr, inherit, NORMAL_PRIORITY_CLASS, nullptr,
                              nullptr, si ? si : &plain, &pi) != FALSE;
    }

    DWORD WaitExitCode() {
        EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
        DWORD code = 12345;
        EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
        return code;
    }

    PROCESS_INFORMATION pi{};
};

HANDLE CreateTestFile(const std::filesystem::path& path, bool inheritable) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, inheritable};
    return CreateFileW(path.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

int FdOf(HANDLE h) { return static_cast<int>(reinterpret_cast<intptr_t>(h) / 4 - 1); }

std::vector<std::string> SplitNul(const std::string& bytes) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\0', start);
        parts.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// ---- command-line splitting

TEST(CommandLineToArgvW, SplitsByTheWindowsRules) {
    struct Case {
        const wchar_t* line;
        std::vector<std::wstring> args;
    };
    const Case cases[] = {
        {L"prog a b", {L"prog", L"a", L"b"}},
        {L"prog  \t a\tb  ", {L"prog", L"a", L"b"}},
        {L"\"/opt/My Apps/Korvane\" 123 \"/opt/k 2/Korvane\"", {L"/opt/My Apps/Korvane", L"123", L"/opt/k 2/Korvane"}},
        {L"prog \"a b\"c d", {L"prog", L"a bc", L"d"}},
        {L"prog \"\" x", {L"prog", L"", L"x"}},
        {L"prog a\\\\b c", {L"prog", L"a\\\\b", L"c"}},            // backslashes not before a quote: literal
        {L"prog a\\\"b", {L"prog", L"a\"b"}},                        // 1 backslash + quote: a literal quote
        {L"prog a\\\\\"b c\"", {L"prog", L"a\\b c"}},                // 2 backslashes + quote: 1 and quoting
        {L"prog a\\\\\\\"b", {L"prog", L"a\\\"b"}},                  // 3 backslashes + quote: 1 and a quote
        {L"7za x -aoa \"/tmp/p.zip\" -o\"/opt/k/\"", {L"7za", L"x", L"-aoa", L"/tmp/p.zip", L"-o/opt/k/"}},
        // The Windows folder form escapes its own closing quote and runs on.
        {L"7za -o\"D:\\App\\\" y", {L"7za", L"-oD:\\App\" y"}},
        // Argument 0: no backslash rules, ends at the closing quote or the first blank.
        {L"\"C:\\dir\\\"prog a", {L"C:\\dir\\", L"prog", L"a"}},
        {L"C:\\a\\\"b c", {L"C:\\a\\\"b", L"c"}},
        {L"\"/opt/k/Korvane", {L"/opt/k/Korvane"}},
        {L" a b", {L"", L"a", L"b"}},
    };
    for (const auto& c : cases) {
        int count = -1;
        LPWSTR* argv = CommandLineToArgvW(c.line, &count);
        ASSERT_NE(argv, nullptr) << WideToUtf8(c.line);
        std::vector<std::wstring> got(argv, argv + count);
        EXPECT_EQ(got, c.args) << WideToUtf8(c.line);
        EXPECT_EQ(argv[count], nullptr);
        EXPECT_EQ(LocalFree(argv), nullptr);
    }
}

TEST(CommandLineToArgvW, EmptyLineGivesTheExecutablePath) {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(L"", &count);
    ASSERT_NE(argv, nullptr);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(WideToUtf8(argv[0]), SelfPath());
    LocalFree(argv);
}

TEST(CommandLineToArgvW, MissingCountFails) {
    SetLastError(0);
    EXPECT_EQ(CommandLineToArgvW(L"a b", nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// ---- starting programs

class ProcessTest : public testing::Test {
protected:
    testing_support::TempDir dir;

    // Runs the child with the runner's set-up: one inheritable file for all three standard handles.
    DWORD RunIntoFile(const std::wstring& commandLine, const std::string& outputName) {
        HANDLE file = CreateTestFile(dir / outputName, true);
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        STARTUPINFOW si{};
        GetStartupInfoW(&si);
        si.dwFlags |= STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
        si.wShowWindow = SW_HIDE;
        si.hStdInput = si.hStdOutput = si.hStdError = file;
        Process p;
        EXPECT_TRUE(p.Start(commandLine, TRUE, &si)) << GetLastError();
        DWORD code = p.pi.hProcess ? p.WaitExitCode() : 12345;
        CloseHandle(file);
        return code;
    }
};

TEST_F(ProcessTest, GetCommandLineSplitsBackIntoTheChildsArguments) {
    const std::wstring args =
        L"\"a b\" \"\" x\\\"y \"tail\\\\\" \"/opt/my k/\\\\\" plain\\path -o\"/opt/k/\" \"two  blanks\"";
    DWORD code = RunIntoFile(Quoted(SelfPath()) + L" --child-echo-args " + args, "args");
    EXPECT_EQ(code, 0u);
    std::vector<std::string> expected = {SelfPath(), "--child-echo-args", "a b", "", "x\"y", "tail\\",
                                         "/opt/my k/\\", "plain\\path", "-o/opt/k/", "two  blanks"};
    EXPECT_EQ(SplitNul(dir.Read("args")), expected);
}

TEST_F(ProcessTest, CommandLineOf999CharactersReachesTheChildWhole) {
    std::wstring head = Quoted(SelfPath()) + L" --child-echo-args ";
    std::wstring tail(999 - head.size(), L'x');
    ASSERT_EQ((head + tail).size(), 999u);
    EXPECT_EQ(RunIntoFile(head + tail, "args"), 0u);
    auto parts = SplitNul(dir.Read("args"));
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[2], WideToUtf8(tail));
}

TEST_F(ProcessTest, WinMainGetsTheCommandLineAfterTheProgramAndItsResultEndsTheProcess) {
    EXPECT_EQ(RunIntoFile(Quoted(SelfPath()) + L"   --child-winmain \"a b\" c", "line"), 5u);
    EXPECT_EQ(dir.Read("line"), "--child-winmain \"a b\" c");
}

TEST_F(ProcessTest, ExitProcessFlushesOutputAndEndsWithoutStaticDestructors) {
    EXPECT_EQ(RunIntoFile(Quoted(SelfPath()) + L" --child-exit-process", "out"), 4u);
    EXPECT_EQ(dir.Read("out"), "buffered");
}

TEST_F(ProcessTest, OutputAndErrorsOfTheChildReachOneFile) {
    DWORD code = RunIntoFile(L"sh -c \"echo Everything is Ok; echo 'ERROR: bad archive' >&2; exit 2\"", "out");
    EXPECT_EQ(code, 2u);
    EXPECT_EQ(dir.Read("out"), "Everything is Ok\nERROR: bad archive\n");
}

TEST_F(ProcessTest, GivenEnvironmentAndFolderReplaceTheInheritedOnes) {
    std::filesystem::create_directories(dir / "work");
    const std::string wide = std::string("KORVANE_BLOCK=wide"), narrow = std::string("KORVANE_BLOCK=narrow");
    std::wstring wideBlock = Utf8ToWide(wide) + L'\0' + L'\0';
    std::string narrowBlock = narrow + '\0' + '\0';
    struct Case {
        void* block;
        DWORD flags;
        const char* value;
    };
    const Case cases[] = {{wideBlock.data(), CREATE_UNICODE_ENVIRONMENT, "wide"}, {narrowBlock.data(), 0, "narrow"}};
    for (const auto& c : cases) {
        HANDLE file = CreateTestFile(dir / "env", true);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = si.hStdError = file;
        wchar_t line[] = L"sh -c \"pwd; echo $KORVANE_BLOCK; echo ${HOME-unset}\"";
        Process p;
        ASSERT_TRUE(CreateProcessW(nullptr, line, nullptr, nullptr, TRUE, c.flags, c.block,
                                   (dir / "work").wstring().c_str(), &si, &p.pi));
        EXPECT_EQ(p.WaitExitCode(), 0u);
        CloseHandle(file);
        EXPECT_EQ(dir.Read("env"), (dir / "work").string() + "\n" + c.value + "\nunset\n");
        std::filesystem::remove(dir / "env");
    }
    wchar_t line[] = L"true";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    SetLastError(0);
    EXPECT_FALSE(CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, (dir / "missing").wstring().c_str(),
                                &si, &pi));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

TEST_F(ProcessTest, ProgramThatCannotStartFailsAtOnce) {
    dir.Write("notes.txt", "text");
    dir.Write("garbage", "not a program");
    chmod((dir / "garbage").c_str(), 0755);
    struct Case {
        std::wstring commandLine;
        DWORD error;
    };
    const Case cases[] = {
        {L"no-such-program-anywhere --flag", ERROR_FILE_NOT_FOUND},
        {L"/no/such/folder/prog", ERROR_FILE_NOT_FOUND},
        {L"prog.exe", ERROR_FILE_NOT_FOUND}, // ".exe" is never added, nor removed
        {Quoted((dir / "notes.txt").string()), ERROR_ACCESS_DENIED},
        {Quoted(dir.str()), ERROR_ACCESS_DENIED},
        {Quoted((dir / "garbage").string()), ERROR_BAD_EXE_FORMAT},
    };
    for (const auto& c : cases) {
        Process p;
        SetLastError(0);
        EXPECT_FALSE(p.Start(c.commandLine)) << WideToUtf8(c.commandLine);
        EXPECT_EQ(GetLastError(), c.error) << WideToUtf8(c.commandLine);
        EXPECT_EQ(p.pi.hProcess, nullptr);
    }
}

TEST_F(ProcessTest, InheritableHandlesStayOpenUnderTheirNumbersAndNothingElse) {
    HANDLE inheritable = CreateTestFile(dir / "a", true);
    HANDLE private_ = CreateTestFile(dir / "b", false);
    int stray = open(dir.str().c_str(), O_RDONLY); // a descriptor without close-on-exec outside the table
    ASSERT_NE(inheritable, INVALID_HANDLE_VALUE);
    ASSERT_NE(private_, INVALID_HANDLE_VALUE);
    ASSERT_GE(stray, 0);
    const std::wstring fds = std::to_wstring(FdOf(inheritable)) + L" " + std::to_wstring(FdOf(private_)) + L" " +
                             std::to_wstring(stray);
    for (BOOL inherit : {TRUE, FALSE}) {
        Process p;
        ASSERT_TRUE(p.Start(Quoted(SelfPath()) + L" --child-fds-open " + fds, inherit));
        EXPECT_EQ(p.WaitExitCode(), inherit ? 1u : 0u) << "inherit " << inherit;
    }
    close(stray);
    CloseHandle(inheritable);
    CloseHandle(private_);
}

TEST_F(ProcessTest, ChildRunningPastTheTimeOutIsTerminatedWithTheGivenCode) {
    Process p;
    ASSERT_TRUE(p.Start(L"sleep 30"));
    EXPECT_EQ(WaitForSingleObject(p.pi.hProcess, 50), WAIT_TIMEOUT);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(p.pi.hProcess, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(p.pi.hThread, 0), WAIT_TIMEOUT);

    ASSERT_TRUE(TerminateProcess(p.pi.hProcess, 7));
    EXPECT_EQ(p.WaitExitCode(), 7u);
    EXPECT_EQ(WaitForSingleObject(p.pi.hThread, 0), WAIT_OBJECT_0);
    EXPECT_EQ(p.pi.dwProcessId, p.pi.dwThreadId);
    EXPECT_EQ(GetProcessId(p.pi.hProcess), p.pi.dwProcessId);
    SetLastError(0);
    EXPECT_FALSE(TerminateProcess(p.pi.hProcess, 8)); // already ended
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(ProcessTest, ExitCodeIsTheRealStatusOfAnEndedChild) {
    struct Case {
        const wchar_t* commandLine;
        DWORD code;
    };
    const Case cases[] = {
        {L"sh -c \"exit 3\"", 3},
        {L"true", 0},
        {L"sh -c \"kill -TERM $$\"", 128 + SIGTERM},
    };
    for (const auto& c : cases) {
        Process p;
        ASSERT_TRUE(p.Start(c.commandLine));
        EXPECT_EQ(p.WaitExitCode(), c.code) << WideToUtf8(c.commandLine);
    }
}

TEST_F(ProcessTest, ChildWhoseHandlesAreClosedUnwaitedLeavesNoZombie) {
    PROCESS_INFORMATION pi{};
    wchar_t line[] = L"true";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    ASSERT_TRUE(CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    const std::string proc = "/proc/" + std::to_string(pi.dwProcessId);
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::filesystem::exists(proc) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(std::filesystem::exists(proc)) << "pid " << pi.dwProcessId << " was not reaped";
}

TEST_F(ProcessTest, ChildWaitsOnAnInheritedProcessHandleNumber) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    STARTUPINFOW si{};
    si.cb = sizeof si;
    Process old;
    ASSERT_TRUE(old.Start(L"sleep 30", FALSE, &si, &inheritable));
    const auto number = std::to_wstring(reinterpret_cast<intptr_t>(old.pi.hProcess));

    Process updater;
    ASSERT_TRUE(updater.Start(Quoted(SelfPath()) + L" --child-wait-handle " + number, TRUE));
    EXPECT_EQ(WaitForSingleObject(updater.pi.hProcess, 300), WAIT_TIMEOUT); // waits for the old program
    ASSERT_TRUE(TerminateProcess(old.pi.hProcess, 0));
    EXPECT_EQ(updater.WaitExitCode(), 0u);
}

TEST_F(ProcessTest, WaitOnAnInheritedNumberThatIsNoProcessFailsAtOnce) {
    HANDLE file = CreateTestFile(dir / "f", true);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const intptr_t numbers[] = {reinterpret_cast<intptr_t>(file), 4 * (900 + 1), 12345};
    for (intptr_t number : numbers) {
        Process child;
        ASSERT_TRUE(child.Start(Quoted(SelfPath()) + L" --child-wait-handle " + std::to_wstring(number), TRUE));
        EXPECT_EQ(child.WaitExitCode(), 100u + ERROR_INVALID_HANDLE) << number;
    }
    CloseHandle(file);
}

TEST_F(ProcessTest, OpenProcessGivesAWaitableHandle) {
    Process p;
    ASSERT_TRUE(p.Start(L"sleep 30"));
    HANDLE h = OpenProcess(PROCESS_ALL_ACCESS, FALSE, p.pi.dwProcessId);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(reinterpret_cast<intptr_t>(h) % 4, 0);
    EXPECT_EQ(GetProcessId(h), p.pi.dwProcessId);
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
    ASSERT_TRUE(TerminateProcess(h, 9));
    EXPECT_EQ(WaitForSingleObject(h, 20000), WAIT_OBJECT_0);
    EXPECT_EQ(p.WaitExitCode(), 9u); // the code given through one handle is seen through both
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(h, &code));
    EXPECT_EQ(code, 9u);
    CloseHandle(h);
}

TEST_F(ProcessTest, OpenProcessRefusesGoneAndForeignProcesses) {
    DWORD gone;
    {
        Process p;
        ASSERT_TRUE(p.Start(L"true"));
        p.WaitExitCode();
        gone = p.pi.dwProcessId;
    }
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::filesystem::exists("/proc/" + std::to_string(gone)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    SetLastError(0);
    EXPECT_EQ(OpenProcess(PROCESS_ALL_ACCESS, FALSE, gone), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // Another user's process: a child that is (or becomes) a different user opens this one.
    DWORD target = geteuid() == 0 ? GetCurrentProcessId() : 1;
    Process child;
    ASSERT_TRUE(child.Start(Quoted(SelfPath()) + L" --child-open-as-nobody " + std::to_wstring(target)));
    EXPECT_EQ(child.WaitExitCode(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2) {
        std::string mode = argv[1];
        if (mode == "--child-echo-args") return ChildEchoArgs(argc, argv);
        if (mode == "--child-fds-open") return ChildFdsOpen(argc, argv);
        if (mode == "--child-wait-handle" && argc >= 3) return ChildWaitHandle(argv);
        if (mode == "--child-open-as-nobody" && argc >= 3) return ChildOpenAsNobody(argv);
        if (mode == "--child-winmain") return platform::win32::RunWinMain(ChildWinMain);
        if (mode == "--child-exit-process") ChildExitProcess();
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
