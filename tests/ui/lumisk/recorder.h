#pragma once
// What the stand-in libraries were asked to do, in order, shared by them and the test process.
#include <string>
#include <vector>

namespace lumisk_test {
__attribute__((visibility("default"))) void Record(const std::string& event);
__attribute__((visibility("default"))) std::vector<std::string> Events();
__attribute__((visibility("default"))) void ClearEvents();
} // namespace lumisk_test
