// Every module that carries the storage layer offers its opener of "\\.\" names: the newest one serves,
// and when one leaves, the one before it serves again.
#include "DiskFixture.h"

#include "ioctl_device.h"

namespace storage_test {
namespace {

using platform::win32::detail::AddDeviceProvider;
using platform::win32::detail::DeviceOpenRequest;
using platform::win32::detail::RemoveDeviceProvider;

// Stand-ins for the openers of two other modules: each answers with its own error.
HANDLE FirstOpener(const DeviceOpenRequest&) {
    SetLastError(0xA001);
    return INVALID_HANDLE_VALUE;
}
HANDLE SecondOpener(const DeviceOpenRequest&) {
    SetLastError(0xA002);
    return INVALID_HANDLE_VALUE;
}

class DeviceProviders : public DiskFixture {
protected:
    void TearDown() override {
        RemoveDeviceProvider(&FirstOpener);
        RemoveDeviceProvider(&SecondOpener);
        DiskFixture::TearDown();
    }
    // Who answered an open of the drive: this program's own storage layer opens it.
    DWORD OpenedBy(wchar_t letter) {
        SetLastError(0);
        HANDLE h = Open(DriveName(letter));
        return h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    }
};

TEST_F(DeviceProviders, TheNewestServesAndALeavingOneHandsBack) {
    const wchar_t letter = Plug();
    EXPECT_EQ(OpenedBy(letter), 0u);
    AddDeviceProvider(&FirstOpener);
    EXPECT_EQ(OpenedBy(letter), 0xA001u);
    AddDeviceProvider(&SecondOpener);
    EXPECT_EQ(OpenedBy(letter), 0xA002u);
    RemoveDeviceProvider(&FirstOpener); // an older one leaving changes nothing
    EXPECT_EQ(OpenedBy(letter), 0xA002u);
    RemoveDeviceProvider(&SecondOpener);
    EXPECT_EQ(OpenedBy(letter), 0u);
}

} // namespace
} // namespace storage_test
