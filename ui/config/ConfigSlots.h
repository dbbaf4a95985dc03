#pragma once
// The request slots of the configuration manager: a request records its mission id under the slot
// lock, and a completion is taken only for the id its slot holds.
#include "config/ConfigUIMgr.h"

#include <windows.h>

template <class Result>
void CConfigUIMgr::Complete(void* pUser, stSlot<Result> CConfigUIMgr::*slot, const std::string& guid,
                            int status, Result&& result, UINT message) {
    auto* self = static_cast<CConfigUIMgr*>(pUser);
    if (!self) return;
    {
        std::lock_guard<std::mutex> lock(self->m_slotLock);
        stSlot<Result>& target = self->*slot;
        // An answer to a request that a newer one replaced is dropped.
        if (target.guid.empty() || target.guid != guid) return;
        target.status = status;
        target.result = std::move(result);
        target.ready = true;
    }
    PostMessageW(self->OwnerWindow(), message, 0, 0);
}

template <class Result> bool CConfigUIMgr::Take(stSlot<Result>& slot, int& status, Result& result) {
    std::lock_guard<std::mutex> lock(m_slotLock);
    if (!slot.ready) return false;
    slot.ready = false;
    status = slot.status;
    result = std::move(slot.result);
    return true;
}

// Queues a request through `queue` (given the text that receives the mission id) and makes the slot
// wait for it; the queuing result.
template <class Result, class Queue> bool QueueIntoSlot(std::mutex& lock, Result& slot, Queue&& queue) {
    std::lock_guard<std::mutex> guard(lock);
    std::string guid;
    const bool queued = queue(guid);
    slot.guid = queued ? guid : std::string();
    slot.ready = false;
    return queued;
}
