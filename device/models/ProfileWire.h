#pragma once
// The controller's form of profile images and macro definitions: their multi-byte fields are
// big-endian on the controller and in host order everywhere else, and the controller checks their
// length and CRC.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "MacroDef.h"

namespace profile_wire {

// The image size of a profile protocol code (0x34 and 0x35: 240, 0x36: 280, 0x37: 484); 0 for any
// other code.
size_t ImageSize(uint8_t kvzrVersion);

// Converts the image's size field and the protocol's big-endian fields between big-endian and host
// order (the same swap both ways); the CRC field and every other byte stay as they are. False, with
// nothing changed, for an unknown code or an image shorter than the protocol's.
bool SwapFields(uint8_t kvzrVersion, uint8_t* image, size_t size);

// The profile write packet: A4 D7, the image size little-endian, then a copy of the image with its
// fields big-endian, its size field set and its CRC over bytes 2 to the end stored big-endian in front.
// Empty for an unknown code or a short image.
std::vector<uint8_t> ProfileWritePacket(uint8_t kvzrVersion, const uint8_t* image, size_t size);

// The macro definition write packet for a slot: A4 D8, the length, the slot, the CRC, the record's
// length, header and loop time, then the frames with their key words big-endian. The 0x34 form takes
// the 6-byte frames, the later form the 10-byte ones.
enum class MacroFrameForm { Frames220, FramesV35 };
std::vector<uint8_t> MacroDefWritePacket(uint8_t index, const gamepad_def_t& def, MacroFrameForm form);

} // namespace profile_wire
