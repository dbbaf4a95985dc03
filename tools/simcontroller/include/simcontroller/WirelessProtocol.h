#pragma once
// How the burn tool writes an image to the controller's wireless module: vendor control requests to
// the USB device (recipient device, so that they pass while another program holds the HID interface).
//
//   begin  (OUT, kRequestBegin):  data = image length and CRC-32 of the image, both u32 little-endian
//   block  (OUT, kRequestBlock):  wValue = block number from 0, data = the next bytes, at most kBlockSize
//   end    (OUT, kRequestEnd):    no data; the module checks length and CRC-32
//   status (IN,  kRequestStatus): kStatusSize bytes: 0 = good or 1 = failed, then the failure's text,
//                                 zero-terminated
// A refused request stalls (the host sees a pipe error); the status request then tells why.
#include <cstddef>
#include <cstdint>

namespace simcontroller::wireless {

inline constexpr uint8_t kRequestTypeOut = 0x40;  // vendor, device, host to device
inline constexpr uint8_t kRequestTypeIn = 0xC0;   // vendor, device, device to host
inline constexpr uint8_t kRequestBegin = 0xB0;
inline constexpr uint8_t kRequestBlock = 0xB1;
inline constexpr uint8_t kRequestEnd = 0xB2;
inline constexpr uint8_t kRequestStatus = 0xB3;
inline constexpr size_t kBeginSize = 8;
inline constexpr size_t kBlockSize = 1024;
inline constexpr size_t kStatusSize = 64;
inline constexpr uint8_t kStatusGood = 0, kStatusFailed = 1;

// CRC-32 (reflected, polynomial 0xEDB88320, initial and final value 0xFFFFFFFF).
inline uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

} // namespace simcontroller::wireless
