#include "core/CallOnce.h"

void CallOnce(stOnceFlag& flag, void (*pfnInit)()) {
    if (__atomic_load_n(&flag.bDone, __ATOMIC_ACQUIRE)) return;

    HANDLE hOwn = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!hOwn) return;

    PVOID hPublished =
        InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(&flag.hEvent), hOwn, nullptr);
    if (hPublished) {
        // Another thread runs (or ran) the routine: wait on its event. Once set it stays set, so late
        // callers that still find the done byte clear pass straight through.
        CloseHandle(hOwn);
        WaitForSingleObject(static_cast<HANDLE>(hPublished), INFINITE);
        return;
    }

    if (pfnInit) pfnInit();
    SetEvent(hOwn);
    __atomic_store_n(&flag.bDone, BYTE(1), __ATOMIC_RELEASE);
}

void ReleaseOnceEvent(stOnceFlag& flag) {
    PVOID hEvent = InterlockedExchangePointer(reinterpret_cast<PVOID volatile*>(&flag.hEvent), nullptr);
    if (hEvent) CloseHandle(static_cast<HANDLE>(hEvent));
}
