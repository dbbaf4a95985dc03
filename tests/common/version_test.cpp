// The executable's file version, read from the version resource this test program is built with, and
// the comparison of dotted versions.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <windows.h>

#include "Version.h"

namespace {

TEST(ExeFileVersion, ComesFromTheVersionResourceOfTheProgram) {
    // The build gives this program a version of its own, unlike the project's.
    EXPECT_EQ(platform::win32::WideToUtf8(GetExeFileVersion()), TEST_PROGRAM_VERSION);
}

struct CompareCase {
    const wchar_t* a;
    const wchar_t* b;
    int result;
};

TEST(CompareVersion, ComparesTheFirstFourNumbers) {
    const std::vector<CompareCase> cases = {
        {L"1.2.10.0", L"1.2.9.9", 1}, // numbers, not texts
        {L"1.2.9.9", L"1.2.10.0", -1},
        {L"1.0.4.2", L"1.0.4.2", 0},
        {L"2.0.0.0", L"10.0.0.0", -1},
        {L"1.0.4.10", L"1.0.4.9", 1},
        {L"1.2.3", L"1.2.3.4", -100}, // fewer than four, on either side
        {L"1.2.3.4", L"1.2.3", -100},
        {L"", L"1.2.3.4", -100},
        {L"1.2.3.4.9", L"1.2.3.4", 0}, // further pieces ignored
        {L"1..2.3.4", L"1.2.3.4", 0},  // empty pieces dropped
        {L"1.2.3.", L"1.2.3.0", -100},
        {L" 1.+2.x3.4a", L"1.2.0.4", 0}, // read as the C library reads decimals
        {L"1.-2.0.0", L"1.0.0.0", -1},
        {L"1.2.3.65536", L"1.2.3.65535", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareVersion(c.a, c.b), c.result)
            << platform::win32::WideToUtf8(c.a) << " vs " << platform::win32::WideToUtf8(c.b);
}

} // namespace
