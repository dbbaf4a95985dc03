#include "DllKernel32.h"
#include "StaticPubFunc.h"

// Itanium (6) is named for completeness; this system runs on x86-64 or arm64.
bool CStaticPubFunc::IsOS64Bit() {
    CDllKernel32 kernel;
    if (!kernel.Load()) return false;
    SYSTEM_INFO info{};
    if (!kernel.GetNativeSystemInfo(&info)) return false;
    return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 || info.wProcessorArchitecture == 6;
}
