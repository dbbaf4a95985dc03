// Every module that carries the storage layer offers its opener of "\\.\" names: the newest one serves,
// and when one leaves, the one before it serves again.
#include "DiskFixture.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "win32/device_provider.h"

namespace storage_test {
namespace {

using platform::win32::AddDeviceProvider;
using platform::win32::DeviceOpenRequest;
using platform::win32::DeviceRequests;
using platform::win32::InsertDeviceHandle;
using platform::win32::RemoveDeviceProvider;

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

// Answers every request with its code and the number of bytes it was given.
class EchoRequests : public DeviceRequests {
public:
    BOOL Control(DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, DWORD& returned) override {
        if (outSize < 2 * sizeof(DWORD)) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        const DWORD answer[2] = {code, inSize};
        std::memcpy(out, answer, sizeof answer);
        returned = sizeof answer;
        return TRUE;
    }
};

// A provider's handle reads from its descriptor, sends device requests to the provider's object, and
// on closing lets go of that object and then of the descriptor.
TEST(DeviceHandle, ReadsItsDescriptorAnswersThroughTheProviderAndReleasesBothOnClose) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    ASSERT_EQ(write(ends[1], "disk", 4), 4);
    auto requests = std::make_shared<EchoRequests>();
    std::weak_ptr<EchoRequests> watch = requests;
    HANDLE h = InsertDeviceHandle(ends[0], true, false, std::move(requests));
    ASSERT_NE(h, INVALID_HANDLE_VALUE);

    char text[8] = {};
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(h, text, 4, &got, nullptr));
    EXPECT_EQ(std::string(text, got), "disk");

    DWORD answer[2] = {}, returned = 0;
    char in[5] = {};
    EXPECT_TRUE(DeviceIoControl(h, 0x2D1400, in, sizeof in, answer, sizeof answer, &returned, nullptr));
    EXPECT_EQ(returned, sizeof answer);
    EXPECT_EQ(answer[0], 0x2D1400u);
    EXPECT_EQ(answer[1], 5u);
    EXPECT_FALSE(DeviceIoControl(h, 1, nullptr, 0, answer, 1, &returned, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));

    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(fcntl(ends[0], F_GETFD), -1) << "the descriptor is closed with the handle";
    close(ends[1]);
}

TEST(DeviceHandle, WithoutRequestsNoHandleIsMadeAndTheDescriptorIsClosed) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    EXPECT_EQ(InsertDeviceHandle(ends[0], true, false, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(fcntl(ends[0], F_GETFD), -1);
    close(ends[1]);
}

} // namespace
} // namespace storage_test
