#pragma once
// One SCSI command as a transport carries it, and what came back.
#include <cstdint>

#include "win32/types.h"

namespace platform::storage {

enum class DataDirection { ToDevice, FromDevice, None };

struct ScsiCommand {
    const uint8_t* cdb = nullptr;
    uint8_t cdbLength = 0; // 1 to 16
    DataDirection direction = DataDirection::None;
    uint8_t* data = nullptr;
    uint32_t dataLength = 0; // 0 with DataDirection::None
    uint32_t timeoutMs = 0;
    uint8_t* sense = nullptr; // receives up to senseCapacity bytes of sense data
    uint8_t senseCapacity = 0;
};

struct ScsiOutcome {
    uint8_t status = 0;       // the SCSI status byte: 0 good, 2 check condition …
    uint32_t transferred = 0; // data bytes moved
    uint8_t senseLength = 0;  // sense bytes written
};

constexpr uint8_t kStatusGood = 0x00;
constexpr uint8_t kStatusCheckCondition = 0x02;

// A transport returns 0 when it delivered the command and reported no error of its own (the SCSI
// status is not judged), otherwise the Win32 error code.

} // namespace platform::storage
