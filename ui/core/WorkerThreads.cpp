#include "core/WorkerThreads.h"

#include <mutex>
#include <utility>
#include <vector>

#include "Log.h"

namespace {

struct stWorkerStop {
    std::string name;
    std::function<void()> stopAndJoin;
};

// Never destroyed: the list is run from the library's detach, which may come from the exit handlers
// after the static objects made later are gone.
std::mutex& StopsLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::vector<stWorkerStop>& Stops() {
    static auto* stops = new std::vector<stWorkerStop>;
    return *stops;
}

} // namespace

void RegisterWorkerStop(const std::string& name, std::function<void()> stopAndJoin) {
    std::lock_guard guard(StopsLock());
    auto& stops = Stops();
    for (auto& stop : stops) {
        if (stop.name == name) {
            stop.stopAndJoin = std::move(stopAndJoin);
            return;
        }
    }
    stops.push_back({name, std::move(stopAndJoin)});
}

void WithdrawWorkerStop(const std::string& name) {
    std::lock_guard guard(StopsLock());
    auto& stops = Stops();
    for (auto it = stops.begin(); it != stops.end(); ++it) {
        if (it->name == name) {
            stops.erase(it);
            return;
        }
    }
}

void StopAllWorkers() {
    CScopeLog trace("StopAllWorkers");
    for (;;) {
        stWorkerStop stop;
        {
            // Taken one at a time and run unlocked: a step joins a thread that may itself withdraw.
            std::lock_guard guard(StopsLock());
            auto& stops = Stops();
            if (stops.empty()) return;
            stop = std::move(stops.back());
            stops.pop_back();
        }
        LogPrintfA("stopping %s", stop.name.c_str());
        if (stop.stopAndJoin) stop.stopAndJoin();
    }
}
