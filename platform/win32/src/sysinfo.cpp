#include <atomic>
#include <cstring>
#include <sys/utsname.h>
#include <unistd.h>

#include "win32/errors.h"
#include "win32/misc.h"

namespace {
std::atomic<int> g_screenWidth{1920};
std::atomic<int> g_screenHeight{1080};

WORD Architecture() {
    utsname u;
    if (uname(&u) != 0) return PROCESSOR_ARCHITECTURE_UNKNOWN;
    if (std::strcmp(u.machine, "x86_64") == 0) return PROCESSOR_ARCHITECTURE_AMD64;
    if (std::strcmp(u.machine, "aarch64") == 0) return PROCESSOR_ARCHITECTURE_ARM64;
    if (u.machine[0] == 'i' && std::strstr(u.machine, "86")) return PROCESSOR_ARCHITECTURE_INTEL;
    if (std::strncmp(u.machine, "arm", 3) == 0) return PROCESSOR_ARCHITECTURE_ARM;
    return PROCESSOR_ARCHITECTURE_UNKNOWN;
}

// The identity every caller sees: Windows 10, build 0, a workstation without service pack.
template <typename Info, typename InfoEx>
BOOL FillVersion(Info* info) {
    if (!info || (info->dwOSVersionInfoSize != sizeof(Info) && info->dwOSVersionInfoSize != sizeof(InfoEx))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    info->dwMajorVersion = 10;
    info->dwMinorVersion = 0;
    info->dwBuildNumber = 0;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    info->szCSDVersion[0] = 0;
    if (info->dwOSVersionInfoSize == sizeof(InfoEx)) {
        auto* ex = reinterpret_cast<InfoEx*>(info);
        ex->wServicePackMajor = 0;
        ex->wServicePackMinor = 0;
        ex->wSuiteMask = 0;
        ex->wProductType = VER_NT_WORKSTATION;
        ex->wReserved = 0;
    }
    return TRUE;
}
} // namespace

void platform::test::SetScreenSize(int width, int height) {
    g_screenWidth = width;
    g_screenHeight = height;
}

void GetSystemInfo(LPSYSTEM_INFO info) {
    std::memset(info, 0, sizeof *info);
    long page = sysconf(_SC_PAGESIZE);
    long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    info->wProcessorArchitecture = Architecture();
    info->dwPageSize = static_cast<DWORD>(page > 0 ? page : 4096);
    info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(0x10000));
    info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(0x7FFFFFFEFFFFULL));
    info->dwNumberOfProcessors = static_cast<DWORD>(cpus > 0 ? cpus : 1);
    info->dwActiveProcessorMask = info->dwNumberOfProcessors >= 64 ? ~DWORD_PTR(0)
                                                                   : ((DWORD_PTR(1) << info->dwNumberOfProcessors) - 1);
    info->dwAllocationGranularity = 65536;
}

void GetNativeSystemInfo(LPSYSTEM_INFO info) { GetSystemInfo(info); }

BOOL GetVersionExW(LPOSVERSIONINFOW info) { return FillVersion<OSVERSIONINFOW, OSVERSIONINFOEXW>(info); }
BOOL GetVersionExA(LPOSVERSIONINFOA info) { return FillVersion<OSVERSIONINFOA, OSVERSIONINFOEXA>(info); }

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return g_screenWidth;
    case SM_CYSCREEN: return g_screenHeight;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    default: return 0; // SM_SERVERR2 and the other identity bits are 0 here
    }
}

void GetStartupInfoW(LPSTARTUPINFOW info) {
    std::memset(info, 0, sizeof *info);
    info->cb = sizeof *info;
    // Standard input, output and error keep their descriptor-numbered handle values.
    info->hStdInput = reinterpret_cast<HANDLE>(static_cast<intptr_t>(4 * (0 + 1)));
    info->hStdOutput = reinterpret_cast<HANDLE>(static_cast<intptr_t>(4 * (1 + 1)));
    info->hStdError = reinterpret_cast<HANDLE>(static_cast<intptr_t>(4 * (2 + 1)));
}
