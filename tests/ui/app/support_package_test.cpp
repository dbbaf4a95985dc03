// The support packages: which archive addresses are fetched, which archives are unpacked, and the
// whole round from the version file to the package folder against the stand-in file host.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <zip.h>

#include "ProgramFolder.h"
#include "TempDir.h"
#include "app/SupportPackage.h"
#include "core/DoEverythingCenter.h"
#include "stand_in.h"
#include "web/WebServiceAccessCenter.h"

namespace fs = std::filesystem;

namespace {

struct ZipEntry {
    std::string name;
    std::string bytes;
    unsigned mode = 0100644; // with 0120777 the entry is a link to `bytes`
    std::string unicodeName = {}; // the name of an Info-ZIP Unicode path field, when not empty
    unsigned madeBy = 3;          // the host system: 3 Unix, 0 MS-DOS, 19 OS X
    bool localOnly = false;       // the Unicode path field in the local header only
};

// The Unicode path extra field: tag 0x7075, its length, version 1, the stored name's CRC, the name.
std::string UnicodePathField(const std::string& stored, const std::string& name) {
    std::string field = {'\x75', '\x70', static_cast<char>((name.size() + 5) & 0xFF),
                         static_cast<char>((name.size() + 5) >> 8), '\x01'};
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(stored.data()), static_cast<uInt>(stored.size()));
    for (int i = 0; i < 4; ++i) field += static_cast<char>((crc >> (8 * i)) & 0xFF);
    return field + name;
}

void WriteZip(const fs::path& path, const std::vector<ZipEntry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& e : entries) {
        zip_fileinfo info{};
        info.external_fa = static_cast<uLong>(e.mode) << 16;
        const std::string extra = e.unicodeName.empty() ? "" : UnicodePathField(e.name, e.unicodeName);
        const std::string central = e.localOnly ? "" : extra;
        ASSERT_EQ(zipOpenNewFileInZip4_64(zip, e.name.c_str(), &info, extra.data(), static_cast<uInt>(extra.size()),
                                          central.data(), static_cast<uInt>(central.size()), nullptr, Z_DEFLATED,
                                          Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                          nullptr, 0, (e.madeBy << 8) | 20, 0, 0),
                  ZIP_OK);
        zipWriteInFileInZip(zip, e.bytes.data(), static_cast<unsigned>(e.bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Waits for the task worker's unzip notices; registered after the package's own, so it runs after it.
class UnzipWaiter {
public:
    UnzipWaiter() {
        CDoEverythingCenter::GetInstance()->RegisterCallbackNoticeCompleteUncompress("test", &On, this);
    }
    ~UnzipWaiter() { CDoEverythingCenter::GetInstance()->RemoveCallbackNoticeCompleteUncompress("test"); }
    bool WaitFor(size_t n) {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(120), [&] { return codes.size() >= n; });
    }
    std::vector<int> Codes() {
        std::lock_guard<std::mutex> lock(m_lock);
        return codes;
    }

private:
    static void On(std::string, int code, void* user) {
        auto* self = static_cast<UnzipWaiter*>(user);
        std::lock_guard<std::mutex> lock(self->m_lock);
        self->codes.push_back(code);
        self->m_changed.notify_all();
    }
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<int> codes;
};

class SupportPackages : public ::testing::Test {
protected:
    void SetUp() override {
        program = common_test::ProgramFolder();
        const fs::path link = program / "7za";
        std::error_code ec;
        fs::remove(link, ec);
        fs::create_symlink(KORVANE_7ZA_PROGRAM, link);
    }
    void TearDown() override { CDoEverythingCenter::Shutdown(); }
    fs::path program;
};

TEST(SupportArchiveAddress, OnlyAPlainZipOnTheFileHostIsFetched) {
    const std::string host = "https://files.test:8443";
    struct Case {
        std::string url;
        std::string name;
    } cases[] = {
        {host + "/Firmware/Tool/BurnTool_1.0.0.1.zip", "BurnTool_1.0.0.1.zip"},
        {host + "/BurnTool.zip", "BurnTool.zip"},
        {"http://files.test:8443/Firmware/Tool/BurnTool.zip", ""},
        {"https://evil.test/Firmware/Tool/BurnTool.zip", ""},
        {"https://files.test:8443.evil.test/BurnTool.zip", ""},
        {host + "/Firmware/Tool/BurnTool.exe", ""},
        {host + "/Firmware/Tool/.zip", ""},
        {host + "/Firmware/Tool/", ""},
        {host + "/Firmware/Tool/a.zip?x=1", ""},
        {host + "/Firmware/Tool/..%2F..%2Fa.zip", ""},
        {host + "/Firmware/Tool\\..\\a.zip", ""},
        {"BurnTool.zip", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SupportArchiveName(c.url, host), c.name) << c.url;
    EXPECT_EQ(SupportArchiveName(host + "/a.zip", host + "/"), "a.zip");
    EXPECT_EQ(SupportArchiveName(host + "/a.zip", "http://files.test:8443"), "");
}

TEST_F(SupportPackages, AHostileArchiveIsRefusedRemovedAndNothingIsUnpacked) {
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
    } cases[] = {
        {"a step out of the folder", {{"BurnTool/a", "a"}, {"../evil.txt", "x"}}},
        {"a step out below the folder", {{"BurnTool/../../evil.txt", "x"}}},
        {"an absolute path", {{"/tmp/evil.txt", "x"}}},
        {"another top-level name", {{"BurnTool/a", "a"}, {"Korvane", "replaced"}}},
        {"a backslash path", {{"BurnTool\\..\\..\\evil.txt", "x"}}},
        {"a link", {{"BurnTool/link", "/etc/passwd", 0120777}}},
        {"a link made on OS X", {{"BurnTool/link", "/etc/passwd", 0120777, "", 19}}},
        {"a link made on MS-DOS", {{"BurnTool/link", "/etc/passwd", 0120777, "", 0}}},
        {"a Unicode path out of the folder", {{"BurnTool/ok", "x", 0100644, "../evil.txt"}}},
        {"a Unicode path of another top-level name", {{"BurnTool/ok", "x", 0100644, "Korvane"}}},
        {"a Unicode path out of the folder in the local header", {{"BurnTool/ok", "x", 0100644, "../evil.txt", 3, true}}},
        {"no entries at all", {}},
    };
    for (const auto& c : cases) {
        const fs::path archive = program / "hostile.zip";
        WriteZip(archive, c.entries);
        std::string id;
        EXPECT_FALSE(CSupportPackageUpdater::InstallArchive(archive.string(), kBurnToolPackage, &id)) << c.what;
        EXPECT_TRUE(id.empty()) << c.what;
        EXPECT_FALSE(fs::exists(archive)) << c.what;
        EXPECT_FALSE(fs::exists(program / "BurnTool")) << c.what;
        EXPECT_FALSE(fs::exists(program / ".." / "evil.txt")) << c.what;
    }
    std::string why;
    std::ofstream(program / "garbage.zip") << "not a zip";
    EXPECT_FALSE(SupportArchiveIsSafe((program / "garbage.zip").string(), "BurnTool", &why));
    EXPECT_FALSE(why.empty());
}

TEST_F(SupportPackages, AnArchiveReplacesOnlyThePackageFolderAndLeavesNoStaging) {
    fs::create_directories(program / "BurnTool");
    std::ofstream(program / "BurnTool" / "stale") << "old";
    std::ofstream(program / "Keep.ini") << "mine";
    const fs::path archive = program / "BurnTool_2.zip";
    WriteZip(archive, {{"BurnTool/", "", 040755}, {"BurnTool/BurnTool", "#!/bin/sh\n", 0100755},
                       {"BurnTool/sub/readme", "new"}});
    UnzipWaiter waiter;
    std::string id;
    ASSERT_TRUE(CSupportPackageUpdater::InstallArchive(archive.string(), kBurnToolPackage, &id));
    ASSERT_TRUE(waiter.WaitFor(1));
    EXPECT_EQ(waiter.Codes(), std::vector<int>{0});
    EXPECT_EQ(ReadFile(program / "BurnTool" / "sub" / "readme"), "new");
    EXPECT_FALSE(fs::exists(program / "BurnTool" / "stale"));
    EXPECT_EQ(ReadFile(program / "Keep.ini"), "mine");
    EXPECT_TRUE(fs::exists(archive)) << "kept, so that the next start finds it current";
    for (const auto& entry : fs::directory_iterator(program))
        EXPECT_NE(entry.path().filename().string().rfind(".staging", 0), 0u) << entry.path();
}

// The whole round against the stand-in: version file, archive, unpacking; the next round finds the
// archive current and neither fetches nor unpacks it again.
namespace round {

struct Completion {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::pair<std::string, int>> done; // mission id, code
    bool WaitFor(const std::string& id, int* code) {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(120), [&] {
            for (auto& [mission, result] : done)
                if (mission == id) return *code = result, true;
            return false;
        });
    }
};

void OnFile(std::string guid, int result, void* user) {
    auto* completion = static_cast<Completion*>(user);
    std::lock_guard<std::mutex> guard(completion->lock);
    completion->done.emplace_back(guid, result);
    completion->changed.notify_all();
}

} // namespace round

TEST_F(SupportPackages, TheVersionFileBringsTheArchiveWhichIsUnpackedOnce) {
    testing_support::TempDir dir;
    auto server = web_test::StartStandIn(dir.path());
    round::Completion completion;
    CWebServiceAccessCenter::GetInstance()->RegisterCallbackNoticeCompleteDownloadToFile("test",
                                                                                        {&round::OnFile, &completion});
    UnzipWaiter waiter;
    for (const stSupportPackage* package : {&kBurnToolPackage, &kRequiredInfoPackage}) {
        SCOPED_TRACE(package->name);
        CSupportPackageUpdater updater(*package);
        ASSERT_TRUE(updater.StartVersionFileDownload());
        int code = -1;
        ASSERT_TRUE(completion.WaitFor(updater.VersionMission(), &code));
        ASSERT_EQ(code, 0);
        ASSERT_TRUE(updater.OnVersionFileComplete(code));
        EXPECT_FALSE(fs::exists(program / package->versionFile));
        ASSERT_TRUE(completion.WaitFor(updater.ArchiveMission(), &code));
        ASSERT_EQ(code, 0);
        const size_t unzips = waiter.Codes().size();
        ASSERT_TRUE(updater.OnArchiveComplete(code));
        ASSERT_TRUE(waiter.WaitFor(unzips + 1));
        EXPECT_EQ(waiter.Codes().back(), 0);
        EXPECT_TRUE(fs::is_directory(program / package->topFolder));

        CSupportPackageUpdater again(*package);
        ASSERT_TRUE(again.StartVersionFileDownload());
        ASSERT_TRUE(completion.WaitFor(again.VersionMission(), &code));
        EXPECT_FALSE(again.OnVersionFileComplete(code)) << "current archive: nothing fetched";
        EXPECT_TRUE(again.ArchiveMission().empty());

        // A current archive whose folder was damaged since is unpacked again at the next start,
        // without fetching it.
        const fs::path firstFile = [&] {
            for (const auto& entry : fs::recursive_directory_iterator(program / package->topFolder))
                if (entry.is_regular_file()) return entry.path();
            return fs::path();
        }();
        ASSERT_FALSE(firstFile.empty());
        const std::string intact = ReadFile(firstFile);
        std::ofstream(firstFile, std::ios::binary | std::ios::trunc) << std::string(intact.size(), '\0');
        CSupportPackageUpdater repair(*package);
        ASSERT_TRUE(repair.StartVersionFileDownload());
        ASSERT_TRUE(completion.WaitFor(repair.VersionMission(), &code));
        const size_t before = waiter.Codes().size();
        ASSERT_TRUE(repair.OnVersionFileComplete(code)) << "a damaged folder is unpacked again";
        EXPECT_TRUE(repair.ArchiveMission().empty()) << "from the archive in place";
        ASSERT_TRUE(waiter.WaitFor(before + 1));
        EXPECT_EQ(waiter.Codes().back(), 0);
        EXPECT_EQ(ReadFile(firstFile), intact);
    }
    EXPECT_TRUE(fs::exists(program / "BurnTool" / "BurnTool"));
    EXPECT_TRUE(fs::exists(program / "Informaiton_Client_Required" / "URLs.ini"));
    CWebServiceAccessCenter::Shutdown();
    server->Stop();
    web_service::ResetHosts();
}

} // namespace
