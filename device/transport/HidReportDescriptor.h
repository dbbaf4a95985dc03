#pragma once
// The input report size a HID report descriptor declares.
#include <cstddef>
#include <cstdint>

// Walks the descriptor's items and returns the bytes of the input report: the bits of every Input
// item (report count times report size) added up and rounded up to whole bytes. Items cut off by the
// end of the descriptor count nothing.
int HidInputReportBytes(const uint8_t* descriptor, size_t length);
