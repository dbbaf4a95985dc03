// The two vendor libraries loaded by their full paths, asking simulated upgrade disks behind drive
// letters: identity by family and product code, absent disks, and the UFW write with its progress.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "DiskFixture.h"
#include "vendorupgrade/DiskProtocol.h"
#include "vendorupgrade/JLUpgrade.h"
#include "vendorupgrade/UfwImage.h"

namespace {

using namespace storage_test;
using vendorupgrade::UfwImage;

struct Library {
    HMODULE module = nullptr;
    PFN_JL_loadUfwData load = nullptr;
    PFN_JL_getUfwCrc crc = nullptr;
    PFN_JL_getUfwPidVid pidVid = nullptr;
    PFN_JL_queryDevicePidVid query = nullptr;
    PFN_JL_upgradeDevice upgrade = nullptr;
};

template <typename F> void Bind(HMODULE module, F& function, const char* name) {
    function = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    ASSERT_NE(function, nullptr) << name;
}

std::vector<uint8_t> Image(uint8_t family, std::vector<std::string> accepted, size_t payloadSize = 100) {
    UfwImage image;
    image.family = family;
    image.productCode = "TEST";
    image.pid = "PID" + std::to_string(family);
    image.accepted = std::move(accepted);
    for (size_t i = 0; i < payloadSize; ++i) image.payload.push_back(uint8_t(i ^ 0x5A));
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(vendorupgrade::BuildUfwImage(image, bytes));
    return bytes;
}

UpgradeDiskSpec DiskOf(uint8_t family, const std::string& code) {
    UpgradeDiskSpec spec;
    spec.chipFamily = family;
    spec.productCode = code;
    spec.pidText = "4C4A2342";
    return spec;
}

class VendorLibrary : public DiskFixture {
protected:
    void SetUp() override {
        DiskFixture::SetUp();
        for (auto [library, path] : {std::pair{&m_first, FIRST_LIBRARY}, std::pair{&m_second, SECOND_LIBRARY}}) {
            library->module = LoadLibraryW(platform::win32::Utf8ToWide(path).c_str());
            ASSERT_NE(library->module, nullptr) << path << ": " << GetLastError();
            Bind(library->module, library->load, "JL_loadUfwData");
            Bind(library->module, library->crc, "JL_getUfwCrc");
            Bind(library->module, library->pidVid, "JL_getUfwPidVid");
            Bind(library->module, library->query, "JL_queryDevicePidVid");
            Bind(library->module, library->upgrade, "JL_upgradeDevice");
        }
    }
    void TearDown() override {
        DiskFixture::TearDown();
        for (Library* library : {&m_first, &m_second})
            if (library->module) FreeLibrary(library->module);
    }

    static void Load(const Library& library, const std::vector<uint8_t>& image) {
        ASSERT_EQ(library.load(image.data(), uint32_t(image.size())), JL_OK);
    }

    Library m_first;
    Library m_second;
};

TEST_F(VendorLibrary, LoadTakesOnlyValidImagesOfItsFamily) {
    const std::vector<uint8_t> first = Image(1, {"KQ7L"});
    const std::vector<uint8_t> second = Image(2, {"KQ7R"});
    EXPECT_EQ(m_first.load(first.data(), uint32_t(first.size())), JL_OK);
    EXPECT_EQ(m_second.load(second.data(), uint32_t(second.size())), JL_OK);
    EXPECT_EQ(m_first.load(second.data(), uint32_t(second.size())), JL_ERR_FAMILY);
    std::vector<uint8_t> damaged = first;
    damaged.back() ^= 1;
    EXPECT_EQ(m_second.load(damaged.data(), uint32_t(damaged.size())), JL_ERR_BAD_IMAGE);
    EXPECT_EQ(m_second.load(nullptr, 10), JL_ERR_BAD_IMAGE);

    // A refused image leaves none loaded.
    uint32_t headerCrc = 0, payloadCrc = 0;
    EXPECT_EQ(m_first.crc(&headerCrc, &payloadCrc), JL_ERR_NO_IMAGE);
    EXPECT_EQ(m_second.crc(&headerCrc, &payloadCrc), JL_ERR_NO_IMAGE);
}

TEST_F(VendorLibrary, LoadedImageGivesItsCrcsAndTexts) {
    const std::vector<uint8_t> bytes = Image(1, {"KQ7L"});
    Load(m_first, bytes);
    uint32_t headerCrc = 0, payloadCrc = 0;
    ASSERT_EQ(m_first.crc(&headerCrc, &payloadCrc), JL_OK);
    UfwImage parsed;
    ASSERT_EQ(vendorupgrade::ParseUfwImage(bytes, parsed), vendorupgrade::UfwError::None);
    EXPECT_EQ(payloadCrc, vendorupgrade::Crc32(parsed.payload));
    EXPECT_NE(headerCrc, 0u);

    char pid[28], vid[28];
    std::memset(pid, 'x', sizeof pid);
    std::memset(vid, 'x', sizeof vid);
    ASSERT_EQ(m_first.pidVid(pid, 28, vid, 28), JL_OK);
    EXPECT_STREQ(pid, "PID1");
    EXPECT_STREQ(vid, "TEST");
    EXPECT_EQ(m_first.pidVid(pid, 0, vid, 28), JL_ERR_ARGUMENT);
}

struct QueryCase {
    const char* name;
    uint8_t diskFamily;
    const char* diskCode;
    bool secondLibrary;
    std::vector<std::string> accepted;
    int32_t expected;
};

TEST_F(VendorLibrary, QueryAnswersByFamilyAndAcceptedCode) {
    const std::vector<QueryCase> cases = {
        {"family 1 disk, code accepted", 1, "KQ7L", false, {"NV4R", "KQ7L"}, JL_OK},
        {"family 2 disk, code accepted", 2, "KQ7R", true, {"KQ7R"}, JL_OK},
        {"family 2 disk asked by the first library", 2, "KQ7R", false, {"KQ7R"}, JL_ERR_FAMILY},
        {"family 1 disk asked by the second library", 1, "KQ7L", true, {"KQ7L"}, JL_ERR_FAMILY},
        {"code the image does not accept", 1, "KQ7H", false, {"KQ7L"}, JL_ERR_CODE_REFUSED},
        {"disk without vendor commands", 0, "KQ7L", false, {"KQ7L"}, JL_ERR_NO_DEVICE},
    };
    for (const QueryCase& c : cases) {
        SimUpgradeDisk& disk = Add(DiskOf(c.diskFamily, c.diskCode));
        const wchar_t letter = LetterOf(disk);
        const Library& library = c.secondLibrary ? m_second : m_first;
        Load(library, Image(c.secondLibrary ? 2 : 1, c.accepted));
        char pid[28] = "untouched";
        char vid[28] = "untouched";
        EXPECT_EQ(library.query(char(letter), pid, 28, vid, 28), c.expected) << c.name;
        if (c.expected == JL_OK) {
            EXPECT_STREQ(vid, c.diskCode) << c.name;
            EXPECT_STREQ(pid, "4C4A2342") << c.name;
        } else {
            EXPECT_STREQ(vid, "untouched") << c.name;
            EXPECT_STREQ(pid, "untouched") << c.name;
        }
        disk.Unplug();
    }
}

TEST_F(VendorLibrary, RemovedDiskAndEmptyLetterAnswerAbsent) {
    SimUpgradeDisk& disk = Add(DiskOf(1, "KQ7L"));
    const wchar_t letter = LetterOf(disk);
    Load(m_first, Image(1, {"KQ7L"}));
    char pid[28], vid[28];
    ASSERT_EQ(m_first.query(char(letter), pid, 28, vid, 28), JL_OK);

    disk.Unplug();
    const int32_t removed = m_first.query(char(letter), pid, 28, vid, 28);
    EXPECT_NE(removed, JL_OK);
    EXPECT_NE(removed, JL_ERR_CODE_REFUSED);
    EXPECT_NE(removed, JL_ERR_FAMILY);
    EXPECT_EQ(m_first.query('Y', pid, 28, vid, 28), JL_ERR_NO_DEVICE);
    EXPECT_EQ(m_first.query('!', pid, 28, vid, 28), JL_ERR_NO_DEVICE);
}

TEST_F(VendorLibrary, DiskOffUsbIsNoUpgradeDiskAndGetsNoVendorCommand) {
    UpgradeDiskSpec sata = DiskOf(1, "KQ7L");
    sata.onUsb = false;
    sata.sgIoCarriesAllCommands = true;
    SimUpgradeDisk& disk = Add(sata);
    Load(m_first, Image(1, {"KQ7L"}));
    char pid[28], vid[28];
    EXPECT_EQ(m_first.query(char(LetterOf(disk)), pid, 28, vid, 28), JL_ERR_NO_DEVICE);
    EXPECT_TRUE(CommandsOf(disk, vendorupgrade::disk::kOpIdentity).empty());
}

TEST_F(VendorLibrary, QueryWithoutImageIsRefused) {
    SimUpgradeDisk& disk = Add(DiskOf(1, "KQ7L"));
    // A refused image leaves none, whatever was loaded before.
    ASSERT_EQ(m_first.load(nullptr, 0), JL_ERR_BAD_IMAGE);
    char pid[28], vid[28];
    EXPECT_EQ(m_first.query(char(LetterOf(disk)), pid, 28, vid, 28), JL_ERR_NO_IMAGE);
}

// Progress values and the threads they came from, gathered by the callback.
std::mutex g_progressLock;
std::vector<int32_t> g_progress;
std::vector<std::thread::id> g_progressThreads;

void RecordProgress(int32_t percent) {
    std::lock_guard<std::mutex> guard(g_progressLock);
    g_progress.push_back(percent);
    g_progressThreads.push_back(std::this_thread::get_id());
}

class VendorUpgrade : public VendorLibrary {
protected:
    void SetUp() override {
        VendorLibrary::SetUp();
        std::lock_guard<std::mutex> guard(g_progressLock);
        g_progress.clear();
        g_progressThreads.clear();
    }
};

TEST_F(VendorUpgrade, WritesThePayloadWithProgressFromAnotherThread) {
    SimUpgradeDisk& disk = Add(DiskOf(2, "KQ7R"));
    const size_t payloadSize = 3 * vendorupgrade::disk::kUfwBlockSize + 123;
    const std::vector<uint8_t> bytes = Image(2, {"KQ7R"}, payloadSize);
    Load(m_second, bytes);
    ASSERT_EQ(m_second.upgrade(char(LetterOf(disk)), 0, 1, RecordProgress), JL_OK);

    UfwImage parsed;
    ASSERT_EQ(vendorupgrade::ParseUfwImage(bytes, parsed), vendorupgrade::UfwError::None);
    EXPECT_EQ(disk.UfwImagesWritten(), 1);
    EXPECT_EQ(disk.UfwWritten(), parsed.payload);

    std::lock_guard<std::mutex> guard(g_progressLock);
    EXPECT_EQ(g_progress, (std::vector<int32_t>{0, 25, 50, 75, 100}));
    for (std::thread::id id : g_progressThreads) EXPECT_NE(id, std::this_thread::get_id());
}

struct FailureCase {
    const char* name;
    DiskReaction reaction;
    int32_t expected;
};

TEST_F(VendorUpgrade, DiskFailuresComeBackAsTheirNumbers) {
    const std::vector<FailureCase> cases = {
        {"write fault", DiskReaction::CheckCondition(vendorupgrade::disk::kSenseVendor, 9), -9},
        {"verify failure", DiskReaction::CheckCondition(vendorupgrade::disk::kSenseVendor, 10), -10},
        {"disk gone", DiskReaction::Vanish(), JL_ERR_NO_DEVICE},
        {"transport error", DiskReaction::IoError(), JL_ERR_NO_DEVICE},
    };
    for (const FailureCase& c : cases) {
        SimUpgradeDisk& disk = Add(DiskOf(1, "KQ7L"));
        const wchar_t letter = LetterOf(disk);
        Load(m_first, Image(1, {"KQ7L"}, 10000));
        // The begin and the first block pass; the second block meets the failure.
        disk.Script(vendorupgrade::disk::kOpUfwWrite, DiskReaction::Answer(), 2);
        disk.Script(vendorupgrade::disk::kOpUfwWrite, c.reaction);
        EXPECT_EQ(m_first.upgrade(char(letter), 0, 1, nullptr), c.expected) << c.name;
        EXPECT_EQ(disk.UfwImagesWritten(), 0) << c.name;
        if (disk.IsPlugged()) disk.Unplug();
    }
}

TEST_F(VendorUpgrade, RefusesDisksTheImageDoesNotFit) {
    SimUpgradeDisk& other = Add(DiskOf(2, "KQ7R"));
    SimUpgradeDisk& refused = Add(DiskOf(1, "KQ7H"));
    Load(m_first, Image(1, {"KQ7L"}));
    EXPECT_EQ(m_first.upgrade(char(LetterOf(other)), 0, 1, nullptr), JL_ERR_FAMILY);
    EXPECT_EQ(m_first.upgrade(char(LetterOf(refused)), 0, 1, nullptr), JL_ERR_CODE_REFUSED);
    EXPECT_EQ(m_first.upgrade('Y', 0, 1, nullptr), JL_ERR_NO_DEVICE);
    EXPECT_EQ(other.UfwImagesWritten() + refused.UfwImagesWritten(), 0);
}

} // namespace
