#pragma once
// The real program in a private copy of the program folder: the executable copied (a link would
// report the build folder as its program folder), the platform library linked, the chosen stand-in
// user-interface library as libLumisk.so, and a temporary and a runtime folder of its own, so that
// the single-instance mutex and the published windows are private to the test.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"

namespace launcher_test {

struct Outcome {
    bool exited = false; // ended by exit (else by a signal)
    int status = -1;     // exit status, or the signal number
    std::string output;  // standard output and standard error, interleaved
};

class Child {
public:
    Child(pid_t pid, int outputFd) : m_pid(pid), m_fd(outputFd) {}
    Child(Child&& other) noexcept;
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return m_pid; }
    // Reads on until a complete line holding `text` has arrived; false at the end of the output or
    // after a generous time-out. The lines read so far stay in output().
    bool WaitForLine(const std::string& text);
    // The rest of the output (up to its end: every process holding it has ended) and the status.
    Outcome Finish();
    // Whether the process has ended, without waiting.
    bool HasEnded();
    const std::string& output() const { return m_output; }

private:
    bool ReadSome(int timeoutMs);
    pid_t m_pid;
    int m_fd;
    std::string m_output;
    bool m_reaped = false;
    int m_waitStatus = 0;
};

class ProgramFolder {
public:
    // lumisk: the stand-in library laid out as libLumisk.so; empty for none.
    explicit ProgramFolder(const std::string& lumisk);

    // Names with blanks, so that every path on a command line needs its quoting.
    std::filesystem::path dir() const { return m_root.path() / "program folder"; }
    std::filesystem::path program() const { return dir() / "Korvane"; }
    std::filesystem::path temp() const { return m_root.path() / "temp folder"; }
    std::filesystem::path runtime() const { return m_root.path() / "run"; }
    std::filesystem::path updateFolder() const { return temp() / "Quelvar" / "update"; }
    std::filesystem::path logFolder() const { return dir() / "Log"; }

    // Starts `executable` (the program by default) with the arguments, without the privilege to
    // ignore file permissions (as a desktop user runs), its output into a pipe the test reads. File
    // descriptors the test made inheritable stay open in it.
    Child Start(const std::vector<std::string>& args, const std::filesystem::path& executable = {}) const;
    Outcome Run(const std::vector<std::string>& args) { return Start(args).Finish(); }
    // "NAME=value" for every later start.
    void SetEnv(const std::string& entry) { m_env.push_back(entry); }

    // Links a file of the build's program folder (libCrashRpt1403.so, CrashSender, BugReport) in.
    void Link(const std::string& name) const;
    void WriteFile(const std::filesystem::path& path, const std::string& bytes) const;
    static std::string ReadFile(const std::filesystem::path& path);

private:
    testing_support::TempDir m_root;
    std::vector<std::string> m_env;
};

} // namespace launcher_test
