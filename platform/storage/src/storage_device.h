#pragma once
// What the handle of an opened disk or optical drive answers: the storage requests, on the descriptor of
// its block node (the handle owns the descriptor, so that ReadFile and WriteFile work on it).
#include <memory>
#include <mutex>
#include <string>

#include "bulk_only.h"
#include "device_name.h"
#include "win32/device_provider.h"

namespace platform::storage {

class StorageDevice final : public win32::DeviceRequests {
public:
    // `fd` stays open while the handle that owns it lives, which outlives this object.
    StorageDevice(int fd, bool queryOnly, DeviceTarget target, std::string sysfsPath);
    ~StorageDevice() override;

    BOOL Control(DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, DWORD& returned) override;

private:
    BOOL DeviceNumber(LPVOID out, DWORD outSize, DWORD& returned);
    BOOL QueryProperty(LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, DWORD& returned);
    BOOL PassThroughDirect(LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, DWORD& returned);
    // SG_IO on the node; a command the kernel refuses there goes over bulk-only transport, and once a
    // bulk-only session holds the disk every later command does.
    DWORD Execute(const ScsiCommand& command, ScsiOutcome& outcome);

    const int m_fd;
    const bool m_queryOnly;
    const DeviceTarget m_target;
    const std::string m_sysfsPath; // the disk's resolved sysfs folder
    std::mutex m_lock;             // one command at a time
    std::unique_ptr<BulkOnlySession> m_bulk;
};

// The opener of "\\.\" names: OPEN_EXISTING only (87 otherwise); access 0 opens for queries, read or
// write access for reading and writing. Missing: 2, no permission: 5, no medium: 21.
HANDLE OpenStorageDevice(const win32::DeviceOpenRequest& request);

} // namespace platform::storage
