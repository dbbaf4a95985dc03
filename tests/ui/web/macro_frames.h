#pragma once
// Macros in the controller's forms: the frame report a recording sends, and the frames a stored slot
// holds, built and read independently of the program's own conversion.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "profile/ProfileAdaptor.h"

namespace web_test {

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
inline std::vector<stStoredFrame> SlotFrames(const std::vector<uint8_t>& slot, size_t from = 10) {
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
// A slot without a macro: one step without keys.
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

} // namespace web_test
