#pragma once
// What the simulated controller received and keeps of macro definitions: the writes of one slot, the
// saves after the last write, a stored slot's steps, and whether a recording was stopped (the frames
// themselves are built and read in macro_frames.h).
#include <algorithm>
#include <vector>

#include "macro_frames.h"
#include "profile/ProfileAdaptor.h"
#include "simcontroller/SimController.h"

namespace web_test {

// The controller's macro definition writes for one slot.
inline int MacroWrites(const simcontroller::SimController& sim, uint8_t slot) {
    int writes = 0;
    for (const simcontroller::Bytes& command : sim.ReceivedCommands())
        if (command[0] == 0xA4 && command[1] == 0xD8 && command.size() > 4 && command[4] == slot) ++writes;
    return writes;
}

// The saves the controller received since its last macro write (-1 before any write).
inline int SavesAfterLastMacroWrite(const simcontroller::SimController& sim) {
    int saves = -1;
    for (const simcontroller::Bytes& command : sim.ReceivedCommands()) {
        const bool isLong = command[0] == 0xA4;
        if (isLong && command[1] == 0xD8) saves = 0;
        else if (!isLong && command[2] == 0x0E && saves >= 0) ++saves;
    }
    return saves;
}

// A stored slot's steps, behind its CRC, length, lead and loop time.
inline simcontroller::Bytes StepsOf(const simcontroller::Bytes& slot) {
    constexpr size_t kStepsAt = 10;
    return slot.size() > kStepsAt ? simcontroller::Bytes(slot.begin() + kStepsAt, slot.end()) : slot;
}

// The controller was told to stop a recording.
inline bool RecordingStopSent(const simcontroller::SimController& sim) {
    for (const simcontroller::Bytes& command : sim.ReceivedCommands())
        if (command[0] == 0xA5 && command[2] == 0xFC && command[3] == 0x00) return true;
    return false;
}

} // namespace web_test
