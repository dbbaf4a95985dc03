#pragma once
// SCSI commands over USB mass-storage bulk-only transport: a command wrapper on the bulk OUT endpoint,
// the data stage, a status wrapper on the bulk IN endpoint. The session holds the disk's interface,
// taken from the kernel's storage driver for as long as it lives and given back when it ends.
#include <memory>

#include "scsi.h"
#include "sysfs_disk.h"

struct libusb_context;
struct libusb_device_handle;

namespace platform::storage {

class BulkOnlySession {
public:
    // 0 and a session, or the error: 55 when the device is gone, 5 when its node may not be opened.
    static DWORD Open(const UsbStorageLocation& where, std::unique_ptr<BulkOnlySession>& session);
    ~BulkOnlySession();
    BulkOnlySession(const BulkOnlySession&) = delete;
    BulkOnlySession& operator=(const BulkOnlySession&) = delete;

    // A command the device failed is answered with CHECK CONDITION and the sense data it gives to a
    // REQUEST SENSE. After a transport failure the session resets the device's transport state, so that
    // the next command starts afresh.
    DWORD Execute(const ScsiCommand& command, ScsiOutcome& outcome);

private:
    BulkOnlySession() = default;
    DWORD Run(const ScsiCommand& command, ScsiOutcome& outcome, bool fetchSense);
    DWORD Failed(int libusbError);
    void ResetRecovery();

    libusb_context* m_context = nullptr;
    libusb_device_handle* m_handle = nullptr;
    uint8_t m_interface = 0;
    uint8_t m_lun = 0;
    uint8_t m_in = 0;
    uint8_t m_out = 0;
    bool m_detached = false;
    uint32_t m_tag = 0;
};

} // namespace platform::storage
