// The version rule against the systems the installer once had to tell apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VersionRule.h"

namespace {

constexpr WORD kX86 = 0, kItanium = 6, kX64 = 9;

struct Case {
    const char* system;
    DWORD major, minor;
    const char* servicePack;
    WORD architecture;
    int result;
};

TEST(VersionRule, DatesEachSystemAgainstXpSp3AndServer2003Sp2) {
    const std::vector<Case> cases = {
        {"Windows 10", 10, 0, "", kX64, 0},
        {"Windows 7 SP1", 6, 1, "Service Pack 1", kX86, 0},
        {"Vista", 6, 0, "", kX86, 0},
        {"NT 4", 4, 0, "Service Pack 6", kX86, 1},
        {"2000", 5, 0, "", kX86, -1},
        {"2000 SP4", 5, 0, "Service Pack 4", kX86, -1},
        {"XP", 5, 1, "", kX86, 1},
        {"XP SP1", 5, 1, "Service Pack 1", kX86, 1},
        {"XP SP2 in lower case", 5, 1, "service pack 2", kX86, 1},
        {"XP SP3", 5, 1, "Service Pack 3", kX86, 0},
        {"XP SP3 in capitals", 5, 1, "SERVICE PACK 3", kX86, 0},
        {"XP with an unknown pack", 5, 1, "Service Pack 3a", kX86, -1},
        {"2003", 5, 2, "", kX86, 1},
        {"2003 SP1", 5, 2, "Service Pack 1", kX86, 1},
        {"2003 SP2", 5, 2, "Service Pack 2", kX86, 0},
        {"2003 SP2 in lower case", 5, 2, "service pack 2", kX86, 0},
        {"2003 with an unknown pack", 5, 2, "Service Pack 3", kX86, -1},
        {"XP x64 SP2", 5, 2, "Service Pack 2", kX64, 1},
        {"2003 x64 with an unknown pack", 5, 2, "Service Pack 9", kX64, 1},
        {"2003 Itanium SP2", 5, 2, "Service Pack 2", kItanium, 1},
        {"a 5.3", 5, 3, "", kX86, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        int asked = 0;
        int result = pellinor::ClassifyWindowsAge(c.major, c.minor, c.servicePack, [&] {
            ++asked;
            return c.architecture;
        });
        EXPECT_EQ(result, c.result);
        // The native system information is read only for a 5.x other than XP.
        EXPECT_EQ(asked, c.major == 5 && c.minor != 1 ? 1 : 0);
    }
}

} // namespace
