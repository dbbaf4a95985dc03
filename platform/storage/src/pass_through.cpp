// IOCTL_SCSI_PASS_THROUGH_DIRECT: one SCSI command with the caller's data buffer.
#include <algorithm>
#include <cstring>

#include "storage_device.h"
#include "win32/errors.h"
#include "win32/ioctl.h"

namespace platform::storage {
namespace {

constexpr ULONG kLongestTimeOutSeconds = 108000; // 30 hours, as the platform allows

} // namespace

BOOL StorageDevice::PassThroughDirect(LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, DWORD& returned) {
    if (m_queryOnly) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    SCSI_PASS_THROUGH_DIRECT request;
    const auto invalid = [] {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    };
    if (!in || inSize < sizeof request || !out || outSize < sizeof request) return invalid();
    std::memcpy(&request, in, sizeof request);
    if (request.Length != sizeof request || request.CdbLength == 0 ||
        request.CdbLength > sizeof request.Cdb || request.DataIn > SCSI_IOCTL_DATA_UNSPECIFIED)
        return invalid();
    const bool moves = request.DataIn != SCSI_IOCTL_DATA_UNSPECIFIED && request.DataTransferLength > 0;
    if (moves && !request.DataBuffer) return invalid();
    if (request.SenseInfoLength &&
        (request.SenseInfoOffset < sizeof request || request.SenseInfoOffset > outSize ||
         request.SenseInfoLength > outSize - request.SenseInfoOffset))
        return invalid();

    uint8_t sense[255];
    ScsiCommand command;
    command.cdb = request.Cdb;
    command.cdbLength = request.CdbLength;
    command.direction = !moves                                 ? DataDirection::None
                        : request.DataIn == SCSI_IOCTL_DATA_IN ? DataDirection::FromDevice
                                                               : DataDirection::ToDevice;
    command.data = moves ? static_cast<uint8_t*>(request.DataBuffer) : nullptr;
    command.dataLength = moves ? request.DataTransferLength : 0;
    command.timeoutMs = std::min(request.TimeOutValue, kLongestTimeOutSeconds) * 1000;
    command.sense = request.SenseInfoLength ? sense : nullptr;
    command.senseCapacity = request.SenseInfoLength;
    ScsiOutcome outcome;
    if (const DWORD error = Execute(command, outcome)) {
        SetLastError(error);
        return FALSE;
    }

    request.ScsiStatus = outcome.status;
    request.DataTransferLength = outcome.transferred;
    request.SenseInfoLength = outcome.senseLength;
    std::memcpy(out, &request, sizeof request);
    returned = sizeof request;
    if (outcome.senseLength) {
        std::memcpy(static_cast<uint8_t*>(out) + request.SenseInfoOffset, sense, outcome.senseLength);
        returned = std::max<DWORD>(returned, request.SenseInfoOffset + outcome.senseLength);
    }
    return TRUE;
}

} // namespace platform::storage
