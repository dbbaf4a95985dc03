#pragma once
// The configuration manager's completions: each answer goes into its request's slot and the request's
// completion message is posted to the window.
#include "config/ConfigUIMgr.h"
#include "web/RequestSlot.h"

#include <windows.h>

template <class Result>
void CConfigUIMgr::Complete(void* pUser, stSlot<Result> CConfigUIMgr::*slot, const std::string& guid,
                            int status, Result&& result, UINT message) {
    auto* self = static_cast<CConfigUIMgr*>(pUser);
    if (!self) return;
    if (!StoreCompletion(self->m_slotLock, self->*slot, guid, status, std::move(result))) return;
    PostMessageW(self->OwnerWindow(), message, 0, 0);
}

template <class Result> bool CConfigUIMgr::Take(stSlot<Result>& slot, int& status, Result& result) {
    return TakeCompletion(m_slotLock, slot, status, result);
}
