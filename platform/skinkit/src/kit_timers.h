#pragma once
// The window-timer ids the kit takes for itself: a range the program's own timers (small numbers like
// 40000) never reach, so both can run on one window.
#include "win32/types.h"

namespace skinkit {

constexpr UINT_PTR kReservedTimerBase = 0x10000000;
constexpr UINT_PTR kHoverTimer = kReservedTimerBase;
constexpr UINT_PTR kFirstControlTimer = kReservedTimerBase + 0x100;
constexpr UINT_PTR kControlTimerCount = 0x0FFFFF00;

inline bool IsKitTimer(UINT_PTR id) {
    return id >= kReservedTimerBase && id < kReservedTimerBase + 0x10000000;
}

} // namespace skinkit
