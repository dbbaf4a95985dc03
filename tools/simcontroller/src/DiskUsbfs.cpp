// The usbfs requests of the upgrade disk's USB node: one mass-storage interface with a bulk IN and a
// bulk OUT endpoint, speaking bulk-only transport (command wrapper, data, status wrapper).
#include "DiskCore.h"
#include "DiskDescriptors.h"

#include <umockdev.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <linux/usb/ch9.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

namespace simcontroller {
namespace {

// A reap that finds nothing waits this long before saying so (the emulated node never blocks the
// host's poll); it ends early when a transfer completes.
constexpr unsigned kReapPauseMs = 5;
constexpr const char* kStorageDriver = "usb-storage";
constexpr const char* kUsbfsDriver = "usbfs";
constexpr size_t kSetupSize = 8;
constexpr uint32_t kCommandSignature = 0x43425355; // "USBC"
constexpr uint32_t kStatusSignature = 0x53425355;  // "USBS"
constexpr size_t kCommandWrapperSize = 31;
constexpr size_t kStatusWrapperSize = 13;
constexpr uint8_t kClassOut = USB_DIR_OUT | USB_TYPE_CLASS | USB_RECIP_INTERFACE;
constexpr uint8_t kClassIn = USB_DIR_IN | USB_TYPE_CLASS | USB_RECIP_INTERFACE;
constexpr uint8_t kMassStorageReset = 0xFF, kGetMaxLun = 0xFE;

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

uint32_t LE32(const Bytes& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

void PutLE32(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

struct ReapPause {
    std::shared_ptr<DiskCore> core;
    UMockdevIoctlClient* client; // a key only
    uint64_t generation;
};

}  // namespace

UMockdevIoctlClient* DiskCore::Ref(UMockdevIoctlClient* client) {
    return static_cast<UMockdevIoctlClient*>(g_object_ref(client));
}

void DiskCore::Complete(std::vector<Completion>& done) {
    for (const Completion& completion : done) {
        umockdev_ioctl_client_complete(completion.client, completion.result, completion.error);
        g_object_unref(completion.client);
    }
    done.clear();
}

bool DiskCore::HandleIoctl(UMockdevIoctlClient* client) {
    std::vector<Completion> done;
    {
        Lock lock(m_mutex);
        if (!m_context) m_context = g_main_context_ref_thread_default();
        const gchar* devnode = umockdev_ioctl_client_get_devnode(client);
        // Nothing may unwind into umockdev's C code: a failure here is the device's I/O error.
        try {
            if (devnode && m_diskNodes.count(devnode)) SgIo(client, done);
            else Usbfs(client, done);
        } catch (const std::exception&) {
            if (std::none_of(done.begin(), done.end(), [&](const Completion& c) { return c.client == client; }))
                done.push_back({Ref(client), -1, EIO});
        }
        Service(done);
    }
    Complete(done);
    return true;
}

void DiskCore::RunKick() {
    std::vector<Completion> done;
    {
        Lock lock(m_mutex);
        m_kickQueued = false;
        Service(done);
    }
    Complete(done);
}

void DiskCore::Kick() {
    if (!m_context || m_kickQueued) return;
    m_kickQueued = true;
    GSource* source = g_idle_source_new();
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
            (*static_cast<std::shared_ptr<DiskCore>*>(data))->RunKick();
            return G_SOURCE_REMOVE;
        },
        new std::shared_ptr<DiskCore>(shared_from_this()),
        [](gpointer data) { delete static_cast<std::shared_ptr<DiskCore>*>(data); });
    g_source_attach(source, m_context);
    g_source_unref(source);
}

void DiskCore::ArmReapPause(const ClientState& state) {
    if (!m_context) return;
    GSource* source = g_timeout_source_new(kReapPauseMs);
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
            const auto* pause = static_cast<ReapPause*>(data);
            pause->core->ReapPauseOver(pause->client, pause->generation);
            return G_SOURCE_REMOVE;
        },
        new ReapPause{shared_from_this(), state.client, state.held->generation},
        [](gpointer data) { delete static_cast<ReapPause*>(data); });
    g_source_attach(source, m_context);
    g_source_unref(source);
}

void DiskCore::ReapPauseOver(UMockdevIoctlClient* client, uint64_t generation) {
    std::vector<Completion> done;
    {
        Lock lock(m_mutex);
        auto found = m_clients.find(client);
        if (found != m_clients.end() && found->second.held && found->second.held->generation == generation) {
            ClientState& state = found->second;
            if (!state.held->wait && state.completed.empty()) {
                done.push_back({Ref(state.client), -1, EAGAIN});
                umockdev_ioctl_data_unref(state.held->pointer);
                state.held.reset();
            } else if (state.completed.empty()) {
                ArmReapPause(state);
            }
        }
        Service(done);
    }
    Complete(done);
}

DiskCore::ClientState& DiskCore::ClientFor(UMockdevIoctlClient* client) {
    auto found = m_clients.find(client);
    if (found != m_clients.end()) return found->second;
    ClientState& state = m_clients[client];
    state.client = Ref(client);
    const gchar* devnode = umockdev_ioctl_client_get_devnode(client);
    state.devnode = devnode ? devnode : "";
    return state;
}

bool DiskCore::UsbClientLive(const ClientState& state) const {
    return m_plugged && !m_usbNode.empty() && state.devnode == m_usbNode;
}

void DiskCore::PruneClients() {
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

void DiskCore::Usbfs(UMockdevIoctlClient* client, std::vector<Completion>& done) {
    PruneClients();
    ClientState& state = ClientFor(client);
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    long result = -1;
    int error = 0;
    bool held = false;

    if (request == USBDEVFS_REAPURB || request == USBDEVFS_REAPURBNDELAY) {
        result = ReapUrb(state, arg, request == USBDEVFS_REAPURB, error, held);
    } else if (m_shutdown || !UsbClientLive(state)) {
        error = ENODEV;
    } else {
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
                info.As<usbdevfs_connectinfo>()->devnum = m_deviceNumber;
                info.As<usbdevfs_connectinfo>()->slow = 0;
                result = 0;
            } else {
                error = EFAULT;
            }
            break;
        case USBDEVFS_GET_SPEED:
            result = USB_SPEED_HIGH;
            break;
        case USBDEVFS_CLAIMINTERFACE:
        case USBDEVFS_RELEASEINTERFACE: {
            DataRef number{arg, 0, sizeof(unsigned int)};
            if (!number) {
                error = EFAULT;
            } else if (request == USBDEVFS_CLAIMINTERFACE) {
                result = Claim(state, *number.As<unsigned int>(), error);
            } else if (*number.As<unsigned int>() != m_spec.interfaceNumber || m_claimedBy != state.client) {
                error = EINVAL;
            } else {
                m_claimedBy = nullptr;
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
            if (claim->interface != m_spec.interfaceNumber) {
                error = ENOENT;
                break;
            }
            const bool named = std::strncmp(claim->driver, kStorageDriver, sizeof claim->driver) == 0;
            const bool disconnect = (claim->flags & USBDEVFS_DISCONNECT_CLAIM_IF_DRIVER)       ? named
                                    : (claim->flags & USBDEVFS_DISCONNECT_CLAIM_EXCEPT_DRIVER) ? !named
                                                                                               : true;
            if (m_driverBound && disconnect) DetachStorageDriver();
            result = Claim(state, claim->interface, error);
            break;
        }
        case USBDEVFS_GETDRIVER: {
            DataRef gd{arg, 0, sizeof(usbdevfs_getdriver)};
            if (!gd) {
                error = EFAULT;
                break;
            }
            usbdevfs_getdriver* driver = gd.As<usbdevfs_getdriver>();
            const char* name = driver->interface != m_spec.interfaceNumber ? nullptr
                               : m_claimedBy                               ? kUsbfsDriver
                               : m_driverBound                             ? kStorageDriver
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
            if (DataRef si{arg, 0, sizeof(usbdevfs_setinterface)}) {
                const usbdevfs_setinterface* set = si.As<usbdevfs_setinterface>();
                if (set->interface == m_spec.interfaceNumber && set->altsetting == 0) result = 0;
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
                if (endpoint != m_spec.endpointIn && endpoint != m_spec.endpointOut) {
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
            m_bulk = Bulk{};
            result = 0;
            break;
        case USBDEVFS_SUBMITURB:
            result = SubmitUrb(state, arg, error);
            break;
        case USBDEVFS_DISCARDURB:
            result = DiscardUrb(state, arg, error);
            break;
        case USBDEVFS_CONTROL: {
            DataRef ct{arg, 0, sizeof(usbdevfs_ctrltransfer)};
            if (!ct) {
                error = EFAULT;
                break;
            }
            const usbdevfs_ctrltransfer* transfer = ct.As<usbdevfs_ctrltransfer>();
            const bool in = transfer->bRequestType & USB_DIR_IN;
            std::optional<DataRef> buffer;
            if (transfer->wLength) {
                buffer.emplace(ct.data, offsetof(usbdevfs_ctrltransfer, data), transfer->wLength);
                if (!*buffer) {
                    error = EFAULT;
                    break;
                }
            }
            Bytes data;
            if (!in && buffer) data.assign(buffer->data->data, buffer->data->data + transfer->wLength);
            result = Control(transfer->bRequestType, transfer->bRequest, transfer->wValue, transfer->wIndex,
                             transfer->wLength, data, error);
            if (result > 0 && in) std::memcpy(buffer->data->data, data.data(), size_t(result));
            break;
        }
        default:
            error = ENOTTY;
            break;
        }
    }
    if (!held) done.push_back({Ref(client), error ? -1 : result, error});
}

long DiskCore::Claim(ClientState& state, unsigned interface, int& error) {
    if (interface != m_spec.interfaceNumber) {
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

long DiskCore::UsbfsIoctl(ClientState& state, UMockdevIoctlData* arg, int& error) {
    DataRef io{arg, 0, sizeof(usbdevfs_ioctl)};
    if (!io) {
        error = EFAULT;
        return -1;
    }
    const usbdevfs_ioctl* request = io.As<usbdevfs_ioctl>();
    if (request->ifno != int(m_spec.interfaceNumber)) {
        error = EINVAL;
        return -1;
    }
    switch (unsigned(request->ioctl_code)) {
    case USBDEVFS_DISCONNECT:
        if (!m_driverBound) {
            error = ENODATA;
            return -1;
        }
        DetachStorageDriver();
        return 0;
    case USBDEVFS_CONNECT:
        if (m_driverBound || m_claimedBy) {
            error = EBUSY;
            return -1;
        }
        AttachStorageDriver();
        return 1; // the number of drivers bound
    default:
        error = ENOTTY;
        return -1;
    }
}

long DiskCore::Control(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint16_t length,
                       Bytes& data, int& error) {
    const auto reply = [&](Bytes bytes) {
        if (bytes.size() > length) bytes.resize(length);
        data = std::move(bytes);
        return long(data.size());
    };
    const uint8_t type = uint8_t(value >> 8), number = uint8_t(value);
    switch (requestType) {
    case USB_DIR_IN | USB_TYPE_STANDARD | USB_RECIP_DEVICE:
        if (request == USB_REQ_GET_DESCRIPTOR && type == USB_DT_DEVICE) return reply(DiskDeviceDescriptor(m_spec));
        if (request == USB_REQ_GET_DESCRIPTOR && type == USB_DT_CONFIG && number == 0)
            return reply(DiskConfigurationDescriptor(m_spec));
        if (request == USB_REQ_GET_DESCRIPTOR && type == USB_DT_STRING) {
            if (std::optional<Bytes> text = DiskStringDescriptor(m_spec, number)) return reply(*text);
        }
        if (request == USB_REQ_GET_STATUS) return reply({0, 0});
        if (request == USB_REQ_GET_CONFIGURATION) return reply({1});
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
    case kClassOut:
        // The transport's own reset: the disk waits for a new command wrapper.
        if (request == kMassStorageReset && index == m_spec.interfaceNumber && value == 0 && length == 0) {
            m_bulk = Bulk{};
            return 0;
        }
        break;
    case kClassIn:
        if (request == kGetMaxLun && index == m_spec.interfaceNumber) return reply({0});
        break;
    default:
        break;
    }
    error = EPIPE;
    return -1;
}

long DiskCore::SubmitUrb(ClientState& state, UMockdevIoctlData* arg, int& error) {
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
    const auto readBuffer = [&]() -> Bytes {
        if (urb.bufferLength == 0) return {};
        DataRef buffer{u.data, offsetof(usbdevfs_urb, buffer), size_t(urb.bufferLength)};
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

    if (urb.type != USBDEVFS_URB_TYPE_BULK) {
        error = EINVAL;
        return -1;
    }
    if (urb.endpoint != m_spec.endpointIn && urb.endpoint != m_spec.endpointOut) {
        error = ENOENT;
        return -1;
    }
    // Like the kernel, a transfer on an unclaimed interface claims it when it can.
    if (Claim(state, m_spec.interfaceNumber, error) < 0) return -1;
    if (m_halted.count(urb.endpoint)) {
        urb.status = -EPIPE;
        state.completed.push_back(std::move(urb));
    } else if (urb.endpoint & USB_DIR_IN) {
        BulkIn(state, std::move(urb));
    } else {
        const Bytes bytes = readBuffer();
        BulkOut(state, std::move(urb), bytes);
    }
    return 0;
}

void DiskCore::BulkOut(ClientState& state, Urb urb, const Bytes& bytes) {
    const auto stall = [&] {
        m_halted.insert(m_spec.endpointOut);
        urb.status = -EPIPE;
        state.completed.push_back(std::move(urb));
    };
    switch (m_bulk.stage) {
    case Stage::Command: {
        const bool valid = bytes.size() == kCommandWrapperSize && LE32(bytes, 0) == kCommandSignature &&
                           bytes[13] == 0 && bytes[14] >= 1 && bytes[14] <= 16;
        if (!valid) {
            // A wrapper the disk cannot take: both endpoints stay halted until the transport's reset.
            m_halted.insert(m_spec.endpointIn);
            m_bulk.stage = Stage::Halted;
            return stall();
        }
        m_bulk = Bulk{};
        m_bulk.tag = LE32(bytes, 4);
        m_bulk.expected = LE32(bytes, 8);
        m_bulk.toHost = bytes[12] & 0x80;
        m_bulk.cdb.assign(bytes.begin() + 15, bytes.begin() + 15 + bytes[14]);
        urb.actualLength = int(bytes.size());
        state.completed.push_back(std::move(urb));
        if (m_bulk.expected == 0 || m_bulk.toHost) RunBulkCommand();
        else m_bulk.stage = Stage::DataOut;
        return;
    }
    case Stage::DataOut: {
        const size_t take = std::min<size_t>(bytes.size(), m_bulk.expected - m_bulk.dataOut.size());
        m_bulk.dataOut.insert(m_bulk.dataOut.end(), bytes.begin(), bytes.begin() + ptrdiff_t(take));
        urb.actualLength = int(take);
        state.completed.push_back(std::move(urb));
        if (m_bulk.dataOut.size() >= m_bulk.expected) RunBulkCommand();
        return;
    }
    default:
        return stall();
    }
}

void DiskCore::RunBulkCommand() {
    Exchange exchange;
    exchange.transport = DiskTransport::BulkOnly;
    exchange.cdb = m_bulk.cdb;
    exchange.toDevice = !m_bulk.toHost && m_bulk.expected > 0;
    exchange.dataOut = m_bulk.dataOut;
    exchange.dataInLength = m_bulk.toHost ? m_bulk.expected : 0;
    Execute(exchange);
    if (exchange.result == Exchange::Result::Gone) return; // the disk has left the bus
    m_bulk.result = exchange.result;
    m_bulk.status = exchange.status == 0 ? 0 : 1;
    m_bulk.dataIn = std::move(exchange.dataIn);
    m_bulk.dataInSent = 0;
    m_bulk.residue = m_bulk.toHost         ? m_bulk.expected - uint32_t(m_bulk.dataIn.size())
                     : m_bulk.status == 0 ? 0
                                          : m_bulk.expected;
    m_bulk.stage = m_bulk.toHost && m_bulk.expected ? Stage::DataIn : Stage::Status;
}

void DiskCore::BulkIn(ClientState& state, Urb urb) {
    const auto stall = [&] {
        m_halted.insert(m_spec.endpointIn);
        urb.status = -EPIPE;
        state.completed.push_back(std::move(urb));
    };
    const bool answering = m_bulk.stage == Stage::DataIn || m_bulk.stage == Stage::Status;
    if (answering && m_bulk.result == Exchange::Result::Failed) {
        urb.status = -EPROTO;
        m_bulk = Bulk{};
        state.completed.push_back(std::move(urb));
        return;
    }
    if (answering && m_bulk.result == Exchange::Result::TimedOut) {
        state.pending.push_back(std::move(urb)); // never answered: the host gives up and resets
        return;
    }
    switch (m_bulk.stage) {
    case Stage::DataIn: {
        const size_t left = m_bulk.dataIn.size() - m_bulk.dataInSent;
        if (left == 0) {
            // Less data than the host asked for and nothing sent: the disk stalls, then sends its status.
            m_bulk.stage = Stage::Status;
            return stall();
        }
        const size_t n = std::min<size_t>(left, size_t(urb.bufferLength));
        urb.data.assign(m_bulk.dataIn.begin() + ptrdiff_t(m_bulk.dataInSent),
                        m_bulk.dataIn.begin() + ptrdiff_t(m_bulk.dataInSent + n));
        urb.actualLength = int(n);
        m_bulk.dataInSent += n;
        if (m_bulk.dataInSent == m_bulk.dataIn.size()) m_bulk.stage = Stage::Status;
        state.completed.push_back(std::move(urb));
        return;
    }
    case Stage::Status: {
        Bytes wrapper;
        PutLE32(wrapper, kStatusSignature);
        PutLE32(wrapper, m_bulk.tag);
        PutLE32(wrapper, m_bulk.residue);
        wrapper.push_back(m_bulk.status);
        if (size_t(urb.bufferLength) < kStatusWrapperSize) {
            urb.status = -EOVERFLOW;
            wrapper.resize(size_t(urb.bufferLength));
        }
        urb.actualLength = int(wrapper.size());
        urb.data = std::move(wrapper);
        m_bulk = Bulk{};
        state.completed.push_back(std::move(urb));
        return;
    }
    case Stage::Halted:
        return stall();
    default:
        state.pending.push_back(std::move(urb)); // nothing to send: the disk answers NAK
        return;
    }
}

long DiskCore::DiscardUrb(ClientState& state, UMockdevIoctlData* arg, int& error) {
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

long DiskCore::ReapUrb(ClientState& state, UMockdevIoctlData* arg, bool wait, int& error, bool& held) {
    UMockdevIoctlData* pointer = umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), nullptr);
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
    if (m_shutdown || (state.pending.empty() && !UsbClientLive(state))) {
        umockdev_ioctl_data_unref(pointer);
        error = ENODEV;
        return -1;
    }
    if (!wait && state.pending.empty()) {
        umockdev_ioctl_data_unref(pointer);
        error = EAGAIN;
        return -1;
    }
    if (state.held) umockdev_ioctl_data_unref(state.held->pointer);
    state.held = HeldReap{pointer, ++m_reapGeneration, wait};
    held = true;
    ArmReapPause(state);
    return 0;
}

void DiskCore::FillReap(UMockdevIoctlData* pointer, const Urb& urb) {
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

void DiskCore::Service(std::vector<Completion>& done) {
    for (auto& [client, state] : m_clients) {
        if (!state.held) continue;
        if (!state.completed.empty()) {
            FillReap(state.held->pointer, state.completed.front());
            state.completed.pop_front();
            done.push_back({Ref(client), 0, 0});
        } else if (m_shutdown || (state.pending.empty() && !UsbClientLive(state))) {
            done.push_back({Ref(client), -1, ENODEV});
        } else {
            continue;
        }
        umockdev_ioctl_data_unref(state.held->pointer);
        state.held.reset();
    }
}

}  // namespace simcontroller
