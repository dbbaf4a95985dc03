#include "recorder.h"

#include <mutex>

namespace lumisk_test {
namespace {
std::mutex g_lock;
std::vector<std::string> g_events;
} // namespace

void Record(const std::string& event) {
    std::lock_guard guard(g_lock);
    g_events.push_back(event);
}

std::vector<std::string> Events() {
    std::lock_guard guard(g_lock);
    return g_events;
}

void ClearEvents() {
    std::lock_guard guard(g_lock);
    g_events.clear();
}
} // namespace lumisk_test
