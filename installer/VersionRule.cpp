#include "VersionRule.h"

#include "win32/text.h"

namespace pellinor {
namespace {
constexpr WORD kArchitectureItanium = 6;
constexpr WORD kArchitectureX64 = 9;

bool Is(const char* servicePack, const char* name) { return _stricmp(servicePack, name) == 0; }
} // namespace

int ClassifyWindowsAge(DWORD major, DWORD minor, const char* servicePack,
                       const std::function<WORD()>& nativeArchitecture) {
    if (!servicePack) servicePack = "";
    if (major >= 6) return 0;
    if (major < 5) return 1;
    if (minor == 1) { // XP
        if (!*servicePack || Is(servicePack, "Service Pack 1") || Is(servicePack, "Service Pack 2")) return 1;
        return Is(servicePack, "Service Pack 3") ? 0 : -1;
    }
    WORD architecture = nativeArchitecture();
    if (minor != 2) return -1;
    // Server 2003 and XP x64: the 64-bit editions count as older whatever their service pack.
    if (!*servicePack || architecture == kArchitectureX64 || architecture == kArchitectureItanium) return 1;
    if (Is(servicePack, "Service Pack 1")) return 1;
    return Is(servicePack, "Service Pack 2") ? 0 : -1;
}

} // namespace pellinor
