// Fenduro's device numbers, opens, identity text and close.
#include "FenduroFixture.h"

namespace fenduro_test {
namespace {

constexpr wchar_t kUpgradeDiskIdentity[] = L"Gamepad Updater         1.00";

class FenduroOpen : public FenduroFixture {
protected:
    static STORAGE_DEVICE_NUMBER NumberOf(HANDLE h) {
        STORAGE_DEVICE_NUMBER number{};
        DWORD returned = 0;
        EXPECT_TRUE(DeviceIoControl(h, IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number, sizeof number,
                                    &returned, nullptr));
        return number;
    }
    wchar_t OpticalLetter(unsigned n) {
        GetLogicalDrives();
        for (wchar_t letter = L'D'; letter <= L'Z'; ++letter)
            if (platform::win32::DriveLetterToDeviceNode(letter) == "/dev/sr" + std::to_string(n))
                return letter;
        ADD_FAILURE() << "no letter for sr" << n;
        return 0;
    }
};

// The fixture bound the six by name; the storage layer inside the library keeps its names to itself.
TEST_F(FenduroOpen, TheStorageLayerInsideIsNotExported) {
    for (const char* name : {"platform_storage_device_names",
                             "_ZN8platform7storage17OpenStorageDeviceERKNS_5win326detail17DeviceOpenRequestE"}) {
        EXPECT_EQ(GetProcAddress(m_library, name), nullptr) << name;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND)) << name;
    }
}

TEST_F(FenduroOpen, DriveLettersGiveDeviceNumbers) {
    const wchar_t first = Plug(), second = Plug();
    AddOpticalDrive(0);
    AddOpticalDrive(1);
    OpticalLetter(0);
    const wchar_t optical = OpticalLetter(1);
    struct Case {
        std::wstring drive;
        bool null;
        int number;
    };
    const std::vector<Case> cases = {
        {L"", true, -1},
        {L"", false, -1},
        {std::wstring(1, first), false, 0},
        {std::wstring(1, wchar_t(towlower(second))) + L":\\", false, 1},
        {Root(optical), false, 0x10001},
        {L"Q:\\", false, -1},
        {L"C:\\", false, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetDrvID(c.null ? nullptr : c.drive.c_str()), c.number)
            << (c.null ? "NULL" : platform::win32::WideToUtf8(c.drive));
    }
}

TEST_F(FenduroOpen, NumbersOpenPhysicalDisksAndCdRoms) {
    Plug();
    Plug();
    AddOpticalDrive(3);
    struct Case {
        int number;
        bool opens;
        DWORD type, device;
    };
    const Case cases[] = {
        {-1, false, 0, 0},
        {0, true, FILE_DEVICE_DISK, 0},
        {1, true, FILE_DEVICE_DISK, 1},
        {2, false, 0, 0},
        {0x10003, true, FILE_DEVICE_CD_ROM, 3},
        {0x10002, false, 0, 0},
        {0x20000, false, 0, 0},
        {0x20003, false, 0, 0}, // not CD-ROM 3: the number is out of range
    };
    for (const Case& c : cases) {
        HANDLE h = Kept(OpenDevice(c.number));
        EXPECT_EQ(h != nullptr, c.opens) << std::hex << c.number;
        if (!h) continue;
        const STORAGE_DEVICE_NUMBER number = NumberOf(h);
        EXPECT_EQ(number.DeviceType, c.type) << std::hex << c.number;
        EXPECT_EQ(number.DeviceNumber, c.device) << std::hex << c.number;
    }
}

TEST_F(FenduroOpen, DrivesOpenByTheirLetter) {
    const wchar_t letter = Plug();
    EXPECT_EQ(OpenByDrv(nullptr), nullptr);
    EXPECT_EQ(Kept(OpenByDrv(L"Q:\\")), nullptr);
    HANDLE h = Kept(OpenByDrv(Root(letter).c_str()));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(NumberOf(h).DeviceNumber, 0u);
}

TEST_F(FenduroOpen, TheIdentityIsTheThreeTextsRunTogetherWithTheirPadding) {
    HANDLE h = Kept(OpenByDrv(Root(Plug()).c_str()));
    ASSERT_NE(h, nullptr);
    wchar_t identity[200];
    std::fill(std::begin(identity), std::end(identity), L'#');
    ASSERT_TRUE(GetInfo(h, identity));
    EXPECT_EQ(std::wstring(identity), kUpgradeDiskIdentity);
    // As the firmware step compares it: the first 50 characters taken as 8-bit characters.
    std::string narrow;
    for (size_t i = 0; i < 50 && identity[i]; ++i)
        narrow += char(identity[i]);
    EXPECT_EQ(narrow, "Gamepad Updater         1.00");
}

TEST_F(FenduroOpen, NoIdentityForOtherBusesFailedQueriesOrNoHandle) {
    UpgradeDiskSpec sata;
    sata.onUsb = false;
    HANDLE onSata = Kept(OpenByDrv(Root(Plug(sata)).c_str()));
    HANDLE failing = Kept(OpenByDrv(Root(Plug()).c_str()));
    ASSERT_NE(onSata, nullptr);
    ASSERT_NE(failing, nullptr);
    Disk(1).Script(0x12, DiskReaction::IoError(), SimUpgradeDisk::kAlways);
    struct Case {
        const char* what;
        HANDLE handle;
    };
    for (const Case& c :
         {Case{"a disk on SATA", onSata}, Case{"a failing disk", failing}, Case{"no handle", nullptr}}) {
        wchar_t identity[200];
        std::fill(std::begin(identity), std::end(identity), L'#');
        EXPECT_FALSE(GetInfo(c.handle, identity)) << c.what;
        EXPECT_TRUE(
            std::all_of(std::begin(identity), std::end(identity), [](wchar_t ch) { return ch == L'#'; }))
            << c.what << ": the buffer was touched";
    }
}

TEST_F(FenduroOpen, CloseIgnoresNullAndClosesAHandle) {
    CloseDevice(nullptr);
    HANDLE h = OpenByDrv(Root(Plug()).c_str());
    ASSERT_NE(h, nullptr);
    CloseDevice(h);
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

} // namespace
} // namespace fenduro_test
