// "\\.\" device names: which open, with which errors, and the device numbers they answer.
#include "DiskFixture.h"

#include "TempDir.h"

namespace storage_test {
namespace {

class DeviceNames : public DiskFixture {
protected:
    void SetUp() override {
        DiskFixture::SetUp();
        first = Plug();
        second = Plug();
        AddOpticalDrive(0);
        GetLogicalDrives();
        for (wchar_t letter = L'D'; letter <= L'Z'; ++letter)
            if (platform::win32::DriveLetterToDeviceNode(letter) == "/dev/sr0") optical = letter;
        ASSERT_NE(optical, 0);
    }

    static STORAGE_DEVICE_NUMBER NumberOf(HANDLE h) {
        STORAGE_DEVICE_NUMBER number{};
        DWORD returned = 0;
        EXPECT_TRUE(DeviceIoControl(h, IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number, sizeof number,
                                    &returned, nullptr))
            << GetLastError();
        EXPECT_EQ(returned, sizeof number);
        return number;
    }

    wchar_t first = 0, second = 0, optical = 0;
};

TEST_F(DeviceNames, OnlyTheExactFormsOfPresentDevicesOpen) {
    struct Case {
        std::wstring name;
        DWORD error; // 0: opens
    };
    const std::vector<Case> cases = {
        {DriveName(first), 0},
        {DriveName(wchar_t(towlower(first))), 0},
        {DriveName(optical), 0},
        {DriveName(first) + L"\\", ERROR_FILE_NOT_FOUND}, // the volume's root folder is no device
        {DriveName(L'C'), ERROR_FILE_NOT_FOUND},
        {DriveName(L'Q'), ERROR_FILE_NOT_FOUND},
        {L"\\\\.\\PHYSICALDRIVE0", 0},
        {L"\\\\.\\PHYSICALDRIVE1", 0},
        {L"\\\\.\\PHYSICALDRIVE2", ERROR_FILE_NOT_FOUND},
        {L"\\\\.\\PHYSICALDRIVE01", ERROR_FILE_NOT_FOUND},
        {L"\\\\.\\PHYSICALDRIVE-1", ERROR_FILE_NOT_FOUND},
        {L"\\\\.\\PHYSICALDRIVE", ERROR_FILE_NOT_FOUND},
        {L"\\\\.\\physicaldrive0", ERROR_FILE_NOT_FOUND},
        {L"\\\\.\\CDROM0", 0},
        {L"\\\\.\\CDROM1", ERROR_FILE_NOT_FOUND},
        {L"\\\\.\\sdb", ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        HANDLE h = Open(c.name);
        const std::string label = platform::win32::WideToUtf8(c.name);
        if (c.error == 0) {
            EXPECT_NE(h, INVALID_HANDLE_VALUE) << label << ": " << GetLastError();
        } else {
            EXPECT_EQ(h, INVALID_HANDLE_VALUE) << label;
            EXPECT_EQ(GetLastError(), c.error) << label;
        }
    }
}

TEST_F(DeviceNames, DevicesOpenOnlyAsExisting) {
    for (DWORD disposition :
         {DWORD(CREATE_NEW), DWORD(CREATE_ALWAYS), DWORD(OPEN_ALWAYS), DWORD(TRUNCATE_EXISTING)}) {
        HANDLE h = CreateFileW(DriveName(first).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                               disposition, 0, nullptr);
        EXPECT_EQ(h, INVALID_HANDLE_VALUE) << disposition;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << disposition;
    }
}

TEST_F(DeviceNames, NumbersFollowTheDisksInNameOrder) {
    struct Case {
        std::wstring name;
        DWORD type, number, partition;
    };
    const std::vector<Case> cases = {
        {DriveName(first), FILE_DEVICE_DISK, 0, 0},
        {DriveName(second), FILE_DEVICE_DISK, 1, 0},
        {L"\\\\.\\PHYSICALDRIVE1", FILE_DEVICE_DISK, 1, 0},
        {DriveName(optical), FILE_DEVICE_CD_ROM, 0, 0xFFFFFFFF},
        {L"\\\\.\\CDROM0", FILE_DEVICE_CD_ROM, 0, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        // A query needs no access rights.
        HANDLE h = Open(c.name, 0);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << platform::win32::WideToUtf8(c.name);
        const STORAGE_DEVICE_NUMBER number = NumberOf(h);
        EXPECT_EQ(number.DeviceType, c.type) << platform::win32::WideToUtf8(c.name);
        EXPECT_EQ(number.DeviceNumber, c.number) << platform::win32::WideToUtf8(c.name);
        EXPECT_EQ(number.PartitionNumber, c.partition) << platform::win32::WideToUtf8(c.name);
    }
}

TEST_F(DeviceNames, ANumberNeedsRoomForItsRecord) {
    HANDLE h = Open(DriveName(first), 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    BYTE small[sizeof(STORAGE_DEVICE_NUMBER) - 1] = {};
    DWORD returned = 7;
    EXPECT_FALSE(DeviceIoControl(h, IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, small, sizeof small,
                                 &returned, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(returned, 0u);
}

TEST_F(DeviceNames, RequestsReachOnlyDevicesAndCodesTheyKnow) {
    testing_support::TempDir folder;
    folder.Write("plain", "bytes");
    HANDLE file =
        CreateFileW((folder.wstr() + L"/plain").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE disk = Open(DriveName(first));
    ASSERT_NE(disk, INVALID_HANDLE_VALUE);
    STORAGE_DEVICE_NUMBER number{};
    OVERLAPPED overlapped{};
    struct Case {
        const char* what;
        HANDLE handle;
        DWORD code;
        LPOVERLAPPED overlapped;
        DWORD error;
    };
    const Case cases[] = {
        {"a file", file, IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, ERROR_INVALID_FUNCTION},
        {"an unknown code", disk, 0x00070000, nullptr, ERROR_INVALID_FUNCTION},
        {"an unknown handle", reinterpret_cast<HANDLE>(intptr_t(0x7FF0)), IOCTL_STORAGE_GET_DEVICE_NUMBER,
         nullptr, ERROR_INVALID_HANDLE},
        {"an overlapped request", disk, IOCTL_STORAGE_GET_DEVICE_NUMBER, &overlapped,
         ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(
            DeviceIoControl(c.handle, c.code, nullptr, 0, &number, sizeof number, nullptr, c.overlapped))
            << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    CloseHandle(file);
}

} // namespace
} // namespace storage_test
