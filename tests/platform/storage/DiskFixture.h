#pragma once
// A umockdev test bed with simulated disks, and the requests the storage tests send to them.
#include <gtest/gtest.h>
#include <umockdev.h>

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "simcontroller/UpgradeDisk.h"

namespace storage_test {

using simcontroller::Bytes;
using simcontroller::DiskCommand;
using simcontroller::DiskReaction;
using simcontroller::DiskTransport;
using simcontroller::SimUpgradeDisk;
using simcontroller::UpgradeDiskSpec;

// The pass-through request with its sense area behind it, as callers lay it out.
struct PassThrough {
    SCSI_PASS_THROUGH_DIRECT header;
    ULONG filler;
    UCHAR sense[32];
};

class DiskFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(simcontroller::Testbed::PreloadActive())
            << "run with LD_PRELOAD=libumockdev-preload.so.0";
        GetLogicalDrives(); // the drive table forgets the disks of earlier tests
    }
    void TearDown() override {
        for (HANDLE h : m_handles)
            CloseHandle(h);
    }

    SimUpgradeDisk& Add(UpgradeDiskSpec spec = {}) {
        m_disks.push_back(std::make_unique<SimUpgradeDisk>(m_testbed, std::move(spec)));
        return *m_disks.back();
    }
    // Plugs a disk that gets a drive letter (removable or on USB) and returns the letter.
    wchar_t Plug(UpgradeDiskSpec spec = {}) { return LetterOf(Add(std::move(spec))); }
    SimUpgradeDisk& Disk(size_t index = 0) { return *m_disks.at(index); }

    // An optical drive srN on a SATA port, with its node; its letter comes with the next look at the
    // drive table.
    void AddOpticalDrive(unsigned n) {
        const std::string name = "sr" + std::to_string(n);
        const std::string scsi = std::to_string(10 + n) + ":0:0:0";
        const std::string record = "P: /devices/pci0000:00/0000:00:1f.2/ata" + std::to_string(10 + n) +
                                   "/host" + std::to_string(10 + n) + "/target" + std::to_string(10 + n) +
                                   ":0:0/" + scsi + "/block/" + name + "\nN: " + name +
                                   "\nE: SUBSYSTEM=block\nE: DEVTYPE=disk\n" + "E: DEVNAME=/dev/" + name +
                                   "\nA: removable=1\\n\nA: dev=11:" + std::to_string(n) + "\\n\n";
        GError* error = nullptr;
        ASSERT_TRUE(umockdev_testbed_add_from_string(m_testbed.Handle(), record.c_str(), &error))
            << (error ? error->message : "");
    }

    static wchar_t LetterOf(const SimUpgradeDisk& disk) {
        for (wchar_t letter = L'D'; letter <= L'Z'; ++letter)
            if (platform::win32::DriveLetterToDeviceNode(letter) == disk.DiskNode()) return letter;
        ADD_FAILURE() << "no drive letter for " << disk.DiskNode();
        return 0;
    }

    static std::wstring DriveName(wchar_t letter) { return std::wstring(L"\\\\.\\") + letter + L":"; }

    // Opens a device name; the fixture closes what stays open.
    HANDLE Open(const std::wstring& name, DWORD access = GENERIC_READ | GENERIC_WRITE) {
        HANDLE h = CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) m_handles.push_back(h);
        return h;
    }
    void Close(HANDLE h) {
        std::erase(m_handles, h);
        CloseHandle(h);
    }

    static BOOL Send(HANDLE h, const Bytes& cdb, UCHAR direction, void* data, ULONG length,
                     PassThrough& request, ULONG timeOutSeconds = 5) {
        request = PassThrough{};
        request.header.Length = sizeof request.header;
        request.header.CdbLength = UCHAR(cdb.size());
        request.header.SenseInfoLength = sizeof request.sense;
        request.header.SenseInfoOffset = offsetof(PassThrough, sense);
        request.header.DataIn = direction;
        request.header.DataTransferLength = length;
        request.header.DataBuffer = data;
        request.header.TimeOutValue = timeOutSeconds;
        std::copy(cdb.begin(), cdb.end(), request.header.Cdb);
        DWORD returned = 0;
        return DeviceIoControl(h, IOCTL_SCSI_PASS_THROUGH_DIRECT, &request, sizeof request, &request,
                               sizeof request, &returned, nullptr);
    }

    // The vendor write of the upgrade disk: F0 and nine zeros, the block as data.
    static BOOL VendorWrite(HANDLE h, Bytes block, PassThrough& request, ULONG timeOutSeconds = 5) {
        return Send(h, Bytes{0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, SCSI_IOCTL_DATA_OUT, block.data(),
                    ULONG(block.size()), request, timeOutSeconds);
    }

    static std::vector<DiskCommand> CommandsOf(const SimUpgradeDisk& disk, uint8_t opcode) {
        std::vector<DiskCommand> found;
        for (const DiskCommand& c : disk.Commands())
            if (!c.cdb.empty() && c.cdb[0] == opcode) found.push_back(c);
        return found;
    }

    // Declared first: the disks go before the test bed.
    simcontroller::Testbed m_testbed;
    std::vector<std::unique_ptr<SimUpgradeDisk>> m_disks;
    std::vector<HANDLE> m_handles;
};

} // namespace storage_test
