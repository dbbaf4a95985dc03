// The usbfs ioctls of the emulated device node, as the kernel answers them for one HID interface.
#include "Core.h"
#include "Descriptors.h"

#include <umockdev.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <linux/hid.h>
#include <linux/usb/ch9.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

namespace simcontroller {
namespace {

// The emulated node never blocks the host's poll, so a reap that finds nothing waits this long
// before saying so; it ends early when a transfer completes.
constexpr milliseconds kReapPause(5);
constexpr const char* kHidDriver = "usbhid";
constexpr const char* kUsbfsDriver = "usbfs";
constexpr size_t kSetupSize = 8;

// Resolves the structure an ioctl argument points to; owned by the caller.
UMockdevIoctlData* Resolve(UMockdevIoctlData* data, size_t offset, size_t length) {
    return umockdev_ioctl_data_resolve(data, offset, length, nullptr);
}

struct DataRef {
    UMockdevIoctlData* data;
    explicit DataRef(UMockdevIoctlData* d) : data(d) {}
    ~DataRef() {
        if (data) umockdev_ioctl_data_unref(data);
    }
    DataRef(const DataRef&) = delete;
    DataRef& operator=(const DataRef&) = delete;
    explicit operator bool() const { return data != nullptr; }
    template <class T> T* As() const { return reinterpret_cast<T*>(data->data); }
};

}  // namespace

UMockdevIoctlClient* Core::Ref(UMockdevIoctlClient* client) {
    return static_cast<UMockdevIoctlClient*>(g_object_ref(client));
}

void Core::Complete(std::vector<Completion>& done) {
    for (const Completion& completion : done) {
        umockdev_ioctl_client_complete(completion.client, completion.result, completion.error);
        g_object_unref(completion.client);
    }
    done.clear();
}

bool Core::HandleIoctl(UMockdevIoctlClient* client) {
    std::vector<Completion> done;
    {
        Lock lock(m_mutex);
        if (!m_context) m_context = g_main_context_ref_thread_default();
        // Nothing may unwind into umockdev's C code: a failure here is the device's I/O error.
        try {
            HandleIoctlLocked(client, done);
        } catch (const std::exception&) {
            if (std::none_of(done.begin(), done.end(), [&](const Completion& c) { return c.client == client; }))
                done.push_back({Ref(client), -1, EIO});
        }
        Service(done);
    }
    Complete(done);
    return true;
}

void Core::RunKick() {
    std::vector<Completion> done;
    {
        Lock lock(m_mutex);
        m_kickQueued = false;
        Service(done);
    }
    Complete(done);
}

void Core::Kick() {
    if (!m_context || m_kickQueued) return;
    m_kickQueued = true;
    GSource* source = g_idle_source_new();
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
            (*static_cast<std::shared_ptr<Core>*>(data))->RunKick();
            return G_SOURCE_REMOVE;
        },
        new std::shared_ptr<Core>(shared_from_this()),
        [](gpointer data) { delete static_cast<std::shared_ptr<Core>*>(data); });
    g_source_attach(source, m_context);
    g_source_unref(source);
}

Core::ClientState& Core::ClientFor(UMockdevIoctlClient* client) {
    auto found = m_clients.find(client);
    if (found != m_clients.end()) return found->second;
    ClientState& state = m_clients[client];
    state.client = Ref(client);
    const gchar* devnode = umockdev_ioctl_client_get_devnode(client);
    state.devnode = devnode ? devnode : "";
    return state;
}

bool Core::ClientLive(const ClientState& state) const { return m_plugged && state.devnode == m_devnode; }

bool Core::HostReading() const {
    for (const auto& [client, state] : m_clients) {
        if (!ClientLive(state)) continue;
        for (const Urb& urb : state.pending)
            if (urb.endpoint == m_model.endpointIn) return true;
    }
    return false;
}

void Core::PruneClients() {
    // A host that closed its node gives up its claim, as the kernel releases it on close.
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        if (umockdev_ioctl_client_get_connected(it->first)) {
            ++it;
            continue;
        }
        if (m_claimedBy == it->first) m_claimedBy = nullptr;
        if (it->second.held) umockdev_ioctl_data_unref(it->second.held->pointer);
        g_object_unref(it->second.client);
        it = m_clients.erase(it);
    }
}

void Core::HandleIoctlLocked(UMockdevIoctlClient* client, std::vector<Completion>& done) {
    PruneClients();
    ClientState& state = ClientFor(client);
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    long result = -1;
    int error = 0;
    bool held = false;

    if (request == USBDEVFS_REAPURB || request == USBDEVFS_REAPURBNDELAY) {
        result = ReapUrb(state, arg, request == USBDEVFS_REAPURB, error, held);
    } else if (m_shutdown || !ClientLive(state)) {
        error = ENODEV;
    } else {
        switch (request) {
        case USBDEVFS_GET_CAPABILITIES:
            if (DataRef caps{Resolve(arg, 0, sizeof(uint32_t))}) {
                *caps.As<uint32_t>() = USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
                                       USBDEVFS_CAP_REAP_AFTER_DISCONNECT;
                result = 0;
            } else {
                error = EFAULT;
            }
            break;
        case USBDEVFS_CONNECTINFO:
            if (DataRef info{Resolve(arg, 0, sizeof(usbdevfs_connectinfo))}) {
                info.As<usbdevfs_connectinfo>()->devnum = m_deviceNumber;
                info.As<usbdevfs_connectinfo>()->slow = 0;
                result = 0;
            } else {
                error = EFAULT;
            }
            break;
        case USBDEVFS_GET_SPEED:
            result = USB_SPEED_FULL;
            break;
        case USBDEVFS_CLAIMINTERFACE:
        case USBDEVFS_RELEASEINTERFACE: {
            DataRef number{Resolve(arg, 0, sizeof(unsigned int))};
            if (!number) {
                error = EFAULT;
            } else if (request == USBDEVFS_CLAIMINTERFACE) {
                result = Claim(state, *number.As<unsigned int>(), error);
            } else if (*number.As<unsigned int>() != m_model.interfaceNumber || m_claimedBy != state.client) {
                error = EINVAL;
            } else {
                m_claimedBy = nullptr;
                result = 0;
            }
            break;
        }
        case USBDEVFS_DISCONNECT_CLAIM: {
            DataRef dc{Resolve(arg, 0, sizeof(usbdevfs_disconnect_claim))};
            if (!dc) {
                error = EFAULT;
                break;
            }
            const usbdevfs_disconnect_claim* request = dc.As<usbdevfs_disconnect_claim>();
            if (request->interface != m_model.interfaceNumber) {
                error = ENOENT;
                break;
            }
            const bool named = std::strncmp(request->driver, kHidDriver, sizeof request->driver) == 0;
            const bool disconnect = (request->flags & USBDEVFS_DISCONNECT_CLAIM_IF_DRIVER) ? named
                                    : (request->flags & USBDEVFS_DISCONNECT_CLAIM_EXCEPT_DRIVER) ? !named
                                                                                                 : true;
            if (m_driverBound && disconnect) RemoveHidNode();
            result = Claim(state, request->interface, error);
            break;
        }
        case USBDEVFS_GETDRIVER: {
            DataRef gd{Resolve(arg, 0, sizeof(usbdevfs_getdriver))};
            if (!gd) {
                error = EFAULT;
                break;
            }
            usbdevfs_getdriver* driver = gd.As<usbdevfs_getdriver>();
            const char* name = driver->interface != m_model.interfaceNumber ? nullptr
                               : m_claimedBy                                ? kUsbfsDriver
                               : m_driverBound                              ? kHidDriver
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
            result = UsbfsIoctl(state, arg, error);
            break;
        case USBDEVFS_SETINTERFACE:
            if (DataRef si{Resolve(arg, 0, sizeof(usbdevfs_setinterface))}) {
                const usbdevfs_setinterface* set = si.As<usbdevfs_setinterface>();
                if (set->interface == m_model.interfaceNumber && set->altsetting == 0) result = 0;
                else error = EINVAL;
            } else {
                error = EFAULT;
            }
            break;
        case USBDEVFS_SETCONFIGURATION:
            if (DataRef value{Resolve(arg, 0, sizeof(unsigned int))}) {
                if (*value.As<unsigned int>() == 1) result = 0;
                else error = EINVAL;
            } else {
                error = EFAULT;
            }
            break;
        case USBDEVFS_CLEAR_HALT:
        case USBDEVFS_RESETEP:
            if (DataRef ep{Resolve(arg, 0, sizeof(unsigned int))}) {
                const uint8_t endpoint = uint8_t(*ep.As<unsigned int>());
                if (endpoint != m_model.endpointIn && endpoint != m_model.endpointOut) {
                    error = ENOENT;
                } else {
                    m_halted.erase(endpoint);
                    result = 0;
                }
            } else {
                error = EFAULT;
            }
            break;
        case USBDEVFS_RESET:
            m_halted.clear();
            m_firmware.DropIncoming();
            result = 0;
            break;
        case USBDEVFS_SUBMITURB:
            result = SubmitUrb(state, arg, error);
            break;
        case USBDEVFS_DISCARDURB:
            result = DiscardUrb(state, arg, error);
            break;
        case USBDEVFS_CONTROL: {
            DataRef ct{Resolve(arg, 0, sizeof(usbdevfs_ctrltransfer))};
            if (!ct) {
                error = EFAULT;
                break;
            }
            const usbdevfs_ctrltransfer* transfer = ct.As<usbdevfs_ctrltransfer>();
            const bool in = transfer->bRequestType & USB_DIR_IN;
            DataRef buffer{transfer->wLength
                               ? Resolve(ct.data, offsetof(usbdevfs_ctrltransfer, data), transfer->wLength)
                               : nullptr};
            if (transfer->wLength && !buffer) {
                error = EFAULT;
                break;
            }
            Bytes data;
            if (!in && buffer) data.assign(buffer.data->data, buffer.data->data + transfer->wLength);
            result = Control(transfer->bRequestType, transfer->bRequest, transfer->wValue, transfer->wIndex,
                             transfer->wLength, data, error);
            if (result > 0 && in) std::memcpy(buffer.data->data, data.data(), size_t(result));
            break;
        }
        default:
            error = ENOTTY;
            break;
        }
    }
    if (!held) done.push_back({Ref(client), error ? -1 : result, error});
}

long Core::Claim(ClientState& state, unsigned interface, int& error) {
    if (interface != m_model.interfaceNumber) {
        error = ENOENT;
        return -1;
    }
    if (m_claimedBy == state.client) return 0;
    if (m_claimedBy || m_driverBound) {
        error = EBUSY;
        return -1;
    }
    m_claimedBy = state.client;
    return 0;
}

long Core::UsbfsIoctl(ClientState& state, UMockdevIoctlData* arg, int& error) {
    DataRef io{Resolve(arg, 0, sizeof(usbdevfs_ioctl))};
    if (!io) {
        error = EFAULT;
        return -1;
    }
    const usbdevfs_ioctl* request = io.As<usbdevfs_ioctl>();
    if (request->ifno != int(m_model.interfaceNumber)) {
        error = EINVAL;
        return -1;
    }
    switch (unsigned(request->ioctl_code)) {
    case USBDEVFS_DISCONNECT:
        if (!m_driverBound) {
            error = ENODATA;
            return -1;
        }
        RemoveHidNode();
        return 0;
    case USBDEVFS_CONNECT:
        if (m_driverBound || m_claimedBy) {
            error = EBUSY;
            return -1;
        }
        AddHidNode();
        return 1;  // the number of drivers bound
    default:
        error = ENOTTY;
        return -1;
    }
}

long Core::Control(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint16_t length,
                   Bytes& data, int& error) {
    const auto reply = [&](Bytes bytes) {
        if (bytes.size() > length) bytes.resize(length);
        data = std::move(bytes);
        return long(data.size());
    };
    const uint8_t type = uint8_t(value >> 8), number = uint8_t(value);
    switch (requestType) {
    case USB_DIR_IN | USB_TYPE_STANDARD | USB_RECIP_DEVICE:
        if (request == USB_REQ_GET_DESCRIPTOR && type == USB_DT_DEVICE) return reply(DeviceDescriptor(m_model));
        if (request == USB_REQ_GET_DESCRIPTOR && type == USB_DT_CONFIG && number == 0)
            return reply(ConfigurationDescriptor(m_model));
        if (request == USB_REQ_GET_DESCRIPTOR && type == USB_DT_STRING) {
            if (std::optional<Bytes> text = StringDescriptor(m_model, number)) return reply(*text);
        }
        if (request == USB_REQ_GET_STATUS) return reply({0, 0});
        if (request == USB_REQ_GET_CONFIGURATION) return reply({1});
        break;
    case USB_DIR_IN | USB_TYPE_STANDARD | USB_RECIP_INTERFACE:
        if (index != m_model.interfaceNumber) break;
        if (request == USB_REQ_GET_DESCRIPTOR && type == HID_DT_HID) return reply(HidDescriptor(m_model));
        if (request == USB_REQ_GET_DESCRIPTOR && type == HID_DT_REPORT && !m_model.stallReportDescriptor)
            return reply(ReportDescriptor(m_model));
        if (request == USB_REQ_GET_STATUS) return reply({0, 0});
        break;
    case USB_DIR_OUT | USB_TYPE_STANDARD | USB_RECIP_DEVICE:
        if (request == USB_REQ_SET_CONFIGURATION && value == 1) return 0;
        break;
    case USB_DIR_OUT | USB_TYPE_STANDARD | USB_RECIP_ENDPOINT:
        if (request == USB_REQ_CLEAR_FEATURE && value == USB_ENDPOINT_HALT) {
            m_halted.erase(uint8_t(index));
            return 0;
        }
        break;
    case USB_DIR_OUT | USB_TYPE_CLASS | USB_RECIP_INTERFACE:
        if (request == HID_REQ_SET_IDLE || request == HID_REQ_SET_PROTOCOL) return 0;
        break;
    default:
        break;
    }
    error = EPIPE;
    return -1;
}

long Core::SubmitUrb(ClientState& state, UMockdevIoctlData* arg, int& error) {
    DataRef u{Resolve(arg, 0, sizeof(usbdevfs_urb))};
    if (!u) {
        error = EFAULT;
        return -1;
    }
    const usbdevfs_urb* submitted = u.As<usbdevfs_urb>();
    Urb urb;
    urb.sequence = ++m_urbSequence;
    urb.address = u.data->client_addr;
    urb.type = submitted->type;
    urb.endpoint = submitted->endpoint;
    urb.bufferLength = submitted->buffer_length;
    if (urb.bufferLength < 0) {
        error = EINVAL;
        return -1;
    }
    const auto readBuffer = [&]() -> Bytes {
        if (urb.bufferLength == 0) return {};
        DataRef buffer{Resolve(u.data, offsetof(usbdevfs_urb, buffer), size_t(urb.bufferLength))};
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
        const long n = Control(requestType, request, value, index, length, data, controlError);
        if (n < 0) {
            urb.status = -controlError;
        } else if (requestType & USB_DIR_IN) {
            urb.data = std::move(data);
            urb.dataOffset = kSetupSize;
            urb.actualLength = int(n);
        } else {
            urb.actualLength = length;
        }
        state.completed.push_back(std::move(urb));
        return 0;
    }

    if (urb.type != USBDEVFS_URB_TYPE_INTERRUPT && urb.type != USBDEVFS_URB_TYPE_BULK) {
        error = EINVAL;
        return -1;
    }
    if (urb.endpoint != m_model.endpointIn && urb.endpoint != m_model.endpointOut) {
        error = ENOENT;
        return -1;
    }
    // Like the kernel, a transfer on an unclaimed interface claims it when it can.
    if (Claim(state, m_model.interfaceNumber, error) < 0) return -1;

    if (m_halted.count(urb.endpoint)) {
        urb.status = -EPIPE;
        state.completed.push_back(std::move(urb));
    } else if (urb.endpoint & USB_DIR_IN) {
        state.pending.push_back(std::move(urb));
        m_recorded.notify_all();
    } else {
        switch (HostReport(readBuffer())) {
        case OutOutcome::Complete:
            urb.actualLength = urb.bufferLength;
            state.completed.push_back(std::move(urb));
            break;
        case OutOutcome::Stall:
            urb.status = -EPIPE;
            state.completed.push_back(std::move(urb));
            break;
        case OutOutcome::Hang:
            state.pending.push_back(std::move(urb));
            break;
        }
    }
    return 0;
}

long Core::DiscardUrb(ClientState& state, UMockdevIoctlData* arg, int& error) {
    unsigned long address = 0;
    if (arg->data_len < int(sizeof address)) {
        error = EFAULT;
        return -1;
    }
    std::memcpy(&address, arg->data, sizeof address);
    for (auto it = state.pending.begin(); it != state.pending.end(); ++it) {
        if (it->address != address) continue;
        Urb urb = std::move(*it);
        state.pending.erase(it);
        urb.status = -ENOENT;
        urb.actualLength = 0;
        state.completed.push_back(std::move(urb));
        return 0;
    }
    error = EINVAL;
    return -1;
}

long Core::ReapUrb(ClientState& state, UMockdevIoctlData* arg, bool wait, int& error, bool& heldNow) {
    UMockdevIoctlData* pointer = Resolve(arg, 0, sizeof(void*));
    if (!pointer) {
        error = EFAULT;
        return -1;
    }
    if (!state.completed.empty()) {
        FillReap(pointer, state.completed.front());
        state.completed.pop_front();
        umockdev_ioctl_data_unref(pointer);
        return 0;
    }
    if (m_shutdown) {  // nothing will ever complete: no waiting
        umockdev_ioctl_data_unref(pointer);
        error = ENODEV;
        return -1;
    }
    if (state.held) umockdev_ioctl_data_unref(state.held->pointer);
    state.held = HeldReap{pointer, ++m_reapGeneration, false};
    heldNow = true;
    if (!wait || !ClientLive(state)) {
        At(kReapPause, [this, client = state.client, generation = state.held->generation] {
            auto found = m_clients.find(client);
            if (found == m_clients.end() || !found->second.held || found->second.held->generation != generation)
                return;
            found->second.held->expired = true;
            Kick();
        });
    }
    return 0;
}

void Core::FillReap(UMockdevIoctlData* pointer, const Urb& urb) {
    const unsigned long address = urb.address;
    std::memcpy(pointer->data, &address, sizeof address);
    DataRef u{Resolve(pointer, 0, sizeof(usbdevfs_urb))};
    if (!u) return;
    usbdevfs_urb* reaped = u.As<usbdevfs_urb>();
    reaped->status = urb.status;
    reaped->actual_length = urb.actualLength;
    reaped->error_count = 0;
    if (urb.data.empty() || reaped->buffer_length <= int(urb.dataOffset)) return;
    DataRef buffer{Resolve(u.data, offsetof(usbdevfs_urb, buffer), size_t(reaped->buffer_length))};
    if (!buffer) return;
    const size_t room = size_t(reaped->buffer_length) - urb.dataOffset;
    std::memcpy(buffer.data->data + urb.dataOffset, urb.data.data(), std::min(room, urb.data.size()));
}

void Core::Service(std::vector<Completion>& done) {
    // Reports wait in the device until the host has an IN transfer for them, oldest first.
    while (!m_inQueue.empty()) {
        ClientState* owner = nullptr;
        uint64_t oldest = 0;
        for (auto& [client, state] : m_clients) {
            if (!ClientLive(state)) continue;
            for (const Urb& urb : state.pending) {
                if (urb.endpoint != m_model.endpointIn) continue;
                if (!owner || urb.sequence < oldest) {
                    owner = &state;
                    oldest = urb.sequence;
                }
                break;
            }
        }
        if (!owner) break;
        auto in = std::find_if(owner->pending.begin(), owner->pending.end(),
                               [&](const Urb& urb) { return urb.endpoint == m_model.endpointIn; });
        Urb urb = std::move(*in);
        owner->pending.erase(in);
        Bytes report = std::move(m_inQueue.front());
        m_inQueue.pop_front();
        const size_t room = size_t(urb.bufferLength);
        urb.status = report.size() > room ? -EOVERFLOW : 0;
        urb.data.assign(report.begin(), report.begin() + std::min(room, report.size()));
        urb.actualLength = int(urb.data.size());
        Record(TrafficEntry::Direction::ToHost, report);
        owner->completed.push_back(std::move(urb));
    }

    for (auto& [client, state] : m_clients) {
        if (!state.held) continue;
        if (!state.completed.empty()) {
            FillReap(state.held->pointer, state.completed.front());
            state.completed.pop_front();
            done.push_back({Ref(client), 0, 0});
        } else if (state.held->expired || m_shutdown) {
            done.push_back({Ref(client), -1, ClientLive(state) && !m_shutdown ? EAGAIN : ENODEV});
        } else {
            continue;
        }
        umockdev_ioctl_data_unref(state.held->pointer);
        state.held.reset();
    }
}

}  // namespace simcontroller
