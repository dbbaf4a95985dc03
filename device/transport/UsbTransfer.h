#pragma once
// One interrupt transfer that a stop ends at once: the transfer runs on libusb's asynchronous interface
// (of the default context) and is cancelled when `stopping` turns true, instead of holding its thread
// until its time-out.
#include <cstdint>
#include <functional>

struct libusb_device_handle;

// Like libusb_interrupt_transfer, with the same time-out and results; a transfer ended by the stop
// gives LIBUSB_ERROR_INTERRUPTED with what had arrived. `stopping` is asked between short waits for
// libusb's events, and once more whenever WakeInterruptTransfers is called.
int CancellableInterruptTransfer(libusb_device_handle* handle, uint8_t endpoint, uint8_t* data, int length,
                                 int* transferred, unsigned timeoutMs, const std::function<bool()>& stopping);

// Wakes the threads waiting in CancellableInterruptTransfer, so that they ask their stop at once.
void WakeInterruptTransfers();
