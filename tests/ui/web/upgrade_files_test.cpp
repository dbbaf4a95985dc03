// The device library's file entries built from the downloaded records, and the one progress bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web/UpgradeFiles.h"

namespace {

stNetUpgradeFile Record(const wchar_t* type, const wchar_t* path, int chip) {
    stNetUpgradeFile record{};
    wcsncpy(record.strFileType, type, std::size(record.strFileType) - 1);
    wcsncpy(record.strFileURL, path, std::size(record.strFileURL) - 1);
    record.nChipType = chip;
    return record;
}

TEST(UpgradeFileInfos, EveryRecordBecomesItsEntryInOrder) {
    stNetUpgradeFile records[] = {Record(L"bin", L"/tmp/Quelvar/X_V1/x.bin", -1),
                                  Record(L"fot", L"/tmp/Quelvar/X_V1/x.fot", -1),
                                  Record(L"UFW", L"/tmp/Quelvar/X_V1/x_1.ufw", 1),
                                  Record(L"ufw", L"/tmp/Quelvar/X_V1/x_2.ufw", 2)};
    std::vector<stNetUpgradeFile*> list;
    for (auto& r : records) list.push_back(&r);
    const std::vector<UpgradeFileInfo> infos = BuildUpgradeFileInfos(list);
    ASSERT_EQ(infos.size(), 4u);
    const int types[][2] = {{UPGRADE_FILE_BIN, -1}, {UPGRADE_FILE_FOT, -1}, {UPGRADE_FILE_UFW, 1}, {UPGRADE_FILE_UFW, 2}};
    for (size_t i = 0; i < infos.size(); ++i) {
        EXPECT_EQ(infos[i].file_type, types[i][0]) << i;
        EXPECT_EQ(infos[i].ufw_type, types[i][1]) << i;
        EXPECT_EQ(std::wstring(infos[i].strFilePath), std::wstring(records[i].strFileURL)) << i;
    }
}

TEST(UpgradeFileInfos, AnUnknownTypeOrChipRefusesTheWholeList) {
    for (auto bad : {Record(L"exe", L"/tmp/a.exe", -1), Record(L"ufw", L"/tmp/a.ufw", 3), Record(L"", L"/tmp/a", -1)}) {
        stNetUpgradeFile good = Record(L"bin", L"/tmp/a.bin", -1);
        std::vector<stNetUpgradeFile*> list{&good, &bad};
        EXPECT_TRUE(BuildUpgradeFileInfos(list).empty()) << std::wstring(bad.strFileType).size();
    }
    EXPECT_TRUE(BuildUpgradeFileInfos({}).empty());
}

TEST(UpgradeProgress, FilesThenStepsEachTakeAnEqualShare) {
    struct Case {
        WPARAM percent;
        LPARAM lParam;
        int files, steps, overall;
    } cases[] = {
        {0, 1, 2, 3, 0},             {100, 1, 2, 3, 50},          {50, 2, 2, 3, 75},
        {100, 2, 2, 3, 100},         {0, 0x10001, 2, 3, 0},       {50, 0x10002, 2, 3, 50},
        {100, 0x10003, 2, 3, 100},   {100, 0x10001, 2, 1, 100},   {30, 1, 1, 0, 30},
        {10, 0, 2, 3, -1},           {10, 3, 2, 3, -1},           {10, 0x10001, 2, 0, -1},
        {10, 1, 0, 3, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpgradeOverallPercent(c.percent, c.lParam, c.files, c.steps), c.overall)
            << c.percent << " " << std::hex << c.lParam;
}

} // namespace
