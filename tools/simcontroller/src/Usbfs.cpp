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
#include <utility>

namespace simcontroller {
namespace {

// The emulated node never blocks the host's poll, so a non-blocking reap that finds nothing is held
// rather than answered at once, which would spin the host's event loop. It is held until a transfer
// completes or is submitted, and at most until the bus's next frame (full speed: one a millisecond).
// Only the reap that follows one that returned a transfer is answered at once: the host reaps until
// told there is nothing more, and is not waiting for anything yet.
// The frame bound is what keeps the host at bus pace: umockdev's preload library sends one
// descriptor's ioctls one at a time, so a submit of another thread on the same descriptor cannot
// reach the device while the reap is held, and waits for the frame like a transfer on the bus.
constexpr std::chrono::microseconds kFrame(1000);
constexpr const char* kHidDriver = "usbhid";

std::chrono::steady_clock::duration UntilNextFrame() {
    return kFrame - std::chrono::steady_clock::now().time_since_epoch() % kFrame;
}
}  // namespace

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
                done.push_back({usbfs::Ref(client), -1, EIO});
        }
        Service(done);
    }
    usbfs::Complete(done);
    RunObservers();
    return true;
}

void Core::RunKick() {
    std::vector<Completion> done;
    {
        Lock lock(m_mutex);
        m_kickQueued = false;
        Service(done);
    }
    usbfs::Complete(done);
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
    state.client = usbfs::Ref(client);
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
        usbfs::Interface interface = UsbInterface();
        if (std::optional<long> answer = usbfs::StandardRequest(interface, state.client, request, arg, error)) {
            result = *answer;
        } else {
            switch (request) {
            case USBDEVFS_RESET:
                m_halted.clear();
                m_firmware.DropIncoming();
                result = 0;
                break;
            case USBDEVFS_SUBMITURB:
                result = SubmitUrb(state, arg, error);
                EndEmptyReaps();
                break;
            case USBDEVFS_DISCARDURB:
                result = usbfs::DiscardUrb(state.pending, state.completed, arg, error);
                EndEmptyReaps();
                break;
            default:
                error = ENOTTY;
                break;
            }
        }
    }
    if (!held) done.push_back({usbfs::Ref(client), error ? -1 : result, error});
}

usbfs::Interface Core::UsbInterface() {
    return {m_model.interfaceNumber,
            m_model.endpointIn,
            m_model.endpointOut,
            m_deviceNumber,
            USB_SPEED_FULL,
            kHidDriver,
            m_claimedBy,
            m_driverBound,
            m_halted,
            [this] { RemoveHidNode(); },
            [this] { AddHidNode(); },
            [this](uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint16_t length,
                   Bytes& data, int& error) { return Control(requestType, request, value, index, length, data, error); }};
}

long Core::Control(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint16_t length,
                   Bytes& data, int& error) {
    const usbfs::Descriptors descriptors{[this] { return DeviceDescriptor(m_model); },
                                         [this] { return ConfigurationDescriptor(m_model); },
                                         [this](uint8_t number) { return StringDescriptor(m_model, number); }};
    if (std::optional<long> answer =
            usbfs::StandardControl(descriptors, m_halted, requestType, request, value, index, length, data))
        return *answer;
    const auto reply = [&](Bytes bytes) { return usbfs::Reply(std::move(bytes), length, data); };
    if ((requestType & USB_TYPE_MASK) == USB_TYPE_VENDOR && m_vendorControl)
        return m_vendorControl(requestType, request, value, index, length, data, error);
    const uint8_t type = uint8_t(value >> 8);
    switch (requestType) {
    case USB_DIR_IN | USB_TYPE_STANDARD | USB_RECIP_INTERFACE:
        if (index != m_model.interfaceNumber) break;
        if (request == USB_REQ_GET_DESCRIPTOR && type == HID_DT_HID) return reply(HidDescriptor(m_model));
        if (request == USB_REQ_GET_DESCRIPTOR && type == HID_DT_REPORT && !m_model.stallReportDescriptor)
            return reply(ReportDescriptor(m_model));
        if (request == USB_REQ_GET_STATUS) return reply({0, 0});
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
    usbfs::Interface interface = UsbInterface();
    const auto transfer = [&](Urb urb, const std::function<Bytes()>& readBuffer) {
        urb.sequence = ++m_urbSequence;
        if (urb.endpoint & USB_DIR_IN) {
            state.pending.push_back(std::move(urb));
            m_recorded.notify_all();
            return;
        }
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
    };
    return usbfs::SubmitUrb(interface, state.client, arg, {USBDEVFS_URB_TYPE_INTERRUPT, USBDEVFS_URB_TYPE_BULK},
                            state.completed, transfer, error);
}

long Core::ReapUrb(ClientState& state, UMockdevIoctlData* arg, bool wait, int& error, bool& heldNow) {
    const bool drained = std::exchange(state.justReaped, false);
    if (state.completed.empty()) {
        // Answers that need not read the host's memory: each read is a trip to the host and back.
        if (m_shutdown) {  // nothing will ever complete: no waiting
            error = ENODEV;
            return -1;
        }
        if (!wait && drained) {
            error = EAGAIN;
            return -1;
        }
    }
    UMockdevIoctlData* pointer = umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), nullptr);
    if (!pointer) {
        error = EFAULT;
        return -1;
    }
    if (!state.completed.empty()) {
        usbfs::FillReap(pointer, state.completed.front());
        state.completed.pop_front();
        umockdev_ioctl_data_unref(pointer);
        state.justReaped = true;
        return 0;
    }
    if (state.held) umockdev_ioctl_data_unref(state.held->pointer);
    const bool untilFrame = !wait || !ClientLive(state);
    state.held = HeldReap{pointer, ++m_reapGeneration, untilFrame, false};
    heldNow = true;
    if (untilFrame) {
        At(UntilNextFrame(), [this, client = state.client, generation = state.held->generation] {
            auto found = m_clients.find(client);
            if (found == m_clients.end() || !found->second.held || found->second.held->generation != generation)
                return;
            found->second.held->expired = true;
            Kick();
        });
    }
    return 0;
}

void Core::EndEmptyReaps() {
    // Answered by the next Service: with what completed meanwhile, or with "nothing yet".
    for (auto& [client, state] : m_clients)
        if (state.held && state.held->untilFrame) state.held->expired = true;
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
            usbfs::FillReap(state.held->pointer, state.completed.front());
            state.completed.pop_front();
            state.justReaped = true;
            done.push_back({usbfs::Ref(client), 0, 0});
        } else if (state.held->expired || m_shutdown) {
            done.push_back({usbfs::Ref(client), -1, ClientLive(state) && !m_shutdown ? EAGAIN : ENODEV});
        } else {
            continue;
        }
        umockdev_ioctl_data_unref(state.held->pointer);
        state.held.reset();
    }
}

}  // namespace simcontroller
