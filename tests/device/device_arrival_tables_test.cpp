// The identification tables: device names of notifications, the start-up list, marks by edition,
// mode-reply versions, product codes, the edition setting and the udev rules file made from the ids.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DeviceIdentify.h"
#include "DeviceTypes.h"
#include "TempDir.h"

namespace {

using namespace device_identify;

struct NameCase {
    const wchar_t* name;
    bool parsed;
    uint16_t vendorId;
    uint16_t productId;
};

TEST(DeviceNameParsing, ReadsTheIdsOfUsbDeviceNamesOnly) {
    const std::vector<NameCase> cases = {
        {L"\\\\?\\USB#VID_413D&PID_2114#1&2.1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}", true, 0x413D, 0x2114},
        {L"\\\\?\\usb#vid_054c&pid_05c4#1&3#{a5dcbf10-6530-11d2-901f-00c04fb951ed}", true, 0x054C, 0x05C4},
        {L"#VID_4C4A&PID_2342#", true, 0x4C4A, 0x2342},
        {L"\\\\?\\HID#COL01#VID_8087&PID_1024#x", true, 0x8087, 0x1024},
        {L"\\\\?\\USB#VID_413D&PID_2114", false, 0, 0},
        {L"\\\\?\\USB#VID_41G3&PID_2114#x", false, 0, 0},
        {L"\\\\?\\USB#VID_413&PID_2114#x", false, 0, 0},
        {L"\\\\?\\USB#VID_413D+PID_2114#x", false, 0, 0},
        {L"\\\\?\\USB#PID_2114&VID_413D#x", false, 0, 0},
        {L"#V#", false, 0, 0},
        {L"", false, 0, 0},
    };
    for (const NameCase& c : cases) {
        uint16_t vendorId = 0xEEEE, productId = 0xEEEE;
        const bool parsed = ParseUsbDeviceName(c.name, vendorId, productId);
        EXPECT_EQ(parsed, c.parsed) << testing::PrintToString(std::wstring(c.name));
        if (c.parsed) {
            EXPECT_EQ(vendorId, c.vendorId);
            EXPECT_EQ(productId, c.productId);
        } else {
            EXPECT_EQ(vendorId, 0xEEEE);
            EXPECT_EQ(productId, 0xEEEE);
        }
    }
    uint16_t vendorId = 0, productId = 0;
    EXPECT_FALSE(ParseUsbDeviceName(nullptr, vendorId, productId));
}

// Every id of the table is found as its own row; a pair the table does not hold (the same pair the other
// way round, the next product of the same vendor) is not.
TEST(UsbIds, EveryRowIsFoundByItsPairAndNoOtherPairIs) {
    ASSERT_FALSE(UsbIdTable().empty());
    std::set<UsbIdPair> table;
    for (const UsbIdRow& row : UsbIdTable())
        EXPECT_TRUE(table.emplace(row.vendorId, row.productId).second) << std::hex << row.vendorId << ":" << row.productId;
    for (const UsbIdRow& row : UsbIdTable()) {
        EXPECT_EQ(FindUsbId(row.vendorId, row.productId), &row) << std::hex << row.vendorId << ":" << row.productId;
        for (const UsbIdPair& other : {UsbIdPair{row.productId, row.vendorId},
                                       UsbIdPair{row.vendorId, uint16_t(row.productId + 1)}})
            if (!table.count(other)) {
                EXPECT_EQ(FindUsbId(other.first, other.second), nullptr) << std::hex << other.first << ":" << other.second;
            }
    }
    EXPECT_EQ(FindUsbId(0, 0), nullptr);
}

// What a kind means for the type a device of that id starts with: a controller is one of the series until
// its mode query says more, a receiver has its own fixed type, and the others have none yet.
TEST(UsbIds, EachKindGivesTheTypeItStandsFor) {
    std::set<UsbKind> kinds;
    for (const UsbIdRow& row : UsbIdTable()) {
        kinds.insert(row.kind);
        const std::string label = testing::PrintToString(row.vendorId) + ":" + testing::PrintToString(row.productId);
        switch (row.kind) {
        case UsbKind::Controller:
            EXPECT_EQ(row.type, DT_VORBO_SERIES) << label;
            break;
        case UsbKind::Receiver:
            EXPECT_GT(row.type, DT_VORBO_SERIES) << label;
            break;
        case UsbKind::UpgradeDisk:
        case UsbKind::StartupOnly:
            EXPECT_EQ(row.type, -1) << label;
            break;
        }
    }
    EXPECT_EQ(kinds.size(), 4u) << "every kind has a row";
}

// The start-up search looks for every id of the table, each once.
TEST(UsbIds, TheStartUpSearchListsEveryTableIdOnce) {
    const std::vector<UsbIdPair> listed = StartupSearchPairs();
    const std::multiset<UsbIdPair> searched(listed.begin(), listed.end());
    std::multiset<UsbIdPair> table;
    for (const UsbIdRow& row : UsbIdTable())
        table.emplace(row.vendorId, row.productId);
    EXPECT_EQ(searched, table);
}

struct MarkCase {
    int32_t edition;
    const wchar_t* mark;
    int32_t model;
    const wchar_t* owner;
};

TEST(MarkByEdition, PicksTheModelOnlyForItsEditionAndWholeMark) {
    const std::vector<MarkCase> cases = {
        {0, L"VQ-WQZ8", VEXO_VANDREL, L"CDeviceVandrel"},
        {0, L"VQ-KQ7LD", VEXO_TORVY2_DONGLE, L"CDeviceTORVY2"},
        {0, L"VQ-KQ7L", VEXO_TORVY2, L"CDeviceTORVY2"},
        {0, L"VQ-FENK_L", VEXO_FENK_HALL, L"CDeviceFenkHall"},
        {0, L"VQ-FENK", VEXO_FENK, L"CDeviceFenk"},
        {0, L"VQ-Ambrie", VEXO_AMBRIEL2_SE, L"CDeviceAmbriel2SE"},
        {0, L"VQ-AMBREL", VEXO_AMBRIEL2_SE, L"CDeviceAmbriel2SE"},
        {0, L"VQ-Nv4pro", VEXO_AMBRIEL2_PRO, L"CDeviceAmbriel2Pro"},
        {1, L"VQ-PELMA_", VEXO_TOLK, L"CDeviceTolk"},
        // The partner edition knows only its own mark, the standard edition not that one.
        {1, L"VQ-KQ7L", 0, nullptr},
        {0, L"VQ-PELMA_", 0, nullptr},
        {2, L"VQ-WQZ8", 0, nullptr},
        {-1, L"VQ-WQZ8", 0, nullptr},
        // Whole text, case-sensitive.
        {0, L"vq-wqz8", 0, nullptr},
        {0, L"VQ-KQ7", 0, nullptr},
        {0, L"VQ-KQ7LX", 0, nullptr},
        {0, L"VQ-Ambriel2", 0, nullptr},
        {0, L"", 0, nullptr},
    };
    for (const MarkCase& c : cases) {
        const ModelRow* row = FindModelByMark(c.edition, c.mark);
        const std::string label = std::to_string(c.edition) + " " + testing::PrintToString(std::wstring(c.mark));
        if (c.model == 0) {
            EXPECT_EQ(row, nullptr) << label;
            continue;
        }
        ASSERT_NE(row, nullptr) << label;
        EXPECT_EQ(row->model, c.model) << label;
        EXPECT_EQ(std::wstring(row->callbackOwner), c.owner) << label;
    }
}

TEST(ModeReplies, AcceptanceAndVersionTexts) {
    std::vector<uint8_t> reply16(16, 0);
    EXPECT_FALSE(ModeReplyAccepted(reply16));
    reply16[4] = 0x34;
    EXPECT_TRUE(ModeReplyAccepted(reply16));
    reply16[3] = 0x12;
    EXPECT_EQ(ModeReplyVersion(VEXO_VANDREL, reply16), L"12");
    EXPECT_EQ(ModeReplyVersion(VEXO_TORVY2_DONGLE, reply16), L"12");
    EXPECT_EQ(ModeReplyVersion(VEXO_FENK_HALL, reply16), L"12");
    EXPECT_EQ(ModeReplyVersion(VEXO_TORVY2, reply16), L"1234");
    EXPECT_EQ(ModeReplyVersion(VEXO_DEVICE_UNK, reply16), L"1234");

    std::vector<uint8_t> reply19(19, 0);
    reply19[4] = 0xFF; // not a version byte of this form
    EXPECT_FALSE(ModeReply2Accepted(reply19));
    reply19[7] = 0x0C;
    EXPECT_TRUE(ModeReply2Accepted(reply19));
    reply19[3] = 0x01;
    reply19[5] = 0xAB;
    EXPECT_EQ(ModeReply2Version(reply19), L"01AB0C");
}

struct CodeCase {
    int32_t edition;
    const char* code;
    bool secondLibraryOnly;
    int32_t type;
};

TEST(ProductCodes, TypeByEditionAndLibrary) {
    const std::vector<CodeCase> cases = {
        {1, "TOLK", false, DT_TOLK_UDISK},     {1, "KW35", true, DT_TOLK_DONGLE},
        {0, "TOLK", false, -1},                {1, "KQ7L", false, -1},
        {0, "KQ7R", true, DT_KQ7R_UDISK},      {0, "KQ7R", false, DT_KQ7H_UDISK},
        {0, "KQ7H", true, DT_KQ7H_UDISK},      {0, "JPL5", false, DT_KORBIX_UDISK},
        {0, "JL5-", true, DT_KORBIX_UDISK_B},  {0, "0.01", false, DT_KORBIX_DONGLE},
        {0, "W58", false, DT_AMBRIEL2_SE_DONGLE}, {0, "OWMK", false, DT_FENK_HALL_UDISK},
        {0, "KQ7L", false, DT_TORVY2_UDISK},   {0, "HJ94", false, DT_VANDREL_DONGLE},
        {0, "kq7l", false, -1},                {0, "KQ7L ", false, -1},
        {0, "", false, -1},                    {2, "KQ7L", false, -1},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(DeviceTypeOfProductCode(c.edition, c.code, c.secondLibraryOnly), c.type)
            << c.edition << " " << c.code << " " << c.secondLibraryOnly;
}

TEST(DeviceTypes, OnlyTheModelClassesOfTheUpgradeFamilyAreAnnounced) {
    const std::set<int32_t> announced = {11, 12, 13, 14, 15, 16, 19, 20, 21, 22, 23, 24, 25};
    for (int32_t type = -1; type <= 26; ++type)
        EXPECT_EQ(TypeAnnouncedOnArrival(type), announced.count(type) == 1) << type;
}

TEST(IdentifyPasses, FiveImagesOverTwoLibrariesInOrder) {
    const auto passes = IdentifyPasses();
    ASSERT_EQ(passes.size(), 5u);
    const int32_t images[] = {1005, 1004, 1002, 1003, 1001};
    for (size_t i = 0; i < passes.size(); ++i) {
        EXPECT_EQ(passes[i].checkImage, images[i]);
        EXPECT_EQ(std::wstring(passes[i].library), i < 3 ? L"libBTUpgrade_HX.so" : L"libBTUpgrade.so");
        EXPECT_EQ(passes[i].clearsSecondLibraryOnly, i < 3);
    }
}

TEST(Edition, ReadFromSkinIniWithZeroWhenMissing) {
    testing_support::TempDir folder;
    const auto path = folder.path() / "Skin.ini";
    EXPECT_EQ(ReadEdition(path.wstring()), 0);
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"[General]\nSkin=1\n", 1},
        {"[General]\nSkin=\n", 0},
        {"[general]\nskin = 1\n", 1},
        {"[Other]\nSkin=1\n", 0},
    };
    for (const auto& [text, edition] : cases) {
        std::ofstream(path, std::ios::trunc) << text;
        EXPECT_EQ(ReadEdition(path.wstring()), edition) << text;
    }
}

// The rules file of the build tree: exactly the ids of the table, each node given to the logged-in
// user, the upgrade disks' block nodes too, and no mode, group or owner anywhere.
TEST(UdevRules, CoverExactlyTheTableIdsWithUaccessAndNoMode) {
    std::ifstream in(UDEV_RULES_FILE);
    ASSERT_TRUE(in) << UDEV_RULES_FILE;
    const std::regex usbRule(R"rule(^SUBSYSTEM=="usb", ENV\{DEVTYPE\}=="usb_device", ATTR\{idVendor\}=="([0-9a-f]{4})", ATTR\{idProduct\}=="([0-9a-f]{4})", TAG\+="uaccess"$)rule");
    const std::regex blockRule(R"rule(^SUBSYSTEM=="block", SUBSYSTEMS=="usb", ATTRS\{idVendor\}=="([0-9a-f]{4})", ATTRS\{idProduct\}=="([0-9a-f]{4})", TAG\+="uaccess"$)rule");
    std::multiset<std::string> usb, block;
    std::string line;
    while (std::getline(in, line)) {
        EXPECT_EQ(line.find("MODE"), std::string::npos) << line;
        EXPECT_EQ(line.find("GROUP"), std::string::npos) << line;
        EXPECT_EQ(line.find("OWNER"), std::string::npos) << line;
        if (line.empty() || line[0] == '#' || line.rfind("ACTION==", 0) == 0 || line.rfind("LABEL=", 0) == 0) continue;
        std::smatch m;
        if (std::regex_match(line, m, usbRule)) usb.insert(m[1].str() + ":" + m[2].str());
        else if (std::regex_match(line, m, blockRule)) block.insert(m[1].str() + ":" + m[2].str());
        else ADD_FAILURE() << "unexpected rule: " << line;
    }
    std::multiset<std::string> tableIds, diskIds;
    for (const UsbIdRow& row : UsbIdTable()) {
        char id[10];
        std::snprintf(id, sizeof id, "%04x:%04x", row.vendorId, row.productId);
        tableIds.insert(id);
        if (row.kind == UsbKind::UpgradeDisk) diskIds.insert(id);
    }
    EXPECT_EQ(usb, tableIds);
    EXPECT_EQ(block, diskIds);
}

} // namespace
