// The storage device descriptor: the INQUIRY texts with their padding, the bus, and the size protocol.
#include "DiskFixture.h"

#include <cstring>

namespace storage_test {
namespace {

class Descriptor : public DiskFixture {
protected:
    // The answer to a standard device-property query, as many bytes as `room` allows.
    static std::vector<BYTE> Query(HANDLE h, DWORD room, BOOL& ok) {
        STORAGE_PROPERTY_QUERY query{};
        query.PropertyId = StorageDeviceProperty;
        query.QueryType = PropertyStandardQuery;
        std::vector<BYTE> out(room);
        DWORD returned = 0;
        ok = DeviceIoControl(h, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, out.data(), room,
                             &returned, nullptr);
        out.resize(ok ? returned : 0);
        return out;
    }
    static STORAGE_DEVICE_DESCRIPTOR Header(const std::vector<BYTE>& answer) {
        STORAGE_DEVICE_DESCRIPTOR descriptor{};
        std::memcpy(&descriptor, answer.data(), std::min(answer.size(), sizeof descriptor));
        return descriptor;
    }
    static std::string Text(const std::vector<BYTE>& answer, DWORD offset) {
        if (offset == 0) return "(absent)";
        if (offset >= answer.size()) return "(outside)";
        const char* text = reinterpret_cast<const char*>(answer.data() + offset);
        return std::string(text, strnlen(text, answer.size() - offset));
    }
};

TEST_F(Descriptor, DisksAnswerTheirInquiryTextsWithTheBlanksThatPadThem) {
    struct Case {
        const char* what;
        UpgradeDiskSpec spec;
        STORAGE_BUS_TYPE bus;
        BOOLEAN removable;
        std::string vendor, product, revision;
    };
    UpgradeDiskSpec sata;
    sata.onUsb = false;
    sata.removable = false;
    sata.inquiryVendor = "ATA";
    sata.inquiryProduct = "Disk";
    sata.inquiryRevision = "2A";
    UpgradeDiskSpec longNames;
    longNames.inquiryVendor = "GamepadMakers";
    longNames.inquiryProduct = "Updater For Every Controller";
    longNames.inquiryRevision = "10.001";
    const std::vector<Case> cases = {
        {"the upgrade disk", {}, BusTypeUsb, 1, "Gamepad ", "Updater         ", "1.00"},
        {"a fixed disk on a SATA port", sata, BusTypeSata, 0, "ATA     ", "Disk            ", "2A  "},
        {"names longer than their fields", longNames, BusTypeUsb, 1, "GamepadM", "Updater For Ever", "10.0"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Add(c.spec);
        HANDLE h = Open(L"\\\\.\\PHYSICALDRIVE" + std::to_wstring(i), 0);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << c.what;
        BOOL ok = FALSE;
        const std::vector<BYTE> answer = Query(h, 551, ok);
        ASSERT_TRUE(ok) << c.what << ": " << GetLastError();
        const STORAGE_DEVICE_DESCRIPTOR d = Header(answer);
        EXPECT_EQ(d.Version, sizeof(STORAGE_DEVICE_DESCRIPTOR)) << c.what;
        EXPECT_EQ(d.Size, answer.size()) << c.what;
        EXPECT_EQ(d.BusType, c.bus) << c.what;
        EXPECT_EQ(d.RemovableMedia, c.removable) << c.what;
        EXPECT_EQ(d.DeviceType, 0) << c.what;
        EXPECT_EQ(Text(answer, d.VendorIdOffset), c.vendor) << c.what;
        EXPECT_EQ(Text(answer, d.ProductIdOffset), c.product) << c.what;
        EXPECT_EQ(Text(answer, d.ProductRevisionOffset), c.revision) << c.what;
        EXPECT_EQ(d.SerialNumberOffset, 0u) << c.what;
    }
}

TEST_F(Descriptor, TheIdentityJoinsToTheUpgradeDiskText) {
    HANDLE h = Open(DriveName(Plug()), 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    BOOL ok = FALSE;
    const std::vector<BYTE> answer = Query(h, 551, ok);
    ASSERT_TRUE(ok);
    const STORAGE_DEVICE_DESCRIPTOR d = Header(answer);
    EXPECT_EQ(Text(answer, d.VendorIdOffset) + Text(answer, d.ProductIdOffset) +
                  Text(answer, d.ProductRevisionOffset),
              "Gamepad Updater         1.00");
    // INQUIRY is one of the commands the kernel lets anyone send: it went over SG_IO.
    const std::vector<DiskCommand> inquiries = CommandsOf(Disk(), 0x12);
    ASSERT_EQ(inquiries.size(), 1u);
    EXPECT_EQ(inquiries[0].transport, DiskTransport::SgIo);
    EXPECT_EQ(inquiries[0].outcome, DiskCommand::Outcome::Good);
}

TEST_F(Descriptor, ACutAnswerStillTellsTheWholeSize) {
    HANDLE h = Open(DriveName(Plug()), 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    BOOL ok = FALSE;
    const std::vector<BYTE> whole = Query(h, 551, ok);
    ASSERT_TRUE(ok);
    const std::vector<BYTE> cut = Query(h, 12, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(cut.size(), 12u);
    EXPECT_EQ(Header(cut).Version, sizeof(STORAGE_DEVICE_DESCRIPTOR));
    EXPECT_EQ(Header(cut).Size, whole.size());
    EXPECT_TRUE(std::equal(cut.begin(), cut.end(), whole.begin()));
}

TEST_F(Descriptor, QueriesOutsideTheStandardDevicePropertyAreRefused) {
    HANDLE h = Open(DriveName(Plug()), 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    struct Case {
        const char* what;
        DWORD property, type, inSize, outSize, error;
    };
    const Case cases[] = {
        {"another property", 1, PropertyStandardQuery, sizeof(STORAGE_PROPERTY_QUERY), 551,
         ERROR_NOT_SUPPORTED},
        {"an existence query", StorageDeviceProperty, 1, sizeof(STORAGE_PROPERTY_QUERY), 551,
         ERROR_NOT_SUPPORTED},
        {"a short query", StorageDeviceProperty, PropertyStandardQuery, 4, 551, ERROR_INVALID_PARAMETER},
        {"no room for the size", StorageDeviceProperty, PropertyStandardQuery, sizeof(STORAGE_PROPERTY_QUERY),
         7, ERROR_INSUFFICIENT_BUFFER},
    };
    for (const Case& c : cases) {
        STORAGE_PROPERTY_QUERY query{};
        query.PropertyId = STORAGE_PROPERTY_ID(c.property);
        query.QueryType = STORAGE_QUERY_TYPE(c.type);
        BYTE out[551];
        DWORD returned = 0;
        EXPECT_FALSE(DeviceIoControl(h, IOCTL_STORAGE_QUERY_PROPERTY, &query, c.inSize, out, c.outSize,
                                     &returned, nullptr))
            << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    EXPECT_TRUE(CommandsOf(Disk(), 0x12).empty()) << "a refused query asked the disk";
}

TEST_F(Descriptor, ADiskThatFailsItsInquiryOrLeftGivesNoDescriptor) {
    HANDLE h = Open(DriveName(Plug()), 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    BOOL ok = TRUE;
    Disk().Script(0x12, DiskReaction::CheckCondition(0x02, 0x04)); // not ready
    Query(h, 551, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_IO_DEVICE));
    Disk().Unplug();
    Query(h, 551, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DEV_NOT_EXIST));
}

} // namespace
} // namespace storage_test
