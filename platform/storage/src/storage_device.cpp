#include "storage_device.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "sg_io.h"
#include "win32/errors.h"
#include "win32/file.h"
#include "win32/ioctl.h"

namespace platform::storage {
namespace {

HANDLE Fail(DWORD code) {
    SetLastError(code);
    return INVALID_HANDLE_VALUE;
}

DWORD OpenError(int error) {
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return ERROR_FILE_NOT_FOUND;
    case ENOMEDIUM:
        return ERROR_NOT_READY;
    default:
        return win32::ErrorFromErrno(error);
    }
}

} // namespace

StorageDevice::StorageDevice(int fd, bool queryOnly, DeviceTarget target, std::string sysfsPath)
    : m_fd(fd), m_queryOnly(queryOnly), m_target(std::move(target)), m_sysfsPath(std::move(sysfsPath)) {}

// The bulk-only session ends first, giving the interface back to the kernel's driver.
StorageDevice::~StorageDevice() = default;

BOOL StorageDevice::Control(DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, DWORD& returned) {
    switch (code) {
    case IOCTL_STORAGE_GET_DEVICE_NUMBER:
        return DeviceNumber(out, outSize, returned);
    case IOCTL_STORAGE_QUERY_PROPERTY:
        return QueryProperty(in, inSize, out, outSize, returned);
    case IOCTL_SCSI_PASS_THROUGH_DIRECT:
        return PassThroughDirect(in, inSize, out, outSize, returned);
    default:
        SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
}

DWORD StorageDevice::Execute(const ScsiCommand& command, ScsiOutcome& outcome) {
    std::lock_guard guard(m_lock);
    if (!m_bulk) {
        const DWORD error = SgIoExecute(m_fd, command, outcome);
        if (error != ERROR_ACCESS_DENIED) return error;
        // Refused by the kernel's command filter: the disk's USB device takes the command instead, through
        // the node the seat user may open.
        const std::optional<UsbStorageLocation> usb = UsbStorageOf(m_sysfsPath);
        if (!usb) return ERROR_ACCESS_DENIED;
        if (const DWORD opened = BulkOnlySession::Open(*usb, m_bulk)) return opened;
    }
    return m_bulk->Execute(command, outcome);
}

HANDLE OpenStorageDevice(const win32::DeviceOpenRequest& request) {
    if (request.disposition != OPEN_EXISTING) return Fail(ERROR_INVALID_PARAMETER);
    DeviceTarget target;
    if (const DWORD error = ResolveDeviceName(request.name, target)) return Fail(error);
    const std::string sysfsPath = win32::SysfsRealPath("/sys/block/" + target.blockName);
    if (sysfsPath.empty()) return Fail(ERROR_FILE_NOT_FOUND);

    const bool canRead = request.access & (GENERIC_READ | GENERIC_ALL);
    const bool canWrite = request.access & (GENERIC_WRITE | GENERIC_ALL);
    // A query open must work on a drive without a medium, as an optical drive's empty tray.
    int flags = (canRead || canWrite) ? O_RDWR : (O_RDONLY | O_NONBLOCK);
    if (!request.inheritable) flags |= O_CLOEXEC;
    const std::string node = "/dev/" + target.blockName;
    int fd;
    do {
        fd = open(node.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Fail(OpenError(errno));
    auto device = std::make_shared<StorageDevice>(fd, !canRead && !canWrite, std::move(target), sysfsPath);
    return win32::InsertDeviceHandle(fd, canRead, canWrite, std::move(device));
}

} // namespace platform::storage
