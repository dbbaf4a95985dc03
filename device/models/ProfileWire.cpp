#include "models/ProfileWire.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "protocol/Utils.h"

namespace profile_wire {
namespace {

struct FieldSet {
    std::vector<size_t> words;   // 16-bit fields
    std::vector<size_t> dwords;  // 32-bit fields
};

// Every profile image has its size at offset 2.
const FieldSet& Fields(uint8_t kvzrVersion) {
    static const FieldSet v34{{2}, {40, 69, 81}};
    static const FieldSet v36{{2}, {77, 116}};
    static const FieldSet v37 = [] {
        FieldSet set{{2}, {281, 320, 337, 341, 345, 349}};
        // Six 44-byte stick-curve blocks from offset 14, each with four 16-bit values at 12 to 18.
        for (size_t block = 14; block <= 234; block += 44)
            for (size_t at : {12, 14, 16, 18})
                set.words.push_back(block + at);
        return set;
    }();
    static const FieldSet none{};
    switch (kvzrVersion) {
    case 0x34:
    case 0x35: return v34;
    case 0x36: return v36;
    case 0x37: return v37;
    default: return none;
    }
}

void SwapBytes(uint8_t* at, size_t width) {
    if constexpr (std::endian::native == std::endian::little) std::reverse(at, at + width);
}

void PutBigEndian16(uint8_t* at, uint16_t value) {
    at[0] = uint8_t(value >> 8);
    at[1] = uint8_t(value);
}

} // namespace

size_t ImageSize(uint8_t kvzrVersion) {
    switch (kvzrVersion) {
    case 0x34:
    case 0x35: return 240;
    case 0x36: return 280;
    case 0x37: return 484;
    default: return 0;
    }
}

bool SwapFields(uint8_t kvzrVersion, uint8_t* image, size_t size) {
    size_t need = ImageSize(kvzrVersion);
    if (!image || need == 0 || size < need) return false;
    const FieldSet& fields = Fields(kvzrVersion);
    for (size_t at : fields.words)
        SwapBytes(image + at, 2);
    for (size_t at : fields.dwords)
        SwapBytes(image + at, 4);
    return true;
}

std::vector<uint8_t> ProfileWritePacket(uint8_t kvzrVersion, const uint8_t* image, size_t size) {
    size_t imageSize = ImageSize(kvzrVersion);
    if (!image || imageSize == 0 || size < imageSize) return {};
    std::vector<uint8_t> packet(4 + imageSize);
    packet[0] = 0xA4;
    packet[1] = 0xD7;
    packet[2] = uint8_t(imageSize);
    packet[3] = uint8_t(imageSize >> 8);
    uint8_t* copy = packet.data() + 4;
    std::memcpy(copy, image, imageSize);
    SwapFields(kvzrVersion, copy, imageSize);
    PutBigEndian16(copy + 2, uint16_t(imageSize));
    PutBigEndian16(copy, Utils::crc16_1021(copy + 2, imageSize - 2));
    return packet;
}

std::vector<uint8_t> MacroDefWritePacket(uint8_t index, const gamepad_def_t& def, MacroFrameForm form) {
    // Both frame forms carry the 32-bit key word at frame bytes 2 to 5.
    std::vector<uint8_t> frames;
    auto append = [&frames](const auto& frame) {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&frame);
        size_t at = frames.size();
        frames.insert(frames.end(), bytes, bytes + sizeof frame);
        SwapBytes(frames.data() + at + 2, 4);
    };
    if (form == MacroFrameForm::Frames220)
        for (const auto& frame : def.frames_220) append(frame);
    else
        for (const auto& frame : def.frames_v35) append(frame);

    size_t n = frames.size();
    std::vector<uint8_t> packet(n + 15, 0);
    packet[0] = 0xA4;
    packet[1] = 0xD8;
    packet[2] = uint8_t(n + 11);
    packet[3] = uint8_t((n + 11) >> 8);
    packet[4] = index;
    PutBigEndian16(&packet[7], uint16_t(n + 10));
    std::memcpy(&packet[9], &def.head.lead, 4);
    uint16_t loopTime;
    std::memcpy(&loopTime, def.head.loopTime, sizeof loopTime);
    PutBigEndian16(&packet[13], loopTime);
    std::copy(frames.begin(), frames.end(), packet.begin() + 15);
    PutBigEndian16(&packet[5], Utils::crc16_1021(&packet[7], n + 8));
    return packet;
}

} // namespace profile_wire
