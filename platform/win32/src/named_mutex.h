#pragma once
#include "win32/types.h"

namespace platform::win32::detail {
// The single-instance lock of a name for the user's session: a handle that holds an exclusive flock on
// R/win32-mutex/<escaped name> for its life. Last error 183 when another handle or process holds it.
HANDLE CreateNamedMutex(LPCWSTR name);
} // namespace platform::win32::detail
