#include "recorder.h"

#include <unistd.h>

#include <mutex>
#include <utility>

namespace loader_test {
namespace {
struct Log {
    std::mutex lock;
    std::vector<std::string> events;
    bool echo = false;
};

Log& log() {
    static Log* l = new Log; // never destroyed: libraries record from their static destructors at exit
    return *l;
}
} // namespace

void Record(const std::string& event) {
    auto& l = log();
    std::lock_guard g(l.lock);
    l.events.push_back(event);
    if (l.echo) {
        std::string line = event + ";";
        (void)!write(STDERR_FILENO, line.data(), line.size());
    }
}

std::vector<std::string> TakeEvents() {
    auto& l = log();
    std::lock_guard g(l.lock);
    return std::exchange(l.events, {});
}

void EchoToStderr(bool on) {
    auto& l = log();
    std::lock_guard g(l.lock);
    l.echo = on;
}
} // namespace loader_test
