#include "PluginCall.h"

#include <gtest/gtest.h>

namespace installer_test {

installer_harness::PluginLibrary& Pellinor() {
    // Kept loaded to the end: the layer detaches what is still loaded at exit.
    static auto* library = new installer_harness::PluginLibrary(PELLINOR_LIBRARY);
    return *library;
}

std::vector<std::string> CallOnStack(const char* exportName, const std::vector<std::string>& topFirst,
                                     int stringSize) {
    installer_harness::InstallerStack stack(stringSize);
    for (auto it = topFirst.rbegin(); it != topFirst.rend(); ++it) EXPECT_TRUE(stack.Push(*it)) << *it;
    EXPECT_TRUE(Pellinor().Loaded()) << "load error " << Pellinor().LoadError();
    EXPECT_TRUE(Pellinor().Call(exportName, stack)) << exportName << ": error " << GetLastError();
    return stack.Texts();
}

} // namespace installer_test
