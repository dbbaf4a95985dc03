#pragma once
// The crash path both set-ups share: handlers for the fatal signals on an alternate stack, and the
// async-signal-safe pieces a handler may use (plain writes, the crash record, starting a program).
// Everything a handler needs is prepared before the crash; in the handler only system calls run.
#include <signal.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace crashrpt {

// Runs once per process, on the crashing thread, with every fatal signal of other threads held off.
using CrashHandler = void (*)(int signal, siginfo_t* info, void* context);

// Handles SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT on every thread with SA_ONSTACK, and gives the
// calling thread an alternate stack. False when a guard is installed already.
bool InstallSignalGuard(CrashHandler handler);
// Puts the previous handlers back; true when a guard was installed.
bool RemoveSignalGuard();
bool SignalGuardInstalled();
// Gives the calling thread an alternate signal stack unless it has one; threads do so at their start.
void EnsureThreadAltStack();
// Takes down the alternate stack EnsureThreadAltStack gave the calling thread, if it gave one.
void ReleaseThreadAltStack();
// Puts the default action back and raises the signal again on this thread: the process ends by it.
[[noreturn]] void ReraiseDefault(int signal);

// ---- async-signal-safe output into a descriptor
class SafeWriter {
public:
    explicit SafeWriter(int fd) : m_fd(fd) {}
    SafeWriter& Text(const char* text);
    SafeWriter& Dec(uint64_t value);
    SafeWriter& Hex(uint64_t value); // "0x" and lower-case digits
    // Bytes of this process's memory, in hexadecimal; an unreadable range is written as such.
    SafeWriter& Memory(uintptr_t address, size_t size);
    // The whole file (e.g. /proc/self/maps).
    SafeWriter& File(const char* path);
    bool ok() const { return m_ok; }

private:
    void Raw(const char* data, size_t size);
    int m_fd;
    bool m_ok = true;
};

// The project's text dump ("LXDMP 1"): program, process, UTC time, signal and Windows-style code,
// fault address, thread, registers, the faulting frames, modules and a bounded copy of the stack.
// False when the descriptor refused the bytes.
bool WriteCrashRecord(int fd, int signal, const siginfo_t* info, const void* context, uint32_t exceptionCode);
// The Windows exception code a fatal signal stands for.
uint32_t ExceptionCodeOf(int signal);
// The instruction the context was stopped at (0 when unknown).
uintptr_t InstructionOf(const void* context);

// Starts `argv[0]` with the arguments and this environment, from a handler; -1 when it fails.
pid_t SpawnFromHandler(const char* const* argv);
// Waits for the child, at most `seconds`; true when it ended.
bool WaitFromHandler(pid_t pid, int seconds);

// The calendar date and time of seconds since 1970 (UTC, or local with the offset added), without
// the C library's time functions.
struct CivilTime {
    int year, month, day; // month 1..12
    int hour, minute, second;
};
CivilTime CivilFromSeconds(int64_t seconds);

// Copies at most size - 1 bytes and terminates; for buffers prepared before a crash.
void CopyText(char* out, size_t size, const char* text);

} // namespace crashrpt
