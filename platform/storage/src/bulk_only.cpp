#include "bulk_only.h"

#include <algorithm>
#include <cstring>
#include <libusb.h>

#include "win32/errors.h"
#include "win32/ioctl.h"

namespace platform::storage {
namespace {

constexpr uint32_t kCommandSignature = 0x43425355; // "USBC"
constexpr uint32_t kStatusSignature = 0x53425355;  // "USBS"
constexpr int kCommandWrapperSize = 31;
constexpr int kStatusWrapperSize = 13;
constexpr uint8_t kDataIn = 0x80;
constexpr uint8_t kStatusPassed = 0, kStatusFailed = 1;
constexpr uint8_t kClassToInterface = 0x21; // class request, host to device, to an interface
constexpr uint8_t kMassStorageReset = 0xFF;
constexpr unsigned kControlTimeoutMs = 5000;
constexpr unsigned kDefaultTimeoutMs = 60000; // what the kernel takes when a request names no time-out
constexpr uint8_t kRequestSense = 0x03;

void PutLE32(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t(value >> (8 * i));
}

uint32_t LE32(const uint8_t* in) {
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

DWORD ErrorOf(int libusbError) {
    switch (libusbError) {
    case LIBUSB_ERROR_NO_DEVICE:
        return ERROR_DEV_NOT_EXIST;
    case LIBUSB_ERROR_TIMEOUT:
        return ERROR_SEM_TIMEOUT;
    case LIBUSB_ERROR_ACCESS:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_IO_DEVICE;
    }
}

// The interface's bulk endpoints in its first alternate setting.
bool FindBulkEndpoints(libusb_device* device, uint8_t interface, uint8_t& in, uint8_t& out) {
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != 0) return false;
    in = out = 0;
    for (int i = 0; i < config->bNumInterfaces; ++i) {
        const libusb_interface& itf = config->interface[i];
        if (itf.num_altsetting < 1 || itf.altsetting[0].bInterfaceNumber != interface) continue;
        const libusb_interface_descriptor& alt = itf.altsetting[0];
        for (int e = 0; e < alt.bNumEndpoints; ++e) {
            const libusb_endpoint_descriptor& endpoint = alt.endpoint[e];
            if ((endpoint.bmAttributes & 3) != LIBUSB_TRANSFER_TYPE_BULK) continue;
            uint8_t& slot = (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_IN) ? in : out;
            if (!slot) slot = endpoint.bEndpointAddress;
        }
    }
    libusb_free_config_descriptor(config);
    return in && out;
}

} // namespace

DWORD BulkOnlySession::Open(const UsbStorageLocation& where, std::unique_ptr<BulkOnlySession>& session) {
    std::unique_ptr<BulkOnlySession> s(new BulkOnlySession);
    s->m_interface = where.interface;
    s->m_lun = where.lun;
    if (libusb_init(&s->m_context) != 0) {
        s->m_context = nullptr;
        return ERROR_IO_DEVICE;
    }
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(s->m_context, &list);
    libusb_device* device = nullptr;
    for (ssize_t i = 0; i < count; ++i) {
        if (libusb_get_bus_number(list[i]) == where.bus &&
            libusb_get_device_address(list[i]) == where.address) {
            device = list[i];
            break;
        }
    }
    int result = device ? libusb_open(device, &s->m_handle) : LIBUSB_ERROR_NO_DEVICE;
    const bool endpoints = result == 0 && FindBulkEndpoints(device, where.interface, s->m_in, s->m_out);
    if (count >= 0) libusb_free_device_list(list, 1);
    if (result != 0) return ErrorOf(result);
    if (!endpoints) return ERROR_IO_DEVICE;

    if (libusb_kernel_driver_active(s->m_handle, s->m_interface) == 1) {
        result = libusb_detach_kernel_driver(s->m_handle, s->m_interface);
        if (result != 0 && result != LIBUSB_ERROR_NOT_FOUND) return ErrorOf(result);
        s->m_detached = result == 0;
    }
    result = libusb_claim_interface(s->m_handle, s->m_interface);
    if (result != 0) return ErrorOf(result);
    session = std::move(s);
    return 0;
}

BulkOnlySession::~BulkOnlySession() {
    if (m_handle) {
        libusb_release_interface(m_handle, m_interface);
        if (m_detached) libusb_attach_kernel_driver(m_handle, m_interface);
        libusb_close(m_handle);
    }
    if (m_context) libusb_exit(m_context);
}

DWORD BulkOnlySession::Execute(const ScsiCommand& command, ScsiOutcome& outcome) {
    return Run(command, outcome, true);
}

DWORD BulkOnlySession::Run(const ScsiCommand& command, ScsiOutcome& outcome, bool fetchSense) {
    const unsigned timeout = command.timeoutMs ? command.timeoutMs : kDefaultTimeoutMs;
    const uint32_t length = command.direction == DataDirection::None ? 0 : command.dataLength;
    const uint32_t tag = ++m_tag;

    uint8_t wrapper[kCommandWrapperSize] = {};
    PutLE32(wrapper, kCommandSignature);
    PutLE32(wrapper + 4, tag);
    PutLE32(wrapper + 8, length);
    wrapper[12] = length && command.direction == DataDirection::FromDevice ? kDataIn : 0;
    wrapper[13] = m_lun;
    wrapper[14] = command.cdbLength;
    std::memcpy(wrapper + 15, command.cdb, std::min<size_t>(command.cdbLength, 16));
    int moved = 0;
    int result = libusb_bulk_transfer(m_handle, m_out, wrapper, kCommandWrapperSize, &moved, timeout);
    if (result != 0) return Failed(result);
    if (moved != kCommandWrapperSize) return Failed(LIBUSB_ERROR_IO);

    int dataMoved = 0;
    if (length) {
        const uint8_t endpoint = command.direction == DataDirection::FromDevice ? m_in : m_out;
        result = libusb_bulk_transfer(m_handle, endpoint, command.data, int(length), &dataMoved, timeout);
        // A stalled data stage ends it early; the status still follows.
        if (result == LIBUSB_ERROR_PIPE)
            libusb_clear_halt(m_handle, endpoint);
        else if (result != 0)
            return Failed(result);
    }

    uint8_t status[kStatusWrapperSize] = {};
    result = libusb_bulk_transfer(m_handle, m_in, status, kStatusWrapperSize, &moved, timeout);
    if (result == LIBUSB_ERROR_PIPE) {
        libusb_clear_halt(m_handle, m_in);
        result = libusb_bulk_transfer(m_handle, m_in, status, kStatusWrapperSize, &moved, timeout);
    }
    if (result != 0) return Failed(result);
    if (moved != kStatusWrapperSize || LE32(status) != kStatusSignature || LE32(status + 4) != tag ||
        (status[12] != kStatusPassed && status[12] != kStatusFailed))
        return Failed(LIBUSB_ERROR_IO); // a phase error or a wrapper out of step

    const uint32_t residue = std::min(LE32(status + 8), length);
    outcome.transferred = std::min(uint32_t(dataMoved), length - residue);
    outcome.senseLength = 0;
    if (status[12] == kStatusPassed) {
        outcome.status = kStatusGood;
        return 0;
    }
    outcome.status = kStatusCheckCondition;
    if (!fetchSense || !command.sense || !command.senseCapacity) return 0;

    const uint8_t request[6] = {kRequestSense, 0, 0, 0, command.senseCapacity, 0};
    ScsiCommand sense;
    sense.cdb = request;
    sense.cdbLength = sizeof request;
    sense.direction = DataDirection::FromDevice;
    sense.data = command.sense;
    sense.dataLength = command.senseCapacity;
    sense.timeoutMs = timeout;
    ScsiOutcome answered;
    const DWORD error = Run(sense, answered, false);
    if (error) return error;
    outcome.senseLength = answered.status == kStatusGood ? uint8_t(answered.transferred) : 0;
    return 0;
}

DWORD BulkOnlySession::Failed(int libusbError) {
    if (libusbError != LIBUSB_ERROR_NO_DEVICE) ResetRecovery();
    return ErrorOf(libusbError);
}

// The transport's own reset, then both endpoints cleared, as bulk-only transport prescribes after an
// error: the device waits for a new command wrapper.
void BulkOnlySession::ResetRecovery() {
    libusb_control_transfer(m_handle, kClassToInterface, kMassStorageReset, 0, m_interface, nullptr, 0,
                            kControlTimeoutMs);
    libusb_clear_halt(m_handle, m_in);
    libusb_clear_halt(m_handle, m_out);
}

} // namespace platform::storage
