#pragma once
// The rule that dates a Windows version against XP Service Pack 3 and Server 2003 Service Pack 2.
#include <functional>

#include "win32/types.h"

namespace pellinor {

// 1 older, 0 that level or newer, -1 unknown. The service-pack text is compared without regard to
// case; `nativeArchitecture` is asked only for a 5.x other than 5.1.
int ClassifyWindowsAge(DWORD major, DWORD minor, const char* servicePack,
                       const std::function<WORD()>& nativeArchitecture);

} // namespace pellinor
