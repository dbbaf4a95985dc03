// The libraries the FOT and UFW steps load from the program folder: a missing one, and one without the
// functions the step binds, are reported with their codes. In a binary of its own: a library once
// loaded stays known to the process under its path.
#include <cstring>
#include <memory>

#include "upgrade/UpgradeFOT.h"
#include "upgrade/UpgradeUFW.h"
#include "upgrade_fixture.h"

namespace upgrade_test {
namespace {

class NoOwner : public IUpgradeStepOwner {
public:
    bool ReadyForNextUpgradeStep() override { return false; }
    int32_t GetDevType() override { return -1; }
    int32_t GetVexoDevType() override { return 0; }
    const wchar_t* GetDeviceVersion() override { return L""; }
    bool SetUsbSwitchStatus_Asynchronization(uint8_t) override { return false; }
    bool IsDevicePresent() override { return false; }
};

TEST(UpgradeLibraries, AMissingLibraryAndOneWithoutTheFunctionsAreReportedWithTheirCodes) {
    MessageWindow window;
    NoOwner owner;
    CUpgradeFOT fot(window.hwnd(), &owner);
    CUpgradeUFW ufw(window.hwnd(), &owner);
    struct Case {
        const char* what;
        const char* link;    // the program folder's file, linked to `target` (none: absent)
        const char* target;
        bool fot;            // the FOT step's library, else the UFW step's
        const wchar_t* code;
    };
    // Each path is tried once: the order keeps every load the first of its path.
    const Case cases[] = {
        {"FOT: no library", "libFenduro.so", nullptr, true, L"80000002"},
        {"FOT: a library without its functions", "libFenduro.so", BTUPGRADE_HX_LIBRARY, true, L"80000001"},
        {"UFW: no library", "libBTUpgrade_HX.so", nullptr, false, L"80000002"},
        {"UFW: a library without its functions", "libBTUpgrade.so", FENDURO_LIBRARY, false, L"80000001"},
    };
    for (const Case& c : cases) {
        window.Clear();
        RemoveFromProgramFolder(c.link);
        if (c.target) LinkIntoProgramFolder(c.target, c.link);
        if (c.fot) {
            EXPECT_FALSE(fot.LoadUpgradeDLL()) << c.what;
            testwin::Drain();
            // The FOT step reports its library itself.
            ASSERT_EQ(window.Failures().size(), 1u) << c.what;
            EXPECT_EQ(window.Failures()[0].text, c.code) << c.what;
        } else {
            const std::wstring name(c.link, c.link + std::strlen(c.link));
            EXPECT_FALSE(ufw.LoadUpgradeDLL(name.c_str())) << c.what;
            EXPECT_EQ(ufw.LastError(), c.code) << c.what;
            testwin::Drain();
            EXPECT_TRUE(window.Messages().empty()) << c.what << ": its caller reports";
        }
    }
}

} // namespace
} // namespace upgrade_test
