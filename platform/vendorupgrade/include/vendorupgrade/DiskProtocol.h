#pragma once
// The vendor SCSI commands an upgrade disk answers, shared by the vendor libraries and the simulated
// disk. Both are 10-byte command blocks.
//
// Identity (0xFA): block FA 'J' 'L' 01 0 0 0 0 0 40; 64 bytes come back: "JLID", the chip family byte,
// three zero bytes, the product code text [28] and the PID text [28], each ending with a zero byte.
//
// UFW write (0xFB): block FB <sub> <offset, 4 bytes big-endian> <length, 2 bytes big-endian> <flags> 0.
//   sub 01 begin: the data is the image header; the disk checks family and product code.
//   sub 02 block: the data is payload bytes at `offset`, at most kUfwBlockSize.
//   sub 03 end:   no data; flag bit 0 asks the disk to check the payload's CRC-32.
// A refusal is CHECK CONDITION with sense key kSenseVendor and the failure number n as additional sense
// code: the library answers -n.
#include <cstddef>
#include <cstdint>

namespace vendorupgrade::disk {

inline constexpr uint8_t kOpIdentity = 0xFA;
inline constexpr uint8_t kOpUfwWrite = 0xFB;
inline constexpr uint8_t kIdentitySub = 0x01;
inline constexpr uint8_t kUfwBegin = 0x01, kUfwBlock = 0x02, kUfwEnd = 0x03;
inline constexpr uint8_t kUfwEndVerify = 0x01;
inline constexpr size_t kCdbSize = 10;
inline constexpr size_t kIdentitySize = 64;
inline constexpr size_t kIdentityTextSize = 28;
inline constexpr size_t kUfwBlockSize = 4096;
inline constexpr uint8_t kSenseVendor = 0x09;
inline constexpr char kIdentityMagic[4] = {'J', 'L', 'I', 'D'};

namespace identity_offset {
inline constexpr size_t kMagic = 0, kFamily = 4, kProductCode = 8, kPid = 36;
}
static_assert(identity_offset::kPid + kIdentityTextSize == kIdentitySize);

// Failure numbers the disk reports (the library returns them negated).
enum Failure : uint8_t {
    kFailCodeRefused = 3,    // the image does not accept the disk's product code
    kFailBadHeader = 5,      // the header is not a valid image header
    kFailOutOfRange = 6,     // a block outside the announced payload, or before a begin
    kFailWriteFault = 9,     // the flash write failed
    kFailVerify = 10,        // the payload's CRC-32 does not match
    kFailNotReady = 18,      // end without all blocks
    kFailFamily = 25,        // an image of the other chip family
};

} // namespace vendorupgrade::disk
