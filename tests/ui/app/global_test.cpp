#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ProgramFolder.h"
#include "TempDir.h"
#include "app/OperatingSystemName.h"
#include "core/Global.h"

namespace {

// The thread's log lines without their trace indentation.
std::vector<std::string> LogTexts(DWORD tid) {
    std::vector<std::string> lines = common_test::ThreadLogLines(tid);
    for (std::string& line : lines)
        line.erase(0, line.find_first_not_of('-'));
    return lines;
}

// Puts the process-wide state back as each test found it.
class GlobalStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = *global()->GetGlobalParam();
        m_savedMode = global()->GetConnectionMode();
        m_savedWireless = global()->GetWirelessFlag();
        m_savedUUID = global()->GetDeviceUUID();
        global()->GetProfileSize(&m_savedSizes[0], &m_savedSizes[1], &m_savedSizes[2]);
    }
    void TearDown() override {
        *global()->GetGlobalParam() = m_saved;
        global()->SetConnectionMode(m_savedMode);
        global()->SetWirelessFlag(m_savedWireless);
        global()->SetDeviceUUID(m_savedUUID);
        global()->SetProfileSize(m_savedSizes[0], m_savedSizes[1], m_savedSizes[2]);
    }
    static CGlobal* global() { return CGlobal::GetInstance(); }

private:
    stGlobalParam m_saved;
    int m_savedMode = 0;
    bool m_savedWireless = false;
    std::string m_savedUUID;
    int m_savedSizes[3] = {};
};

TEST_F(GlobalStateTest, StartsWithNoDeviceInXInputMode) {
    const stGlobalParam& p = *global()->GetGlobalParam();
    EXPECT_EQ(p.hLauncherWnd, nullptr);
    EXPECT_EQ(p.hMainWnd, nullptr);
    EXPECT_EQ(p.pMainWnd, nullptr);
    EXPECT_EQ(p.pDevice, nullptr);
    EXPECT_EQ(p.pNet, nullptr);
    EXPECT_EQ(p.nDeviceType, 0);
    EXPECT_EQ(p.nDeviceSubType, 0);
    EXPECT_EQ(p.nBaseProfileSize, 0);
    EXPECT_EQ(global()->GetProtocolCode(), 0);
    EXPECT_EQ(std::wstring(p.sDeviceVer), L"");
    for (int selection : p.nConfigSelection)
        EXPECT_EQ(selection, -1);
    EXPECT_TRUE(p.strConfigName.empty() && p.strAdvancedConfigName.empty());
    EXPECT_EQ(global()->GetConnectionMode(), 6);
    EXPECT_FALSE(global()->GetWirelessFlag());
    EXPECT_EQ(global()->GetDeviceUUID(), "");
    int sizes[3] = {-1, -1, -1};
    global()->GetProfileSize(&sizes[0], &sizes[1], &sizes[2]);
    EXPECT_EQ(sizes[0] | sizes[1] | sizes[2], 0);
    EXPECT_EQ(global()->GetGlobalParam(), &global()->m_gParam);
}

struct NamesCase {
    int nDeviceType;
    int nModel;
    const wchar_t* imgDir;
    const wchar_t* name;
    const wchar_t* slash;
    const wchar_t* web;
    const wchar_t* share;
};

TEST_F(GlobalStateTest, DeviceTypeAndModelChooseTheirNames) {
    const std::vector<NamesCase> cases = {
        // a controller of the series, by model
        {0, 1, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"", L"Ambriel"},
        {0, 2, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"", L"Ambriel S"},
        {0, 5, L"UI/device/ambriel2_pro", L"ambriel2_pro_text", L"ambriel2_pro_slash_text", L"Ambriel2-Pro",
         L"Ambriel2 PRO"},
        {0, 6, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"FENK", L"Fenk"},
        {0, 7, L"UI/device/ambriel2_se", L"ambriel2_se_text", L"ambriel2_se_slash_text", L"Ambriel2-SE",
         L"Ambriel2 SE"},
        {0, 8, L"UI/device/prill", L"prill_text", L"prill_slash_text", L"PRILL", L"Prill"},
        {0, 9, L"UI/device/tolk", L"tolk_text", L"tolk_slash_text", L"TOLK", L"Tolk"},
        {0, 10, L"UI/device/fenk", L"fenk_hall_text", L"fenk_hall_slash_text", L"Fenk-H", L"Fenk Hall"},
        {0, 11, L"UI/device/torvy2", L"torvy2_text", L"torvy2_slash_text", L"TORVY2", L"Torvy2"},
        {0, 12, L"UI/device/torvy2_dongle", L"torvy2_dongle_text", L"torvy2_dongle_slash_text", L"HJ83",
         L"HJ83"},
        {0, 13, L"UI/device/vandrel", L"vandrel_text", L"vandrel_slash_text", L"Solvex", L"Solvex"},
        {0, 0, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"", L""},
        {0, 3, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"", L""},
        {0, 4, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"", L""},
        {0, 14, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"", L""},
        {0, -1, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"", L""},
        // upgrade disks and receivers, by device type; the model plays no part
        {11, 9, L"UI/device/ambriel2_pro", L"ambriel2_pro_text", L"ambriel2_pro_slash_text", L"Ambriel2-Pro",
         L"Ambriel2 PRO"},
        {12, 0, L"UI/device/ambriel2_pro_dongle", L"ambriel2_pro_dongle_text",
         L"ambriel2_pro_dongle_slash_text", L"NV4D", L"NV4D Dongle"},
        {13, 0, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"FENK", L"Fenk"},
        {14, 0, L"UI/device/fenk_dongle", L"2_4_g_dongle_text", L"2_4_g_dongle_slash_text", L"T217",
         L"T217 Dongle"},
        {15, 0, L"UI/device/ambriel2_se", L"ambriel2_se_text", L"ambriel2_se_slash_text", L"Ambriel2-SE",
         L"Ambriel2 SE"},
        {16, 0, L"UI/device/ambriel2_se_dongle", L"2_4_g_dongle_text", L"2_4_g_dongle_slash_text", L"T217",
         L"T217 Dongle"},
        {18, 0, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"Prill Dongle", L"Prill Dongle"},
        {19, 0, L"UI/device/tolk", L"tolk_text", L"tolk_slash_text", L"TOLK", L"Tolk"},
        {20, 0, L"UI/device/tolk_dongle", L"tolk_dongle_text", L"tolk_dongle_slash_text", L"KW35",
         L"KW35 Dongle"},
        {21, 0, L"UI/device/fenk", L"fenk_hall_text", L"fenk_hall_slash_text", L"Fenk-H", L"Fenk Hall"},
        {22, 0, L"UI/device/fenk_dongle", L"fenk_text", L"fenk_slash_text", L"", L""},
        {23, 0, L"UI/device/torvy2", L"torvy2_text", L"torvy2_slash_text", L"TORVY2", L"Torvy2"},
        {24, 0, L"UI/device/vandrel", L"vandrel_text", L"vandrel_slash_text", L"Solvex", L"Solvex"},
        {25, 0, L"UI/device/Vandrel_dongle", L"vandrel_dongle_text", L"vandrel_dongle_slash_text", L"HJ94",
         L"Vandrel Dongle"},
        {1, 5, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"", L""},
        {10, 0, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"", L""},
        {17, 0, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"", L""},
        {26, 0, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"", L""},
        {-1, 9, L"UI/device/fenk", L"fenk_text", L"fenk_slash_text", L"", L""},
    };
    for (const NamesCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "device type " << c.nDeviceType << ", model " << c.nModel);
        global()->GetGlobalParam()->nDeviceType = c.nDeviceType;
        global()->GetGlobalParam()->nDeviceSubType = c.nModel;
        EXPECT_EQ(std::wstring(global()->GetDeviceImgDir()), c.imgDir);
        EXPECT_EQ(std::wstring(global()->GetDeviceName()), c.name);
        EXPECT_EQ(std::wstring(global()->GetDeviceNameWithSlash()), c.slash);
        EXPECT_EQ(std::wstring(global()->GetDeviceWebName()), c.web);
        EXPECT_EQ(std::wstring(global()->GetDeviceShareName()), c.share);
    }
}

TEST_F(GlobalStateTest, EachNameGetterFillsItsOwnBufferAndLogsIt) {
    global()->GetGlobalParam()->nDeviceType = 0;
    global()->GetGlobalParam()->nDeviceSubType = 9;
    DWORD tid = common_test::RunOnFreshThread([] {
        const wchar_t* web = CGlobal::GetInstance()->GetDeviceWebName();
        const wchar_t* share = CGlobal::GetInstance()->GetDeviceShareName();
        EXPECT_NE(web, share);
        EXPECT_EQ(std::wstring(web), L"TOLK") << "another getter leaves the buffer alone";
    });
    std::vector<std::string> expected = {
        "CGlobal::GetDeviceWebName Enter",   "m_strDeviceWebName(TOLK)",   "CGlobal::GetDeviceWebName Exit",
        "CGlobal::GetDeviceShareName Enter", "m_strDeviceShareName(Tolk)", "CGlobal::GetDeviceShareName Exit",
    };
    EXPECT_EQ(LogTexts(tid), expected);
}

TEST_F(GlobalStateTest, ResetDeviceStateForgetsTheConnectionButKeepsTheDeviceNumbers) {
    stGlobalParam& p = *global()->GetGlobalParam();
    for (wchar_t& c : p.sDeviceVer)
        c = L'7'; // even a buffer without a terminator is cleared whole
    p.nDeviceType = 0;
    p.nDeviceSubType = 9;
    global()->SetWirelessFlag(true);
    global()->SetConnectionMode(3);
    global()->SetProfileSize(16, 280, 220);

    global()->ResetDeviceState();

    for (wchar_t c : p.sDeviceVer)
        EXPECT_EQ(c, L'\0');
    EXPECT_EQ(std::wstring(global()->GetDeviceVer()), L"");
    EXPECT_EQ(global()->GetDeviceVer(), p.sDeviceVer);
    EXPECT_FALSE(global()->GetWirelessFlag());
    EXPECT_EQ(global()->GetConnectionMode(), 6);
    int board = -1, profile = -1, definitions = -1;
    global()->GetProfileSize(&board, &profile, &definitions);
    EXPECT_EQ(board, 0);
    EXPECT_EQ(profile, 0);
    EXPECT_EQ(definitions, 0) << "the next controller's macro area would be sized by this one's";
    EXPECT_EQ(p.nDeviceType, 0);
    EXPECT_EQ(p.nDeviceSubType, 9);
}

TEST_F(GlobalStateTest, PressKeyCommandIsNeverSupported) {
    DWORD tid =
        common_test::RunOnFreshThread([] { EXPECT_FALSE(CGlobal::GetInstance()->IsSupportPressKeyCmd()); });
    std::vector<std::string> expected = {"CGlobal::IsSupportPressKeyCmd Enter", "bSupport(false)",
                                         "CGlobal::IsSupportPressKeyCmd Exit"};
    EXPECT_EQ(LogTexts(tid), expected);

    global()->GetGlobalParam()->nDeviceType = 0;
    global()->GetGlobalParam()->nDeviceSubType = 6;
    EXPECT_FALSE(global()->IsSupportPressKeyCmd());
}

TEST_F(GlobalStateTest, ProfileSizesAndUuidAreKeptAsStored) {
    DWORD tid = common_test::RunOnFreshThread([] { CGlobal::GetInstance()->SetProfileSize(240, 112, 2000); });
    int board = 0, pa = 0, def = 0;
    global()->GetProfileSize(&board, &pa, &def);
    EXPECT_EQ(board, 240);
    EXPECT_EQ(pa, 112);
    EXPECT_EQ(def, 2000);
    global()->GetProfileSize(nullptr, nullptr, &def); // a caller may want only the last one
    EXPECT_EQ(def, 2000);

    std::vector<std::string> lines = LogTexts(tid);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "CGlobal::SetProfileSize Enter");
    EXPECT_TRUE(lines[1].starts_with("CGlobal::SetProfileSize (")) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(") : iboard_len(240), ipa_len(112), idef_len(2000)")) << lines[1];

    global()->SetDeviceUUID("0A1B2C3D4E5F6071");
    EXPECT_EQ(global()->GetDeviceUUID(), "0A1B2C3D4E5F6071");
}

struct OsReleaseCase {
    const char* what;
    std::string content;
    std::wstring expected;
};

TEST(OperatingSystemNameTest, AnswersThePrettyNameOfTheReleaseFile) {
    const std::wstring unknown = L"unknown OperatingSystem.";
    const std::vector<OsReleaseCase> cases = {
        {"double quotes",
         "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
         L"Debian GNU/Linux 12 (bookworm)"},
        {"no quotes, last line without a line end", "ID=arch\nPRETTY_NAME=Arch Linux", L"Arch Linux"},
        {"single quotes", "PRETTY_NAME='Fedora Linux 40'\n", L"Fedora Linux 40"},
        {"escapes inside double quotes", "PRETTY_NAME=\"My \\\"Own\\\" \\\\ \\$HOME OS\"\n",
         L"My \"Own\" \\ $HOME OS"},
        {"carriage returns", "PRETTY_NAME=\"Ubuntu 24.04 LTS\"\r\nID=ubuntu\r\n", L"Ubuntu 24.04 LTS"},
        {"UTF-8", "PRETTY_NAME=\"Ünïx 1\"\n", L"\u00DCn\u00EFx 1"},
        {"a longer key is not the key", "XPRETTY_NAME=\"Wrong\"\n# PRETTY_NAME=\"Comment\"\n", unknown},
        {"no pretty name", "NAME=Debian\nID=debian\n", unknown},
        {"an empty pretty name", "PRETTY_NAME=\"\"\n", unknown},
        {"an empty file", "", unknown},
    };
    testing_support::TempDir dir;
    for (const OsReleaseCase& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("os-release", c.content);
        EXPECT_EQ(GetOperatingSystemNameFrom((dir / "os-release").string()), c.expected);
    }
    EXPECT_EQ(GetOperatingSystemNameFrom((dir / "missing").string()), unknown);
    EXPECT_EQ(GetOperatingSystemNameFrom(dir.str()), unknown) << "a folder is not a release file";
}

TEST(OperatingSystemNameTest, NamesThisSystem) {
    std::wstring name = GetOperatingSystemName();
    EXPECT_FALSE(name.empty());
    if (std::ifstream("/etc/os-release")) {
        EXPECT_EQ(name, GetOperatingSystemNameFrom("/etc/os-release"));
    }
    EXPECT_EQ(name.find(L"Windows"), std::wstring::npos);
}

} // namespace
