#include "crashrpt/crash_core.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace crashrpt {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kAltStackSize = 64 * 1024;
constexpr size_t kStackCopy = 1024;

std::atomic<CrashHandler> g_handler{nullptr};
std::atomic<bool> g_entered{false};
struct sigaction g_previous[sizeof kSignals / sizeof kSignals[0]];

void Dispatch(int signal, siginfo_t* info, void* context) {
    if (g_entered.exchange(true)) {
        // Another thread is reporting already; it ends the process.
        for (;;)
            pause();
    }
    CrashHandler handler = g_handler.load();
    if (handler) handler(signal, info, context);
    ReraiseDefault(signal);
}

const char* SignalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

enum class Register { Instruction, Stack, Frame };

uintptr_t RegisterOf(const void* context, Register which) {
    if (!context) return 0;
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    const int index = which == Register::Instruction ? REG_RIP : which == Register::Stack ? REG_RSP : REG_RBP;
    return static_cast<uintptr_t>(uc->uc_mcontext.gregs[index]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(which == Register::Instruction ? uc->uc_mcontext.pc
                                  : which == Register::Stack     ? uc->uc_mcontext.sp
                                                                 : uc->uc_mcontext.regs[29]);
#else
    (void)uc;
    (void)which;
    return 0;
#endif
}

void WriteRegisters(SafeWriter& w, const void* context) {
    if (!context) return;
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    static const struct {
        const char* name;
        int index;
    } regs[] = {{"rip", REG_RIP}, {"rsp", REG_RSP}, {"rbp", REG_RBP},   {"rax", REG_RAX}, {"rbx", REG_RBX},
                {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI},   {"rdi", REG_RDI}, {"r8", REG_R8},
                {"r9", REG_R9},   {"r10", REG_R10}, {"r11", REG_R11},   {"r12", REG_R12}, {"r13", REG_R13},
                {"r14", REG_R14}, {"r15", REG_R15}, {"eflags", REG_EFL}};
    for (const auto& r : regs)
        w.Text(r.name).Text(" ").Hex(static_cast<uint64_t>(uc->uc_mcontext.gregs[r.index])).Text("\n");
#elif defined(__aarch64__)
    w.Text("pc ").Hex(uc->uc_mcontext.pc).Text("\nsp ").Hex(uc->uc_mcontext.sp).Text("\n");
    for (int i = 0; i < 31; ++i)
        w.Text("x").Dec(static_cast<uint64_t>(i)).Text(" ").Hex(uc->uc_mcontext.regs[i]).Text("\n");
#else
    (void)uc;
#endif
}

// Reads a word of this process's memory without faulting on a bad address.
bool ReadWord(uintptr_t address, uintptr_t* value) {
    iovec local{value, sizeof *value};
    iovec remote{reinterpret_cast<void*>(address), sizeof *value};
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(sizeof *value);
}

// The return addresses of the frame-pointer chain, bounded.
void WriteFrames(SafeWriter& w, const void* context) {
    w.Text("frame 0 ").Hex(InstructionOf(context)).Text("\n");
    uintptr_t fp = RegisterOf(context, Register::Frame);
    for (int i = 1; i < 32 && fp; ++i) {
        uintptr_t next = 0, ret = 0;
        if (!ReadWord(fp, &next) || !ReadWord(fp + sizeof(uintptr_t), &ret) || !ret) break;
        w.Text("frame ").Dec(static_cast<uint64_t>(i)).Text(" ").Hex(ret).Text("\n");
        if (next <= fp) break;
        fp = next;
    }
}

void Two(SafeWriter& w, int value) {
    if (value < 10) w.Text("0");
    w.Dec(static_cast<uint64_t>(value));
}

// "YYYY-MM-DD HH:MM:SS" of UTC seconds.
void WriteUtc(SafeWriter& w, int64_t seconds) {
    const CivilTime t = CivilFromSeconds(seconds);
    w.Dec(static_cast<uint64_t>(t.year)).Text("-");
    Two(w, t.month);
    w.Text("-");
    Two(w, t.day);
    w.Text(" ");
    Two(w, t.hour);
    w.Text(":");
    Two(w, t.minute);
    w.Text(":");
    Two(w, t.second);
}

} // namespace

bool InstallSignalGuard(CrashHandler handler) {
    CrashHandler expected = nullptr;
    if (!handler || !g_handler.compare_exchange_strong(expected, handler)) return false;
    g_entered = false;
    EnsureThreadAltStack();
    struct sigaction action {};
    action.sa_sigaction = &Dispatch;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals)
        sigaddset(&action.sa_mask, s); // one report, whatever else goes wrong meanwhile
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        sigaction(kSignals[i], &action, &g_previous[i]);
    return true;
}

bool RemoveSignalGuard() {
    if (!g_handler.load()) return false;
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    g_handler = nullptr;
    return true;
}

bool SignalGuardInstalled() {
    return g_handler.load() != nullptr;
}

static thread_local void* t_altStack = nullptr; // the one this thread was given here

void EnsureThreadAltStack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) && current.ss_sp) return;
    void* memory = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return;
    stack_t alt{};
    alt.ss_sp = memory;
    alt.ss_size = kAltStackSize;
    if (sigaltstack(&alt, nullptr) != 0) {
        munmap(memory, kAltStackSize);
        return;
    }
    t_altStack = memory;
}

void ReleaseThreadAltStack() {
    if (!t_altStack) return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    if (sigaltstack(&off, nullptr) == 0) munmap(t_altStack, kAltStackSize);
    t_altStack = nullptr;
}

void ReraiseDefault(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    syscall(SYS_tgkill, getpid(), syscall(SYS_gettid), signal);
    // A signal that could not end the process this way (held off, ignored by a parent's mask).
    action.sa_handler = SIG_DFL;
    sigaction(SIGKILL, &action, nullptr);
    _exit(128 + signal);
}

SafeWriter& SafeWriter::Text(const char* text) {
    Raw(text, std::strlen(text));
    return *this;
}

SafeWriter& SafeWriter::Dec(uint64_t value) {
    char digits[24];
    size_t n = 0;
    do {
        digits[sizeof digits - 1 - n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    Raw(digits + sizeof digits - n, n);
    return *this;
}

SafeWriter& SafeWriter::Hex(uint64_t value) {
    char digits[18];
    size_t n = 0;
    do {
        digits[sizeof digits - 1 - n++] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value);
    Raw("0x", 2);
    Raw(digits + sizeof digits - n, n);
    return *this;
}

SafeWriter& SafeWriter::Memory(uintptr_t address, size_t size) {
    unsigned char bytes[256];
    for (size_t done = 0; done < size; done += sizeof bytes) {
        const size_t chunk = size - done < sizeof bytes ? size - done : sizeof bytes;
        iovec local{bytes, chunk};
        iovec remote{reinterpret_cast<void*>(address + done), chunk};
        if (process_vm_readv(getpid(), &local, 1, &remote, 1, 0) != static_cast<ssize_t>(chunk)) {
            Text("(unreadable)\n");
            return *this;
        }
        char line[2 * sizeof bytes + 1];
        for (size_t i = 0; i < chunk; ++i) {
            line[2 * i] = "0123456789abcdef"[bytes[i] >> 4];
            line[2 * i + 1] = "0123456789abcdef"[bytes[i] & 0xF];
        }
        line[2 * chunk] = '\n';
        Raw(line, 2 * chunk + 1);
    }
    return *this;
}

SafeWriter& SafeWriter::File(const char* path) {
    int in = open(path, O_RDONLY | O_CLOEXEC);
    if (in < 0) return Text("(unreadable)\n");
    char buffer[4096];
    for (;;) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        Raw(buffer, static_cast<size_t>(n));
    }
    close(in);
    return *this;
}

void SafeWriter::Raw(const char* data, size_t size) {
    while (size && m_ok) {
        ssize_t n = write(m_fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_ok = false;
            return;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

uint32_t ExceptionCodeOf(int signal) {
    switch (signal) {
    case SIGSEGV:
    case SIGBUS:
        return 0xC0000005u;
    case SIGFPE:
        return 0xC0000094u;
    case SIGILL:
        return 0xC000001Du;
    case SIGABRT:
        return 0x40000015u;
    default:
        return 0;
    }
}

uintptr_t InstructionOf(const void* context) { return RegisterOf(context, Register::Instruction); }

bool WriteCrashRecord(int fd, int signal, const siginfo_t* info, const void* context,
                      uint32_t exceptionCode) {
    SafeWriter w(fd);
    char program[4096];
    ssize_t n = readlink("/proc/self/exe", program, sizeof program - 1);
    program[n > 0 ? n : 0] = '\0';
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    w.Text("LXDMP 1\nprogram ")
        .Text(program)
        .Text("\npid ")
        .Dec(static_cast<uint64_t>(getpid()))
        .Text("\ntime ");
    WriteUtc(w, now.tv_sec);
    w.Text(" UTC\nsignal ").Dec(static_cast<uint64_t>(signal)).Text(" ").Text(SignalName(signal));
    w.Text("\nsignal code ").Dec(static_cast<uint64_t>(info ? static_cast<uint32_t>(info->si_code) : 0));
    w.Text("\nexception code ").Hex(exceptionCode);
    w.Text("\nexception address ").Hex(InstructionOf(context));
    w.Text("\nfault address ").Hex(info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0);
    w.Text("\nthread ").Dec(static_cast<uint64_t>(syscall(SYS_gettid))).Text("\n");
    w.Text("[registers]\n");
    WriteRegisters(w, context);
    w.Text("[backtrace]\n");
    WriteFrames(w, context);
    w.Text("[modules]\n").File("/proc/self/maps");
    const uintptr_t sp = RegisterOf(context, Register::Stack);
    w.Text("[stack ").Hex(sp).Text("]\n");
    if (sp) w.Memory(sp, kStackCopy);
    w.Text("[end]\n");
    return w.ok();
}

pid_t SpawnFromHandler(const char* const* argv) {
    // A raw fork: the C library's fork runs handlers registered by others, which may take locks.
    pid_t pid = static_cast<pid_t>(syscall(SYS_clone, SIGCHLD, nullptr, nullptr, nullptr, nullptr));
    if (pid == 0) {
        // The child starts with default signal handling and nothing held off.
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        for (int s : kSignals)
            sigaction(s, &action, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(argv[0], const_cast<char* const*>(argv), environ);
        _exit(127);
    }
    return pid;
}

bool WaitFromHandler(pid_t pid, int seconds) {
    if (pid <= 0) return false;
    const timespec step{0, 50 * 1000 * 1000};
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) return true;
        nanosleep(&step, nullptr);
    }
    return false;
}

CivilTime CivilFromSeconds(int64_t seconds) {
    int64_t days = seconds / 86400, rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Civil date from days since 1970-01-01 (Howard Hinnant's algorithm).
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    CivilTime t{};
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

void CopyText(char* out, size_t size, const char* text) {
    if (!size) return;
    size_t n = text ? std::strlen(text) : 0;
    if (n > size - 1) n = size - 1;
    if (n) std::memcpy(out, text, n);
    out[n] = '\0';
}

} // namespace crashrpt
