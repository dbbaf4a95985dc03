#pragma once
// A profile image as the controller keeps it has its multi-byte fields big-endian; a stored
// configuration's byte-array text keeps only the length and some 32-bit fields so, the 484-byte image's
// 16-bit fields and last four words low byte first, with its CRC taken over that order. Both hold the
// same profile; comparing them byte for byte takes one in the other's order.
#include <cstdint>
#include <vector>

namespace e2e {

// The controller's image in the byte order of a stored configuration's text; empty when it is not an
// image of the protocol.
std::vector<uint8_t> InTextOrder(const std::vector<uint8_t>& controllerImage, int protocol);

} // namespace e2e
