#pragma once
#include "win32/types.h"

namespace platform::win32::detail {
// Milliseconds of the layer's tick clock (CLOCK_MONOTONIC unless a test replaced the source).
ULONGLONG TickMilliseconds();
// A FILETIME (100 ns since 1601, UTC) from a Unix time.
FILETIME UnixTimeToFileTime(int64_t seconds, int64_t nanoseconds);
} // namespace platform::win32::detail
