#include <minizip/unzip.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "md5.h"
#include "service_fixture.h"

namespace webservice_test {
namespace {

// [VersionInfo] of a version file, key by key.
std::map<std::string, std::string> VersionInfo(const std::string& text) {
    std::map<std::string, std::string> keys;
    std::istringstream lines(text);
    std::string line;
    bool inside = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inside = line == "[VersionInfo]";
            continue;
        }
        size_t eq = line.find('=');
        if (inside && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

struct ZipEntry {
    unsigned long mode = 0; // Unix mode bits from the entry's external attributes
    bool unix_made = false;
    std::string bytes;
};

std::map<std::string, ZipEntry> ReadZip(const std::filesystem::path& file) {
    std::map<std::string, ZipEntry> entries;
    unzFile zip = unzOpen64(file.c_str());
    EXPECT_NE(zip, nullptr);
    if (!zip) return entries;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[512] = {};
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        ZipEntry entry;
        entry.mode = info.external_fa >> 16;
        entry.unix_made = (info.version >> 8) == 3;
        if (unzOpenCurrentFile(zip) == UNZ_OK) {
            char buffer[4096];
            for (int n; (n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0;)
                entry.bytes.append(buffer, n);
            unzCloseCurrentFile(zip);
        }
        entries[name] = entry;
    }
    unzClose(zip);
    return entries;
}

class WebServicePackagesTest : public ServiceTest {
protected:
    // Follows a package's version file to the package, checks its MD5 and reads it.
    std::map<std::string, ZipEntry> FetchPackage(const std::string& version_path) {
        HttpReply version = Get(FileUrl(version_path));
        EXPECT_EQ(version.status, 200) << version_path;
        std::map<std::string, std::string> info = VersionInfo(version.body);
        EXPECT_EQ(info["LastVersionURL"].rfind(FileUrl("/"), 0), 0u) << info["LastVersionURL"];
        HttpReply package = Get(info["LastVersionURL"] + "?abcdefg=2025-01-10_10_36_01_123");
        EXPECT_EQ(package.status, 200);
        EXPECT_EQ(Md5HexUpper(package.body), info["LastVersionMD5"]);
        m_dir.Write("package.zip", package.body);
        return ReadZip(m_dir / "package.zip");
    }
};

TEST_F(WebServicePackagesTest, VersionFilesOfBothEditionsNameAnInstallerWithTheirMd5) {
    for (const char* path :
         {"/Support/PC_app/Quelvar_LastVersionNo.zip", "/Support/PC_APP/Morvessa_LastVersionNo.zip"}) {
        HttpReply version = Get(FileUrl(path));
        ASSERT_EQ(version.status, 200) << path;
        std::map<std::string, std::string> info = VersionInfo(version.body);
        for (const char* key : {"LastVersion", "UserMinVersion"})
            EXPECT_EQ(std::count(info[key].begin(), info[key].end(), '.'), 3) << path << " " << key;
        for (const char* lang : {"zh-cn", "zh-tw", "zh-hk", "en-us", "ko-KR", "ja-JP"}) {
            size_t start = version.body.find(std::string("[LastVersionUpdateInfo_") + lang + "]");
            size_t end = version.body.find(std::string("[LastVersionUpdateInfoEnd_") + lang + "]");
            EXPECT_NE(start, std::string::npos) << path << " " << lang;
            EXPECT_LT(start, end) << path << " " << lang;
        }
        ASSERT_EQ(info["LastVersionURL"].rfind(FileUrl("/Support/"), 0), 0u) << info["LastVersionURL"];
        HttpReply installer = Get(info["LastVersionURL"] + "?zyxwv=2025-01-10_10_36_01_123");
        ASSERT_EQ(installer.status, 200);
        EXPECT_EQ(installer.body.rfind("#!/bin/sh", 0), 0u);
        EXPECT_EQ(Md5HexUpper(installer.body), info["LastVersionMD5"]);
    }
}

// The program installs the package over the burn tool it ships, so the package holds a real program.
TEST_F(WebServicePackagesTest, BurnToolPackageHoldsAnExecutableBurnTool) {
    std::map<std::string, ZipEntry> entries = FetchPackage("/Firmware/Tool/BurnTool_LastVersionNo.zip");
    ASSERT_TRUE(entries.count("BurnTool/BurnTool"));
    const ZipEntry& tool = entries["BurnTool/BurnTool"];
    EXPECT_TRUE(tool.unix_made);
    EXPECT_EQ(tool.mode, 0100755u);
    EXPECT_EQ(tool.bytes.rfind("\x7f" "ELF", 0), 0u) << "not a program";
}

TEST_F(WebServicePackagesTest, RequiredInformationPackageHoldsTheAddressesOfBothEditionsAndTheTutorials) {
    std::map<std::string, ZipEntry> entries =
        FetchPackage("/Support/PC_app/Informaiton_Client_Required_LastVersionNo.zip");
    ASSERT_TRUE(entries.count("Informaiton_Client_Required/URLs.ini"));
    const std::string& ini = entries["Informaiton_Client_Required/URLs.ini"].bytes;
    for (const char* text :
         {"[Quelvar_URLs]", "[Morvessa_URLs]", "[Devices_URLs]", "\nAnalysis=http", "\nCrashRpt=http",
          "/wsYantrel.asmx/CrashRpt", "\nTORVY2_FirmwareUpgradeTutorial_en=http",
          "\nSolvex_FirmwareUpgradeTutorial_chs=http"})
        EXPECT_NE(ini.find(text), std::string::npos) << text;
    std::istringstream lines(ini);
    for (std::string line; std::getline(lines, line);) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string value = line.substr(eq + 1);
        EXPECT_TRUE(value.rfind("http://", 0) == 0 || value.rfind("https://", 0) == 0) << line;
    }
}

} // namespace
} // namespace webservice_test
