#pragma once
// Calls into libPellinor.so, loaded once per test binary by full path, through the installer harness.
#include <string>
#include <vector>

#include "InstallerHost.h"

namespace installer_test {

installer_harness::PluginLibrary& Pellinor();

// Calls the export on a stack holding `topFirst` (top first) and returns what it left, top first.
std::vector<std::string> CallOnStack(const char* exportName, const std::vector<std::string>& topFirst,
                                     int stringSize = installer_harness::kDefaultStringSize);

// One of the plain functions, bound by name.
template <typename Function> Function PlainFunction(const char* name) {
    return reinterpret_cast<Function>(GetProcAddress(Pellinor().Module(), name));
}

} // namespace installer_test
