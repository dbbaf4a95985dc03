// The system version check over the version information and the native system information.
#include <cstring>

#include "Pellinor.h"
#include "VersionRule.h"
#include "win32/misc.h"
#include "win32/module.h"

namespace {

using GetNativeSystemInfoFn = void (*)(LPSYSTEM_INFO);

// Looked up at run time, as older systems lack it; the plain system information stands in then.
WORD NativeArchitecture() {
    SYSTEM_INFO info;
    std::memset(&info, 0, sizeof info);
    HMODULE kernel32 = LoadLibraryA("kernel32");
    auto native = kernel32 ? reinterpret_cast<GetNativeSystemInfoFn>(GetProcAddress(kernel32, "GetNativeSystemInfo"))
                           : nullptr;
    if (native)
        native(&info);
    else
        GetSystemInfo(&info);
    if (kernel32) FreeLibrary(kernel32);
    return info.wProcessorArchitecture;
}

} // namespace

int IsXPsp3Or2K3sp2EarlyImpl() {
    OSVERSIONINFOEXA extended;
    std::memset(&extended, 0, sizeof extended);
    extended.dwOSVersionInfoSize = sizeof extended;
    auto* info = reinterpret_cast<OSVERSIONINFOA*>(&extended);
    if (!GetVersionExA(info)) {
        std::memset(&extended, 0, sizeof extended);
        info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!GetVersionExA(info)) return -1;
    }
    info->szCSDVersion[sizeof info->szCSDVersion - 1] = 0;
    return pellinor::ClassifyWindowsAge(info->dwMajorVersion, info->dwMinorVersion, info->szCSDVersion,
                                        NativeArchitecture);
}
