#pragma once
// SCSI commands through the block node's SG_IO request.
#include "scsi.h"

namespace platform::storage {

// ERROR_ACCESS_DENIED when the kernel's command filter refused the command for this opener; 55 when the
// device is gone, ERROR_SEM_TIMEOUT on a time-out, ERROR_IO_DEVICE for any other failure.
DWORD SgIoExecute(int fd, const ScsiCommand& command, ScsiOutcome& outcome);

} // namespace platform::storage
