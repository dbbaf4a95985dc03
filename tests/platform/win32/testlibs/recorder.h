#pragma once
// One event log for the test process and every test library it loads (all link this one library).
#include <string>
#include <vector>

namespace loader_test {
void Record(const std::string& event);
// The events since the last call, in order.
std::vector<std::string> TakeEvents();
// Also writes each event to stderr as "event;", for a child process whose exit is the point.
void EchoToStderr(bool on);
} // namespace loader_test
