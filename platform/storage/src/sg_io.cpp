#include "sg_io.h"

#include <algorithm>
#include <cerrno>
#include <scsi/sg.h>
#include <sys/ioctl.h>

#include "win32/errors.h"
#include "win32/ioctl.h"

namespace platform::storage {
namespace {

// Host and driver bytes of the SG_IO answer that the mapping tells apart.
constexpr unsigned short kHostOk = 0x00;
constexpr unsigned short kHostNoConnect = 0x01;
constexpr unsigned short kHostTimeOut = 0x03;
constexpr unsigned short kDriverTimeOut = 0x06;
constexpr unsigned short kDriverSense = 0x08;

DWORD ErrorOfErrno(int error) {
    switch (error) {
    case ENODEV:
    case ENXIO:
        return ERROR_DEV_NOT_EXIST;
    case EPERM:
    case EACCES:
        return ERROR_ACCESS_DENIED;
    case ETIMEDOUT:
        return ERROR_SEM_TIMEOUT;
    default:
        return ERROR_IO_DEVICE;
    }
}

} // namespace

DWORD SgIoExecute(int fd, const ScsiCommand& command, ScsiOutcome& outcome) {
    sg_io_hdr_t io{};
    io.interface_id = 'S';
    const bool moves = command.direction != DataDirection::None && command.dataLength > 0;
    io.dxfer_direction = !moves                                         ? SG_DXFER_NONE
                         : command.direction == DataDirection::ToDevice ? SG_DXFER_TO_DEV
                                                                        : SG_DXFER_FROM_DEV;
    io.dxfer_len = moves ? command.dataLength : 0;
    io.dxferp = moves ? command.data : nullptr;
    io.cmd_len = command.cdbLength;
    io.cmdp = const_cast<unsigned char*>(command.cdb);
    io.mx_sb_len = command.sense ? command.senseCapacity : 0;
    io.sbp = command.sense;
    io.timeout = command.timeoutMs;

    int result;
    do {
        result = ioctl(fd, SG_IO, &io);
    } while (result < 0 && errno == EINTR);
    if (result < 0) return ErrorOfErrno(errno);

    const unsigned short driver = io.driver_status & 0x0F;
    if (io.host_status == kHostNoConnect) return ERROR_DEV_NOT_EXIST;
    if (io.host_status == kHostTimeOut || driver == kDriverTimeOut) return ERROR_SEM_TIMEOUT;
    if (io.host_status != kHostOk || (driver != 0 && driver != kDriverSense)) return ERROR_IO_DEVICE;

    outcome.status = io.status;
    const int64_t resid = std::clamp<int64_t>(io.resid, 0, io.dxfer_len);
    outcome.transferred = uint32_t(io.dxfer_len - resid);
    outcome.senseLength = std::min<uint8_t>(io.sb_len_wr, io.mx_sb_len);
    return 0;
}

} // namespace platform::storage
