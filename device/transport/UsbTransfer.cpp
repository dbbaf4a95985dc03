#include "transport/UsbTransfer.h"

#include <libusb.h>

#include <atomic>
#include <sys/time.h>

namespace {

// The longest a stop waits when nothing wakes the transfer's thread.
constexpr long kEventSliceUs = 50 * 1000;

void LIBUSB_CALL OnTransferDone(libusb_transfer* transfer) {
    static_cast<std::atomic<int>*>(transfer->user_data)->store(1);
}

int ResultOf(const libusb_transfer& transfer) {
    switch (transfer.status) {
    case LIBUSB_TRANSFER_COMPLETED:
        return 0;
    case LIBUSB_TRANSFER_TIMED_OUT:
        return LIBUSB_ERROR_TIMEOUT;
    case LIBUSB_TRANSFER_STALL:
        return LIBUSB_ERROR_PIPE;
    case LIBUSB_TRANSFER_NO_DEVICE:
        return LIBUSB_ERROR_NO_DEVICE;
    case LIBUSB_TRANSFER_OVERFLOW:
        return LIBUSB_ERROR_OVERFLOW;
    case LIBUSB_TRANSFER_CANCELLED:
        return LIBUSB_ERROR_INTERRUPTED;
    case LIBUSB_TRANSFER_ERROR:
        break;
    }
    return LIBUSB_ERROR_IO;
}

} // namespace

int CancellableInterruptTransfer(libusb_device_handle* handle, uint8_t endpoint, uint8_t* data, int length,
                                 int* transferred, unsigned timeoutMs,
                                 const std::function<bool()>& stopping) {
    if (transferred) *transferred = 0;
    libusb_transfer* transfer = libusb_alloc_transfer(0);
    if (!transfer) return LIBUSB_ERROR_NO_MEM;
    // Set by libusb's event handling, which may run on another thread's call.
    std::atomic<int> completed{0};
    libusb_fill_interrupt_transfer(transfer, handle, endpoint, data, length, &OnTransferDone, &completed,
                                   timeoutMs);
    int result = libusb_submit_transfer(transfer);
    if (result < 0) {
        libusb_free_transfer(transfer);
        return result;
    }
    bool cancelled = false;
    while (!completed.load()) {
        if (!cancelled && stopping && stopping()) {
            libusb_cancel_transfer(transfer);
            cancelled = true;
        }
        // Another thread handling the events wakes this one when it completed a transfer.
        timeval slice{0, kEventSliceUs};
        const int handled = libusb_handle_events_timeout_completed(nullptr, &slice, nullptr);
        if (handled < 0 && handled != LIBUSB_ERROR_INTERRUPTED && !cancelled) {
            // As libusb's own synchronous transfer: give the transfer up, and wait for its callback.
            libusb_cancel_transfer(transfer);
            cancelled = true;
        }
    }
    if (transferred) *transferred = transfer->actual_length;
    result = ResultOf(*transfer);
    libusb_free_transfer(transfer);
    return result;
}

void WakeInterruptTransfers() {
    libusb_interrupt_event_handler(nullptr);
}
