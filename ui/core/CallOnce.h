#pragma once
// One-time initialisation shared by every thread of the process.
#include <windows.h>

// A flag byte and the event that the first caller publishes; both zero before first use.
struct stOnceFlag {
    volatile BYTE bDone;
    HANDLE volatile hEvent;
};

// Runs pfnInit exactly once per flag. The first caller runs it; callers that arrive meanwhile wait
// until it has returned; later callers return at once. When no event can be created the routine is not
// run and the call returns (the flag stays unset, so a later call tries again).
void CallOnce(stOnceFlag& flag, void (*pfnInit)());

// Closes the event a finished CallOnce left in the flag and clears the slot; the done byte stays set.
void ReleaseOnceEvent(stOnceFlag& flag);
