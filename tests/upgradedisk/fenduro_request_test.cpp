// Fenduro's SCSI requests: its ten attempts, and a firmware file written to the upgrade disk in 512-byte
// vendor writes over each transport, compared by CRC with the file.
#include "FenduroFixture.h"

#include "TempDir.h"

#include <fstream>
#include <iterator>

namespace fenduro_test {
namespace {

const BYTE kVendorWrite[10] = {0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr size_t kBlock = 512;

uint32_t Crc32(const Bytes& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

Bytes Pattern(size_t size, uint32_t seed) {
    Bytes bytes(size);
    for (uint8_t& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = uint8_t(seed >> 16);
    }
    return bytes;
}

UpgradeDiskSpec Privileged() {
    UpgradeDiskSpec spec;
    spec.sgIoCarriesAllCommands = true;
    return spec;
}

struct Route {
    const char* name;
    UpgradeDiskSpec spec;
    DiskTransport transport;
};
const Route kRoutes[] = {{"over SG_IO", Privileged(), DiskTransport::SgIo},
                         {"over bulk-only transport", UpgradeDiskSpec{}, DiskTransport::BulkOnly}};

class FenduroRequest : public FenduroFixture {
protected:
    // The vendor writes the disk saw on a transport, refused ones left out.
    std::vector<DiskCommand> Writes(DiskTransport transport) {
        std::vector<DiskCommand> writes;
        for (const DiskCommand& c : CommandsOf(Disk(), 0xF0))
            if (c.transport == transport && c.outcome != DiskCommand::Outcome::Refused) writes.push_back(c);
        return writes;
    }

    // The upgrade disk as the firmware step finds it: the first removable drive whose identity matches.
    wchar_t FindUpgradeDisk() {
        const DWORD drives = GetLogicalDrives();
        for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
            if (!(drives & (1u << (letter - L'A'))) || GetDriveTypeW(Root(letter).c_str()) != DRIVE_REMOVABLE)
                continue;
            HANDLE h = OpenByDrv(Root(letter).c_str());
            if (!h) continue;
            wchar_t identity[200] = {};
            const BOOL ok = GetInfo(h, identity);
            CloseDevice(h);
            if (ok && std::wstring(identity).substr(0, 50) == L"Gamepad Updater         1.00") return letter;
        }
        return 0;
    }

    // Writes a firmware file to the drive in blocks of 512 bytes; false at the first failed request.
    bool WriteFile(const std::filesystem::path& file, wchar_t drive, DWORD& error) {
        std::ifstream in(file, std::ios::binary);
        const Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        HANDLE h = OpenByDrv(Root(drive).c_str());
        if (!h) return false;
        bool written = true;
        for (size_t done = 0; done < data.size() && written; done += kBlock) {
            BYTE block[kBlock] = {};
            const size_t length = std::min(kBlock, data.size() - done);
            std::copy_n(data.begin() + ptrdiff_t(done), length, block);
            written =
                Request(h, SCSI_IOCTL_DATA_OUT, kVendorWrite, sizeof kVendorWrite, block, DWORD(length));
            if (!written) error = GetLastError();
        }
        CloseDevice(h);
        return written;
    }

    testing_support::TempDir m_folder;
};

TEST_F(FenduroRequest, ARequestIsTriedTenTimesUnlessTheDeviceIsGone) {
    struct Case {
        const char* what;
        DiskReaction reaction;
        int times;
        bool result;
        size_t attempts;
        DWORD error;
    };
    const Case cases[] = {
        {"nine failures, then success", DiskReaction::IoError(), 9, true, 10, 0},
        {"ten failures", DiskReaction::IoError(), 10, false, 10, ERROR_IO_DEVICE},
        {"a disk that leaves", DiskReaction::Vanish(), 1, false, 1, ERROR_DEV_NOT_EXIST},
    };
    for (const Route& route : kRoutes) {
        for (const Case& c : cases) {
            m_disks.clear();
            HANDLE h = OpenByDrv(Root(Plug(route.spec)).c_str());
            ASSERT_NE(h, nullptr) << route.name << ", " << c.what;
            Disk().Script(0xF0, c.reaction, c.times);
            BYTE block[kBlock] = {1, 2, 3};
            SetLastError(0);
            EXPECT_EQ(bool(Request(h, SCSI_IOCTL_DATA_OUT, kVendorWrite, sizeof kVendorWrite, block, kBlock)),
                      c.result)
                << route.name << ", " << c.what;
            if (!c.result) {
                EXPECT_EQ(GetLastError(), c.error) << route.name << ", " << c.what;
            }
            // On the transport's own records; after the disk left, SG_IO attempts are still seen.
            EXPECT_EQ(Writes(route.transport).size(), c.attempts) << route.name << ", " << c.what;
            EXPECT_EQ(Disk().Written().size(), c.result ? kBlock : 0) << route.name << ", " << c.what;
            CloseDevice(h);
        }
    }
}

TEST_F(FenduroRequest, TheLowByteOfTheDirectionAndAFittingCommandAreUsed) {
    HANDLE h = Kept(OpenByDrv(Root(Plug()).c_str()));
    ASSERT_NE(h, nullptr);
    const BYTE inquiry[6] = {0x12, 0, 0, 0, 36, 0};
    BYTE data[36] = {};
    ASSERT_TRUE(Request(h, 0x7700 | SCSI_IOCTL_DATA_IN, inquiry, sizeof inquiry, data, sizeof data));
    EXPECT_EQ(std::string(data + 8, data + 36), "Gamepad Updater         1.00");

    const BYTE tooLong[17] = {0x12};
    EXPECT_FALSE(Request(h, SCSI_IOCTL_DATA_IN, tooLong, sizeof tooLong, data, sizeof data));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(Request(nullptr, SCSI_IOCTL_DATA_IN, inquiry, sizeof inquiry, data, sizeof data));
    EXPECT_EQ(CommandsOf(Disk(), 0x12).size(), 1u) << "a refused request reached the disk";
}

TEST_F(FenduroRequest, AFirmwareFileIsWrittenInBlocksOverEachTransport) {
    for (const Route& route : kRoutes) {
        for (size_t size : {size_t(1000), size_t(4 * kBlock + 77), kBlock}) {
            m_disks.clear();
            UpgradeDiskSpec sata; // a removable disk that is not the upgrade disk, seen first
            sata.onUsb = false;
            Plug(sata);
            const wchar_t letter = Plug(route.spec);
            const std::string label = std::string(route.name) + ", " + std::to_string(size) + " bytes";
            const Bytes file = Pattern(size, uint32_t(size));
            m_folder.Write("firmware.fot", std::string(file.begin(), file.end()));

            ASSERT_EQ(FindUpgradeDisk(), letter) << label;
            DWORD error = 0;
            ASSERT_TRUE(WriteFile(m_folder / "firmware.fot", letter, error)) << label << ": " << error;

            EXPECT_EQ(Crc32(Disk(1).Written()), Crc32(file)) << label;
            std::vector<size_t> blocks;
            for (const DiskCommand& c : CommandsOf(Disk(1), 0xF0)) {
                if (c.outcome == DiskCommand::Outcome::Refused) continue;
                EXPECT_EQ(c.transport, route.transport) << label;
                EXPECT_EQ(c.cdb, Bytes(std::begin(kVendorWrite), std::end(kVendorWrite))) << label;
                blocks.push_back(c.data.size());
            }
            std::vector<size_t> expected(size / kBlock, kBlock);
            if (size % kBlock) expected.push_back(size % kBlock);
            EXPECT_EQ(blocks, expected) << label;
            EXPECT_TRUE(Disk(1).StorageDriverBound()) << label << ": the disk is back with its driver";
        }
    }
}

TEST_F(FenduroRequest, AFailingWriteIsReportedAndTheDiskHoldsOnlyWhatCameBefore) {
    for (const Route& route : kRoutes) {
        m_disks.clear();
        const wchar_t letter = Plug(route.spec);
        const Bytes file = Pattern(3 * kBlock, 7);
        m_folder.Write("firmware.fot", std::string(file.begin(), file.end()));
        Disk().Script(0xF0, DiskReaction::Answer());
        Disk().Script(0xF0, DiskReaction::IoError(), SimUpgradeDisk::kAlways);

        DWORD error = 0;
        EXPECT_FALSE(WriteFile(m_folder / "firmware.fot", letter, error)) << route.name;
        EXPECT_EQ(error, DWORD(ERROR_IO_DEVICE)) << route.name;
        EXPECT_EQ(Disk().Written(), Bytes(file.begin(), file.begin() + kBlock)) << route.name;
        EXPECT_NE(Crc32(Disk().Written()), Crc32(file)) << route.name;
        EXPECT_EQ(Writes(route.transport).size(), 1u + 10u) << route.name << ": one block, then ten attempts";
    }
}

} // namespace
} // namespace fenduro_test
