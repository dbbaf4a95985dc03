#pragma once
// A web-service request's slot, shared by the configuration manager and the configuration page: a
// request records its mission id under the owner's lock, and a completion is kept only for the id the
// slot holds, so an answer to a request that a newer one replaced is dropped.
#include <mutex>
#include <string>
#include <utility>

template <class Result> struct stRequestSlot {
    std::string guid;
    int status = 1;
    Result result;
    bool ready = false;
};

// Keeps a completion in its slot; false when the slot waits for another mission.
template <class Result>
bool StoreCompletion(std::mutex& lock, stRequestSlot<Result>& slot, const std::string& guid, int status,
                     Result&& result) {
    std::lock_guard<std::mutex> guard(lock);
    if (slot.guid.empty() || slot.guid != guid) return false;
    slot.status = status;
    slot.result = std::move(result);
    slot.ready = true;
    return true;
}

// The answer waiting in the slot, taken out; false when none is.
template <class Result> bool TakeCompletion(std::mutex& lock, stRequestSlot<Result>& slot, int& status, Result& result) {
    std::lock_guard<std::mutex> guard(lock);
    if (!slot.ready) return false;
    slot.ready = false;
    status = slot.status;
    result = std::move(slot.result);
    return true;
}

// Queues a request through `queue` (given the text that receives the mission id) and makes the slot
// wait for it; the queuing result. The lock is held across the call so that a completion arriving
// before the id is stored cannot be lost.
template <class Result, class Queue> bool QueueIntoSlot(std::mutex& lock, Result& slot, Queue&& queue) {
    std::lock_guard<std::mutex> guard(lock);
    std::string guid;
    const bool queued = queue(guid);
    slot.guid = queued ? guid : std::string();
    slot.ready = false;
    return queued;
}
