// SCSI pass-through: commands and their data, status and sense over SG_IO and over bulk-only
// transport, the transport each command takes, the errors of failing transports, and refused requests.
#include "DiskFixture.h"

namespace storage_test {
namespace {

const Bytes kInquiry36{0x12, 0, 0, 0, 36, 0};

UpgradeDiskSpec Privileged() {
    UpgradeDiskSpec spec;
    spec.sgIoCarriesAllCommands = true;
    return spec;
}

// Both ways a command reaches the disk: SG_IO carries everything for a privileged caller; without
// privilege the vendor write goes over bulk-only transport.
struct Route {
    const char* name;
    UpgradeDiskSpec spec;
    DiskTransport vendorTransport;
};
const Route kRoutes[] = {{"over SG_IO", Privileged(), DiskTransport::SgIo},
                         {"over bulk-only transport", UpgradeDiskSpec{}, DiskTransport::BulkOnly}};

Bytes Block(size_t size, uint8_t seed) {
    Bytes block(size);
    for (size_t i = 0; i < size; ++i)
        block[i] = uint8_t(seed + i * 7);
    return block;
}

class PassThroughTest : public DiskFixture {};

TEST_F(PassThroughTest, InquiryDataComesBackWithItsLength) {
    HANDLE h = Open(DriveName(Plug()));
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    struct Case {
        UCHAR allocation;
        ULONG buffer;
        ULONG moved;
    };
    for (const Case c : {Case{36, 36, 36}, Case{36, 96, 36}, Case{5, 5, 5}}) {
        Bytes data(c.buffer, 0xEE);
        PassThrough request;
        ASSERT_TRUE(
            Send(h, {0x12, 0, 0, 0, c.allocation, 0}, SCSI_IOCTL_DATA_IN, data.data(), c.buffer, request))
            << GetLastError();
        EXPECT_EQ(request.header.ScsiStatus, 0) << int(c.allocation);
        EXPECT_EQ(request.header.DataTransferLength, c.moved) << int(c.allocation);
        EXPECT_EQ(request.header.SenseInfoLength, 0) << int(c.allocation);
        EXPECT_EQ(data[1], 0x80) << "removable";
        if (c.moved == 36) {
            EXPECT_EQ(std::string(data.begin() + 8, data.begin() + 36), "Gamepad Updater         1.00");
        }
        if (c.buffer > c.moved) {
            EXPECT_EQ(data[c.moved], 0xEE) << "written past the data";
        }
    }
}

TEST_F(PassThroughTest, AFailedCommandIsDeliveredWithItsSense) {
    for (const Route& route : kRoutes) {
        m_disks.clear();
        HANDLE h = Open(DriveName(Plug(route.spec)));
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << route.name;
        struct Case {
            const char* what;
            Bytes cdb;
            uint8_t key, asc;
        };
        Disk().Script(0x00, DiskReaction::CheckCondition(0x02, 0x3A)); // no medium
        const Case cases[] = {
            {"an unknown command", {0xC7, 0, 0, 0, 0, 0}, 0x05, 0x20},
            {"a scripted refusal", {0x00, 0, 0, 0, 0, 0}, 0x02, 0x3A},
        };
        for (const Case& c : cases) {
            PassThrough request;
            ASSERT_TRUE(Send(h, c.cdb, SCSI_IOCTL_DATA_UNSPECIFIED, nullptr, 0, request))
                << route.name << ", " << c.what << ": " << GetLastError();
            EXPECT_EQ(request.header.ScsiStatus, 0x02) << route.name << ", " << c.what;
            ASSERT_EQ(request.header.SenseInfoLength, 18) << route.name << ", " << c.what;
            EXPECT_EQ(request.sense[0], 0x70) << route.name << ", " << c.what;
            EXPECT_EQ(request.sense[2] & 0x0F, c.key) << route.name << ", " << c.what;
            EXPECT_EQ(request.sense[12], c.asc) << route.name << ", " << c.what;
        }
        Close(h);
    }
}

TEST_F(PassThroughTest, VendorWritesTakeTheTransportTheKernelAllows) {
    for (const Route& route : kRoutes) {
        m_disks.clear();
        HANDLE h = Open(DriveName(Plug(route.spec)));
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << route.name;
        const Bytes first = Block(512, 1), second = Block(300, 2);
        PassThrough request;
        ASSERT_TRUE(VendorWrite(h, first, request)) << route.name << ": " << GetLastError();
        EXPECT_EQ(request.header.ScsiStatus, 0) << route.name;
        EXPECT_EQ(request.header.DataTransferLength, 512u) << route.name;
        ASSERT_TRUE(VendorWrite(h, second, request)) << route.name << ": " << GetLastError();
        EXPECT_EQ(request.header.DataTransferLength, 300u) << route.name;

        Bytes both = first;
        both.insert(both.end(), second.begin(), second.end());
        EXPECT_EQ(Disk().Written(), both) << route.name;
        std::vector<std::pair<DiskTransport, DiskCommand::Outcome>> seen;
        for (const DiskCommand& c : CommandsOf(Disk(), 0xF0))
            seen.emplace_back(c.transport, c.outcome);
        using Outcome = DiskCommand::Outcome;
        if (route.vendorTransport == DiskTransport::SgIo) {
            EXPECT_EQ(seen, (decltype(seen){{DiskTransport::SgIo, Outcome::Good},
                                            {DiskTransport::SgIo, Outcome::Good}}));
            EXPECT_TRUE(Disk().StorageDriverBound()) << route.name;
        } else {
            // Refused once by the kernel's filter; from then on the bulk-only session carries every command.
            EXPECT_EQ(seen, (decltype(seen){{DiskTransport::SgIo, Outcome::Refused},
                                            {DiskTransport::BulkOnly, Outcome::Good},
                                            {DiskTransport::BulkOnly, Outcome::Good}}));
            EXPECT_FALSE(Disk().StorageDriverBound()) << "the session holds the interface";
            Bytes inquiry(36);
            ASSERT_TRUE(Send(h, kInquiry36, SCSI_IOCTL_DATA_IN, inquiry.data(), 36, request));
            EXPECT_EQ(CommandsOf(Disk(), 0x12).back().transport, DiskTransport::BulkOnly);
            EXPECT_EQ(std::string(inquiry.begin() + 8, inquiry.begin() + 16), "Gamepad ");
        }
        Close(h);
        EXPECT_TRUE(Disk().StorageDriverBound())
            << route.name << ": the driver has the disk back after the close";
        EXPECT_FALSE(Disk().InterfaceClaimed()) << route.name;
    }
}

TEST_F(PassThroughTest, TransportFailuresMapToTheirErrorsAndTheNextCommandWorks) {
    struct Case {
        const char* what;
        DiskReaction reaction;
        DWORD error;
        bool diskStays;
    };
    const Case cases[] = {
        {"an I/O error", DiskReaction::IoError(), ERROR_IO_DEVICE, true},
        {"a time-out", DiskReaction::TimeOut(), ERROR_SEM_TIMEOUT, true},
        {"a disk that leaves", DiskReaction::Vanish(), ERROR_DEV_NOT_EXIST, false},
    };
    for (const Route& route : kRoutes) {
        for (const Case& c : cases) {
            m_disks.clear();
            HANDLE h = Open(DriveName(Plug(route.spec)));
            ASSERT_NE(h, INVALID_HANDLE_VALUE) << route.name << ", " << c.what;
            Disk().Script(0xF0, c.reaction);
            PassThrough request;
            SetLastError(0);
            // One second for the time-out over bulk-only transport, where the host waits for it.
            EXPECT_FALSE(VendorWrite(h, Block(512, 3), request, 1)) << route.name << ", " << c.what;
            EXPECT_EQ(GetLastError(), c.error) << route.name << ", " << c.what;
            const BOOL next = VendorWrite(h, Block(64, 4), request);
            EXPECT_EQ(bool(next), c.diskStays) << route.name << ", " << c.what << ": " << GetLastError();
            if (!c.diskStays) {
                EXPECT_EQ(GetLastError(), DWORD(ERROR_DEV_NOT_EXIST)) << route.name;
            }
            EXPECT_EQ(Disk().Written(), c.diskStays ? Block(64, 4) : Bytes{}) << route.name << ", " << c.what;
            Close(h);
        }
    }
}

TEST_F(PassThroughTest, ADiskThatLeftAnswersThatItDoesNotExist) {
    for (const Route& route : kRoutes) {
        m_disks.clear();
        HANDLE h = Open(DriveName(Plug(route.spec)));
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        PassThrough request;
        ASSERT_TRUE(VendorWrite(h, Block(16, 5), request))
            << route.name; // over bulk-only: the session is open
        Disk().Unplug();
        Bytes inquiry(36);
        EXPECT_FALSE(Send(h, kInquiry36, SCSI_IOCTL_DATA_IN, inquiry.data(), 36, request)) << route.name;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_DEV_NOT_EXIST)) << route.name;
        Close(h);
    }
}

TEST_F(PassThroughTest, MalformedRequestsAreRefusedBeforeTheDiskSeesThem) {
    HANDLE h = Open(DriveName(Plug()));
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    Bytes data(36);
    struct Case {
        const char* what;
        void (*spoil)(PassThrough&);
        DWORD inSize, outSize;
    };
    const Case cases[] = {
        {"a wrong length", [](PassThrough& r) { r.header.Length = 44; }, sizeof(PassThrough),
         sizeof(PassThrough)},
        {"no command", [](PassThrough& r) { r.header.CdbLength = 0; }, sizeof(PassThrough),
         sizeof(PassThrough)},
        {"a command past its field", [](PassThrough& r) { r.header.CdbLength = 17; }, sizeof(PassThrough),
         sizeof(PassThrough)},
        {"an unknown direction", [](PassThrough& r) { r.header.DataIn = 3; }, sizeof(PassThrough),
         sizeof(PassThrough)},
        {"data without a buffer", [](PassThrough& r) { r.header.DataBuffer = nullptr; }, sizeof(PassThrough),
         sizeof(PassThrough)},
        {"sense past the buffer", [](PassThrough& r) { r.header.SenseInfoOffset = sizeof(PassThrough) - 8; },
         sizeof(PassThrough), sizeof(PassThrough)},
        {"sense over the request", [](PassThrough& r) { r.header.SenseInfoOffset = 8; }, sizeof(PassThrough),
         sizeof(PassThrough)},
        {"a short input", [](PassThrough&) {}, sizeof(SCSI_PASS_THROUGH_DIRECT) - 1, sizeof(PassThrough)},
        {"a short output", [](PassThrough&) {}, sizeof(PassThrough), sizeof(SCSI_PASS_THROUGH_DIRECT) - 1},
    };
    for (const Case& c : cases) {
        PassThrough request{};
        request.header.Length = sizeof request.header;
        request.header.CdbLength = UCHAR(kInquiry36.size());
        std::copy(kInquiry36.begin(), kInquiry36.end(), request.header.Cdb);
        request.header.DataIn = SCSI_IOCTL_DATA_IN;
        request.header.DataTransferLength = 36;
        request.header.DataBuffer = data.data();
        request.header.TimeOutValue = 5;
        request.header.SenseInfoLength = sizeof request.sense;
        request.header.SenseInfoOffset = offsetof(PassThrough, sense);
        c.spoil(request);
        DWORD returned = 0;
        EXPECT_FALSE(DeviceIoControl(h, IOCTL_SCSI_PASS_THROUGH_DIRECT, &request, c.inSize, &request,
                                     c.outSize, &returned, nullptr))
            << c.what;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << c.what;
    }
    EXPECT_TRUE(Disk().Commands().empty());
}

TEST_F(PassThroughTest, CommandsNeedAHandleWithAccessAndAWayToTheDisk) {
    const wchar_t letter = Plug();
    UpgradeDiskSpec sata;
    sata.onUsb = false;
    SimUpgradeDisk& offUsb = Add(sata);
    PassThrough request;

    HANDLE query = Open(DriveName(letter), 0);
    ASSERT_NE(query, INVALID_HANDLE_VALUE);
    Bytes inquiry(36);
    EXPECT_FALSE(Send(query, kInquiry36, SCSI_IOCTL_DATA_IN, inquiry.data(), 36, request));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED)) << "a handle opened for queries";

    // Refused by the kernel's filter, with no USB device to carry it instead.
    HANDLE sataDisk = Open(DriveName(LetterOf(offUsb)));
    ASSERT_NE(sataDisk, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(VendorWrite(sataDisk, Block(16, 6), request));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED)) << "a disk off USB";
    EXPECT_TRUE(offUsb.Written().empty());
    EXPECT_TRUE(Disk().Commands().empty());
}

} // namespace
} // namespace storage_test
