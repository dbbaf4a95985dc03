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
constexpr uint32_t kCommandSignature = 0x43425355; // "USBC"
constexpr uint32_t kStatusSignature = 0x53425355;  // "USBS"
constexpr size_t kCommandWrapperSize = 31;
constexpr size_t kStatusWrapperSize = 13;
constexpr uint8_t kClassOut = USB_DIR_OUT | USB_TYPE_CLASS | USB_RECIP_INTERFACE;
constexpr uint8_t kClassIn = USB_DIR_IN | USB_TYPE_CLASS | USB_RECIP_INTERFACE;
constexpr uint8_t kMassStorageReset = 0xFF, kGetMaxLun = 0xFE;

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
                done.push_back({usbfs::Ref(client), -1, EIO});
        }
        Service(done);
    }
    usbfs::Complete(done);
    return true;
}

void DiskCore::RunKick() {
    std::vector<Completion> done;
    {
        Lock lock(m_mutex);
        m_kickQueued = false;
        Service(done);
    }
    usbfs::Complete(done);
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
                done.push_back({usbfs::Ref(state.client), -1, EAGAIN});
                umockdev_ioctl_data_unref(state.held->pointer);
                state.held.reset();
            } else if (state.completed.empty()) {
                ArmReapPause(state);
            }
        }
        Service(done);
    }
    usbfs::Complete(done);
}

DiskCore::ClientState& DiskCore::ClientFor(UMockdevIoctlClient* client) {
    auto found = m_clients.find(client);
    if (found != m_clients.end()) return found->second;
    ClientState& state = m_clients[client];
    state.client = usbfs::Ref(client);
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
        usbfs::Interface interface = UsbInterface();
        if (std::optional<long> answer = usbfs::StandardRequest(interface, state.client, request, arg, error)) {
            result = *answer;
        } else {
            switch (request) {
            case USBDEVFS_RESET:
                m_halted.clear();
                m_bulk = Bulk{};
                result = 0;
                break;
            case USBDEVFS_SUBMITURB:
                result = SubmitUrb(state, arg, error);
                break;
            case USBDEVFS_DISCARDURB:
                result = usbfs::DiscardUrb(state.pending, state.completed, arg, error);
                break;
            default:
                error = ENOTTY;
                break;
            }
        }
    }
    if (!held) done.push_back({usbfs::Ref(client), error ? -1 : result, error});
}

usbfs::Interface DiskCore::UsbInterface() {
    return {m_spec.interfaceNumber,
            m_spec.endpointIn,
            m_spec.endpointOut,
            m_deviceNumber,
            USB_SPEED_HIGH,
            kStorageDriver,
            m_claimedBy,
            m_driverBound,
            m_halted,
            [this] { DetachStorageDriver(); },
            [this] { AttachStorageDriver(); },
            [this](uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint16_t length,
                   Bytes& data, int& error) { return Control(requestType, request, value, index, length, data, error); }};
}

long DiskCore::Control(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint16_t length,
                       Bytes& data, int& error) {
    const usbfs::Descriptors descriptors{[this] { return DiskDeviceDescriptor(m_spec); },
                                         [this] { return DiskConfigurationDescriptor(m_spec); },
                                         [this](uint8_t number) { return DiskStringDescriptor(m_spec, number); }};
    if (std::optional<long> answer =
            usbfs::StandardControl(descriptors, m_halted, requestType, request, value, index, length, data))
        return *answer;
    const auto reply = [&](Bytes bytes) { return usbfs::Reply(std::move(bytes), length, data); };
    switch (requestType) {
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
    usbfs::Interface interface = UsbInterface();
    const auto transfer = [&](Urb urb, const std::function<Bytes()>& readBuffer) {
        if (urb.endpoint & USB_DIR_IN) {
            BulkIn(state, std::move(urb));
        } else {
            const Bytes bytes = readBuffer();
            BulkOut(state, std::move(urb), bytes);
        }
    };
    return usbfs::SubmitUrb(interface, state.client, arg, {USBDEVFS_URB_TYPE_BULK}, state.completed, transfer, error);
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

long DiskCore::ReapUrb(ClientState& state, UMockdevIoctlData* arg, bool wait, int& error, bool& held) {
    UMockdevIoctlData* pointer = umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), nullptr);
    if (!pointer) {
        error = EFAULT;
        return -1;
    }
    if (!state.completed.empty()) {
        usbfs::FillReap(pointer, state.completed.front());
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

void DiskCore::Service(std::vector<Completion>& done) {
    for (auto& [client, state] : m_clients) {
        if (!state.held) continue;
        if (!state.completed.empty()) {
            usbfs::FillReap(state.held->pointer, state.completed.front());
            state.completed.pop_front();
            done.push_back({usbfs::Ref(client), 0, 0});
        } else if (m_shutdown || (state.pending.empty() && !UsbClientLive(state))) {
            done.push_back({usbfs::Ref(client), -1, ENODEV});
        } else {
            continue;
        }
        umockdev_ioctl_data_unref(state.held->pointer);
        state.held.reset();
    }
}

}  // namespace simcontroller
