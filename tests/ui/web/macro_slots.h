#pragma once
// What the simulated controller received and keeps of macro definitions: the writes of one slot, the
// saves after the last write, a stored slot's steps and frames, and the frame reports of a recording.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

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

// The key word bits of button codes (sticks travel as positions and are not used here).
inline uint32_t KeyWord(const std::vector<int>& codes) {
    uint32_t word = 0;
    for (int code : codes)
        word |= CProfileAdaptor::Transform2HWkey_macroKey(code);
    return word;
}

// One frame of a stored definition: how long it lasts and the buttons it holds.
struct stStoredFrame {
    int ms;
    uint32_t keys;
    bool operator==(const stStoredFrame&) const = default;
};

// The frames of a stored slot: ten bytes each after the head, the time in 8 ms units above four
// low bits, the key word big-endian; the slot's free room is zero.
inline std::vector<stStoredFrame> SlotFrames(const simcontroller::Bytes& slot, size_t from = 10) {
    std::vector<stStoredFrame> frames;
    for (size_t at = from; at + 10 <= slot.size(); at += 10) {
        if (std::all_of(slot.begin() + at, slot.begin() + at + 10, [](uint8_t b) { return b == 0; })) break;
        const int units = (slot[at] | slot[at + 1] << 8) >> 4;
        const uint32_t keys = uint32_t(slot[at + 2]) << 24 | uint32_t(slot[at + 3]) << 16 |
                              uint32_t(slot[at + 4]) << 8 | slot[at + 5];
        frames.push_back({units * 8, keys});
    }
    return frames;
}

struct stStep {
    std::vector<int> codes;
    int duration, interval;
};
// The frames a macro of these steps takes on the controller: the press, then the pause if any, each
// in whole 8 ms units.
inline std::vector<stStoredFrame> FramesOf(const std::vector<stStep>& steps) {
    std::vector<stStoredFrame> frames;
    for (const stStep& step : steps) {
        frames.push_back({step.duration / 8 * 8, KeyWord(step.codes)});
        if (step.interval > 0) frames.push_back({step.interval / 8 * 8, 0});
    }
    return frames;
}
inline const std::vector<stStoredFrame> kEmptySlot = FramesOf({{{}, 200, 100}});

// A 0xFD frame report's payload: frame index, the key state, the time of the previous state.
inline std::array<uint8_t, 14> RecordFrame(int index, const std::vector<int>& codes, int units) {
    std::array<uint8_t, 14> frame{uint8_t(index), uint8_t(index >> 8)};
    const uint32_t word = KeyWord(codes);
    std::memcpy(&frame[4], &word, sizeof word);
    frame[12] = uint8_t(units);
    frame[13] = uint8_t(units >> 8);
    return frame;
}

// The controller was told to stop a recording.
inline bool RecordingStopSent(const simcontroller::SimController& sim) {
    for (const simcontroller::Bytes& command : sim.ReceivedCommands())
        if (command[0] == 0xA5 && command[2] == 0xFC && command[3] == 0x00) return true;
    return false;
}

} // namespace web_test
