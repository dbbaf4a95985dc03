#include "UsbfsCommon.h"

#include <umockdev.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/usb/ch9.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

namespace simcontroller::usbfs {
namespace {

constexpr const char* kUsbfsDriver = "usbfs";
constexpr size_t kSetupSize = 8;

// A resolved piece of an ioctl argument, released with it.
struct DataRef {
    UMockdevIoctlData* data;
    DataRef(UMockdevIoctlData* from, size_t offset, size_t length)
        : data(umockdev_ioctl_data_resolve(from, offset, length, nullptr)) {}
    ~DataRef() {
        if (data) umockdev_ioctl_data_unref(data);
    }
    DataRef(const DataRef&) = delete;
    DataRef& operator=(const DataRef&) = delete;
    explicit operator bool() const { return data != nullptr; }
    template <class T> T* As() const { return reinterpret_cast<T*>(data->data); }
};

long DriverIoctl(Interface& interface, UMockdevIoctlData* arg, int& error) {
    DataRef io{arg, 0, sizeof(usbdevfs_ioctl)};
    if (!io) {
        error = EFAULT;
        return -1;
    }
    const usbdevfs_ioctl* request = io.As<usbdevfs_ioctl>();
    if (request->ifno != int(interface.number)) {
        error = EINVAL;
        return -1;
    }
    switch (unsigned(request->ioctl_code)) {
    case USBDEVFS_DISCONNECT:
        if (!interface.driverBound) {
            error = ENODATA;
            return -1;
        }
        interface.detachDriver();
        return 0;
    case USBDEVFS_CONNECT:
        if (interface.driverBound || interface.claimedBy) {
            error = EBUSY;
            return -1;
        }
        interface.attachDriver();
        return 1;  // the number of drivers bound
    default:
        error = ENOTTY;
        return -1;
    }
}

long ControlIoctl(Interface& interface, UMockdevIoctlData* arg, int& error) {
    DataRef ct{arg, 0, sizeof(usbdevfs_ctrltransfer)};
    if (!ct) {
        error = EFAULT;
        return -1;
    }
    const usbdevfs_ctrltransfer* transfer = ct.As<usbdevfs_ctrltransfer>();
    const bool in = transfer->bRequestType & USB_DIR_IN;
    std::optional<DataRef> buffer;
    if (transfer->wLength) {
        buffer.emplace(ct.data, offsetof(usbdevfs_ctrltransfer, data), transfer->wLength);
        if (!*buffer) {
            error = EFAULT;
            return -1;
        }
    }
    Bytes data;
    if (!in && buffer) data.assign(buffer->data->data, buffer->data->data + transfer->wLength);
    const long result = interface.control(transfer->bRequestType, transfer->bRequest, transfer->wValue,
                                          transfer->wIndex, transfer->wLength, data, error);
    if (result > 0 && in) std::memcpy(buffer->data->data, data.data(), size_t(result));
    return result;
}

}  // namespace

long Reply(Bytes bytes, uint16_t length, Bytes& data) {
    if (bytes.size() > length) bytes.resize(length);
    data = std::move(bytes);
    return long(data.size());
}

std::optional<long> StandardControl(const Descriptors& descriptors, std::set<uint8_t>& halted, uint8_t requestType,
                                    uint8_t request, uint16_t value, uint16_t index, uint16_t length, Bytes& data) {
    const auto reply = [&](Bytes bytes) { return Reply(std::move(bytes), length, data); };
    const uint8_t type = uint8_t(value >> 8), number = uint8_t(value);
    switch (requestType) {
    case USB_DIR_IN | USB_TYPE_STANDARD | USB_RECIP_DEVICE:
        if (request == USB_REQ_GET_DESCRIPTOR && type == USB_DT_DEVICE) return reply(descriptors.device());
        if (request == USB_REQ_GET_DESCRIPTOR && type == USB_DT_CONFIG && number == 0)
            return reply(descriptors.configuration());
        if (request == USB_REQ_GET_DESCRIPTOR && type == USB_DT_STRING) {
            if (std::optional<Bytes> text = descriptors.string(number)) return reply(*text);
        }
        if (request == USB_REQ_GET_STATUS) return reply({0, 0});
        if (request == USB_REQ_GET_CONFIGURATION) return reply({1});
        return std::nullopt;
    case USB_DIR_OUT | USB_TYPE_STANDARD | USB_RECIP_DEVICE:
        if (request == USB_REQ_SET_CONFIGURATION && value == 1) return 0;
        return std::nullopt;
    case USB_DIR_OUT | USB_TYPE_STANDARD | USB_RECIP_ENDPOINT:
        if (request == USB_REQ_CLEAR_FEATURE && value == USB_ENDPOINT_HALT) {
            halted.erase(uint8_t(index));
            return 0;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

UMockdevIoctlClient* Ref(UMockdevIoctlClient* client) {
    return static_cast<UMockdevIoctlClient*>(g_object_ref(client));
}

void Complete(std::vector<Completion>& done) {
    for (const Completion& completion : done) {
        umockdev_ioctl_client_complete(completion.client, completion.result, completion.error);
        g_object_unref(completion.client);
    }
    done.clear();
}

std::optional<long> StandardRequest(Interface& interface, UMockdevIoctlClient* client, unsigned long request,
                                    UMockdevIoctlData* arg, int& error) {
    long result = -1;
    switch (request) {
    case USBDEVFS_GET_CAPABILITIES:
        if (DataRef caps{arg, 0, sizeof(uint32_t)}) {
            *caps.As<uint32_t>() = USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
                                   USBDEVFS_CAP_REAP_AFTER_DISCONNECT;
            result = 0;
        } else {
            error = EFAULT;
        }
        break;
    case USBDEVFS_CONNECTINFO:
        if (DataRef info{arg, 0, sizeof(usbdevfs_connectinfo)}) {
            info.As<usbdevfs_connectinfo>()->devnum = interface.deviceNumber;
            info.As<usbdevfs_connectinfo>()->slow = 0;
            result = 0;
        } else {
            error = EFAULT;
        }
        break;
    case USBDEVFS_GET_SPEED:
        result = interface.speed;
        break;
    case USBDEVFS_CLAIMINTERFACE:
    case USBDEVFS_RELEASEINTERFACE: {
        DataRef number{arg, 0, sizeof(unsigned int)};
        if (!number) {
            error = EFAULT;
        } else if (request == USBDEVFS_CLAIMINTERFACE) {
            result = Claim(interface, client, *number.As<unsigned int>(), error);
        } else if (*number.As<unsigned int>() != interface.number || interface.claimedBy != client) {
            error = EINVAL;
        } else {
            interface.claimedBy = nullptr;
            result = 0;
        }
        break;
    }
    case USBDEVFS_DISCONNECT_CLAIM: {
        DataRef dc{arg, 0, sizeof(usbdevfs_disconnect_claim)};
        if (!dc) {
            error = EFAULT;
            break;
        }
        const usbdevfs_disconnect_claim* claim = dc.As<usbdevfs_disconnect_claim>();
        if (claim->interface != interface.number) {
            error = ENOENT;
            break;
        }
        const bool named = std::strncmp(claim->driver, interface.kernelDriver, sizeof claim->driver) == 0;
        const bool disconnect = (claim->flags & USBDEVFS_DISCONNECT_CLAIM_IF_DRIVER)       ? named
                                : (claim->flags & USBDEVFS_DISCONNECT_CLAIM_EXCEPT_DRIVER) ? !named
                                                                                           : true;
        if (interface.driverBound && disconnect) interface.detachDriver();
        result = Claim(interface, client, claim->interface, error);
        break;
    }
    case USBDEVFS_GETDRIVER: {
        DataRef gd{arg, 0, sizeof(usbdevfs_getdriver)};
        if (!gd) {
            error = EFAULT;
            break;
        }
        usbdevfs_getdriver* driver = gd.As<usbdevfs_getdriver>();
        const char* name = driver->interface != interface.number ? nullptr
                           : interface.claimedBy                 ? kUsbfsDriver
                           : interface.driverBound               ? interface.kernelDriver
                                                                 : nullptr;
        if (!name) {
            error = ENODATA;
        } else {
            std::memset(driver->driver, 0, sizeof driver->driver);
            std::strncpy(driver->driver, name, sizeof driver->driver - 1);
            result = 0;
        }
        break;
    }
    case USBDEVFS_IOCTL:
        result = DriverIoctl(interface, arg, error);
        break;
    case USBDEVFS_SETINTERFACE:
        if (DataRef si{arg, 0, sizeof(usbdevfs_setinterface)}) {
            const usbdevfs_setinterface* set = si.As<usbdevfs_setinterface>();
            if (set->interface == interface.number && set->altsetting == 0) result = 0;
            else error = EINVAL;
        } else {
            error = EFAULT;
        }
        break;
    case USBDEVFS_SETCONFIGURATION:
        if (DataRef value{arg, 0, sizeof(unsigned int)}) {
            if (*value.As<unsigned int>() == 1) result = 0;
            else error = EINVAL;
        } else {
            error = EFAULT;
        }
        break;
    case USBDEVFS_CLEAR_HALT:
    case USBDEVFS_RESETEP:
        if (DataRef ep{arg, 0, sizeof(unsigned int)}) {
            const uint8_t endpoint = uint8_t(*ep.As<unsigned int>());
            if (endpoint != interface.endpointIn && endpoint != interface.endpointOut) {
                error = ENOENT;
            } else {
                interface.halted.erase(endpoint);
                result = 0;
            }
        } else {
            error = EFAULT;
        }
        break;
    case USBDEVFS_CONTROL:
        result = ControlIoctl(interface, arg, error);
        break;
    default:
        return std::nullopt;
    }
    return result;
}

long Claim(Interface& interface, UMockdevIoctlClient* client, unsigned number, int& error) {
    if (number != interface.number) {
        error = ENOENT;
        return -1;
    }
    if (interface.claimedBy == client) return 0;
    if (interface.claimedBy || interface.driverBound) {
        error = EBUSY;
        return -1;
    }
    interface.claimedBy = client;
    return 0;
}

long SubmitUrb(Interface& interface, UMockdevIoctlClient* client, UMockdevIoctlData* arg,
               const std::set<uint8_t>& types, std::deque<Urb>& completed,
               const std::function<void(Urb urb, const std::function<Bytes()>& readBuffer)>& transfer, int& error) {
    DataRef u{arg, 0, sizeof(usbdevfs_urb)};
    if (!u) {
        error = EFAULT;
        return -1;
    }
    const usbdevfs_urb* submitted = u.As<usbdevfs_urb>();
    Urb urb;
    urb.address = u.data->client_addr;
    urb.type = submitted->type;
    urb.endpoint = submitted->endpoint;
    urb.bufferLength = submitted->buffer_length;
    if (urb.bufferLength < 0) {
        error = EINVAL;
        return -1;
    }
    const int bufferLength = urb.bufferLength;
    const std::function<Bytes()> readBuffer = [&]() -> Bytes {
        if (bufferLength == 0) return {};
        DataRef buffer{u.data, offsetof(usbdevfs_urb, buffer), size_t(bufferLength)};
        return buffer ? Bytes(buffer.data->data, buffer.data->data + buffer.data->data_len) : Bytes{};
    };

    if (urb.type == USBDEVFS_URB_TYPE_CONTROL) {
        if ((urb.endpoint & ~USB_DIR_IN) != 0) {
            error = ENOENT;
            return -1;
        }
        const Bytes buffer = readBuffer();
        if (buffer.size() < kSetupSize) {
            error = EINVAL;
            return -1;
        }
        const uint8_t requestType = buffer[0], request = buffer[1];
        const uint16_t value = uint16_t(buffer[2] | buffer[3] << 8), index = uint16_t(buffer[4] | buffer[5] << 8);
        const uint16_t length = uint16_t(buffer[6] | buffer[7] << 8);
        if (kSetupSize + length > buffer.size()) {
            error = EINVAL;
            return -1;
        }
        Bytes data(buffer.begin() + kSetupSize, buffer.begin() + kSetupSize + length);
        int controlError = 0;
        const long n = interface.control(requestType, request, value, index, length, data, controlError);
        if (n < 0) {
            urb.status = -controlError;
        } else if (requestType & USB_DIR_IN) {
            urb.data = std::move(data);
            urb.dataOffset = kSetupSize;
            urb.actualLength = int(n);
        } else {
            urb.actualLength = length;
        }
        completed.push_back(std::move(urb));
        return 0;
    }

    if (!types.count(urb.type)) {
        error = EINVAL;
        return -1;
    }
    if (urb.endpoint != interface.endpointIn && urb.endpoint != interface.endpointOut) {
        error = ENOENT;
        return -1;
    }
    // Like the kernel, a transfer on an unclaimed interface claims it when it can.
    if (Claim(interface, client, interface.number, error) < 0) return -1;
    if (interface.halted.count(urb.endpoint)) {
        urb.status = -EPIPE;
        completed.push_back(std::move(urb));
    } else {
        transfer(std::move(urb), readBuffer);
    }
    return 0;
}

long DiscardUrb(std::deque<Urb>& pending, std::deque<Urb>& completed, UMockdevIoctlData* arg, int& error) {
    unsigned long address = 0;
    if (arg->data_len < int(sizeof address)) {
        error = EFAULT;
        return -1;
    }
    std::memcpy(&address, arg->data, sizeof address);
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        if (it->address != address) continue;
        Urb urb = std::move(*it);
        pending.erase(it);
        urb.status = -ENOENT;
        urb.actualLength = 0;
        completed.push_back(std::move(urb));
        return 0;
    }
    error = EINVAL;
    return -1;
}

void FillReap(UMockdevIoctlData* pointer, const Urb& urb) {
    const unsigned long address = urb.address;
    std::memcpy(pointer->data, &address, sizeof address);
    DataRef u{pointer, 0, sizeof(usbdevfs_urb)};
    if (!u) return;
    usbdevfs_urb* reaped = u.As<usbdevfs_urb>();
    reaped->status = urb.status;
    reaped->actual_length = urb.actualLength;
    reaped->error_count = 0;
    if (urb.data.empty() || reaped->buffer_length <= int(urb.dataOffset)) return;
    DataRef buffer{u.data, offsetof(usbdevfs_urb, buffer), size_t(reaped->buffer_length)};
    if (!buffer) return;
    const size_t room = size_t(reaped->buffer_length) - urb.dataOffset;
    std::memcpy(buffer.data->data + urb.dataOffset, urb.data.data(), std::min(room, urb.data.size()));
}

void ShutDown(std::deque<Urb>& pending, std::deque<Urb>& completed) {
    for (Urb& urb : pending) {
        urb.status = -ESHUTDOWN;
        urb.actualLength = 0;
        urb.data.clear();
        completed.push_back(std::move(urb));
    }
    pending.clear();
}

}  // namespace simcontroller::usbfs
