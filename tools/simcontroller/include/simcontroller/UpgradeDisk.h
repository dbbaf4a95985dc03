#pragma once
// The controller in its firmware-update disk mode: a removable USB mass-storage disk in the emulated
// sysfs (/sys/block/sdX below its USB device), whose block node answers SG_IO and whose USB node
// answers bulk-only transport, both with the one SCSI command set of the disk. It records every command
// and the data the vendor write command (0xF0) carried, and can be scripted to fail.
#include "simcontroller/Model.h"
#include "simcontroller/Testbed.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace simcontroller {

struct UpgradeDiskSpec {
    // USB identity: the upgrade-disk ids of the device library's table.
    uint16_t vendorId = 0x4C4A;
    uint16_t productId = 0x2342;
    uint16_t bcdDevice = 0x0100;
    std::string manufacturer = "Gamepad";
    std::string product = "Updater";
    // The standard INQUIRY fields; the disk pads them with blanks to 8, 16 and 4 bytes.
    std::string inquiryVendor = "Gamepad";
    std::string inquiryProduct = "Updater";
    std::string inquiryRevision = "1.00";
    bool removable = true; // the INQUIRY removable bit and the disk's sysfs flag
    // false: the disk sits on a SATA port, with no USB device and so no bulk-only transport.
    bool onUsb = true;
    // Whether the block node carries every command over SG_IO, as the kernel does for a caller with
    // CAP_SYS_RAWIO. Otherwise the node refuses (EPERM) every command outside the kernel's read- and
    // write-safe lists, as it does for an unprivileged caller: the vendor commands among them.
    bool sgIoCarriesAllCommands = false;
    // The chip vendor's identity, answered to the vendor identity command: chip family 1 or 2 (0: the
    // disk knows no vendor command), the product code and the PID text.
    uint8_t chipFamily = 1;
    std::string productCode = "KQ7L";
    std::string pidText = "4C4A2342";
    uint8_t interfaceNumber = 0;
    uint8_t endpointIn = 0x81;
    uint8_t endpointOut = 0x02;
};

enum class DiskTransport { SgIo, BulkOnly };

// How the disk treats the next command of a given operation code.
struct DiskReaction {
    enum class Kind {
        Answer,         // carry the command out
        CheckCondition, // refuse it with CHECK CONDITION and `sense` (key, ASC, ASCQ)
        IoError,        // the transport fails: SG_IO with EIO, bulk-only with a failed status stage
        TimeOut,        // the command never completes: SG_IO reports the kernel's time-out, bulk-only
                        // never sends the status
        Vanish,         // the disk leaves the bus on receiving the command, as when unplugged
    };
    Kind kind = Kind::Answer;
    std::array<uint8_t, 3> sense{};

    static DiskReaction Answer() { return {Kind::Answer, {}}; }
    static DiskReaction CheckCondition(uint8_t key, uint8_t asc, uint8_t ascq = 0) {
        return {Kind::CheckCondition, {key, asc, ascq}};
    }
    static DiskReaction IoError() { return {Kind::IoError, {}}; }
    static DiskReaction TimeOut() { return {Kind::TimeOut, {}}; }
    static DiskReaction Vanish() { return {Kind::Vanish, {}}; }
};

// One command as the disk saw it.
struct DiskCommand {
    enum class Outcome {
        Good,
        CheckCondition,
        Refused,  // SG_IO refused by the command filter; the command did not reach the disk
        Failed,   // IoError
        TimedOut, // TimeOut
        Gone,     // Vanish, or sent to the disk after it left
    };
    DiskTransport transport;
    Bytes cdb;
    Bytes data; // the data-out bytes the host sent
    Outcome outcome;
};

class DiskCore;

class SimUpgradeDisk {
public:
    static constexpr int kAlways = -1;

    // Plugs the disk into the test bed: its USB device, SCSI devices and disk appear with their nodes,
    // and "add" events are sent.
    explicit SimUpgradeDisk(Testbed& testbed, UpgradeDiskSpec spec = {});
    ~SimUpgradeDisk();
    SimUpgradeDisk(const SimUpgradeDisk&) = delete;
    SimUpgradeDisk& operator=(const SimUpgradeDisk&) = delete;

    const UpgradeDiskSpec& Spec() const;
    std::string DiskNode() const;      // /dev/sdX of the current plug
    std::string DiskSysfsPath() const; // /sys/devices/.../block/sdX
    std::string UsbNode() const;       // /dev/bus/usb/BBB/DDD; empty off USB
    std::string UsbSysfsPath() const;  // empty off USB

    // Scripts the next `times` commands of this operation code (kAlways: every one until cleared).
    // Scripts of one code are used in the order given; a command refused by the SG_IO filter uses none.
    void Script(uint8_t opcode, DiskReaction reaction, int times = 1);
    void ClearScripts();

    // Leaves the bus: requests on the open nodes fail with ENODEV, transfers in flight end as the device
    // being gone, and "remove" events are sent.
    void Unplug();
    // Comes back under new node names, as after re-plugging.
    void Plug();
    bool IsPlugged() const;

    std::vector<DiskCommand> Commands() const;
    // The data of every vendor write the disk carried out, in order.
    Bytes Written() const;
    // The payload of the last UFW image the disk took in whole, and how many it took.
    Bytes UfwWritten() const;
    int UfwImagesWritten() const;
    void ClearRecords();

    // Whether the kernel's storage driver holds the disk's interface (a bulk-only host detaches it).
    bool StorageDriverBound() const;
    bool InterfaceClaimed() const;

private:
    std::shared_ptr<DiskCore> m_core;
};

}  // namespace simcontroller
