#include "Core.h"

#include "Wire.h"

#include <umockdev.h>

#include <stdexcept>

namespace simcontroller {
namespace {

using Clock = std::chrono::steady_clock;

gboolean OnHandleIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
    return (*static_cast<std::shared_ptr<Core>*>(data))->HandleIoctl(client) ? TRUE : FALSE;
}

void ReleaseCore(gpointer data, GClosure*) { delete static_cast<std::shared_ptr<Core>*>(data); }

bool IsTransferLevel(Reaction::Kind kind) { return kind == Reaction::Kind::Stall || kind == Reaction::Kind::Hang; }

}  // namespace

Core::Core(Testbed& testbed, ModelSpec model) : m_testbed(testbed), m_model(std::move(model)), m_firmware(m_model) {}

Core::~Core() {
    if (m_clock.joinable()) {
        {
            Lock lock(m_mutex);
            m_clockStop = true;
        }
        m_clockWake.notify_all();
        m_clock.join();
    }
    for (auto& [client, state] : m_clients) {
        if (state.held) umockdev_ioctl_data_unref(state.held->pointer);
        g_object_unref(client);
    }
    if (m_context) g_main_context_unref(m_context);
}

void Core::Start() {
    m_handler = umockdev_ioctl_base_new();
    // The handler keeps the core alive for as long as umockdev may still call it.
    const gulong handlerId =
        g_signal_connect_data(m_handler, "handle-ioctl", G_CALLBACK(OnHandleIoctl),
                              new std::shared_ptr<Core>(shared_from_this()), ReleaseCore, G_CONNECT_AFTER);
    m_clock = std::thread(&Core::ClockLoop, this);
    try {
        Lock lock(m_mutex);
        PlugLocked();
    } catch (...) {
        {
            Lock lock(m_mutex);
            m_clockStop = true;
        }
        m_clockWake.notify_all();
        m_clock.join();
        g_signal_handler_disconnect(m_handler, handlerId);
        g_object_unref(m_handler);
        m_handler = nullptr;
        throw;
    }
}

void Core::Shutdown() {
    {
        Lock lock(m_mutex);
        if (m_plugged) UnplugLocked();
        m_shutdown = true;
        m_clockStop = true;
        m_timers.clear();
        // A host still waiting in a reap gets what ended with the unplug, then ENODEV.
        Kick();
    }
    m_clockWake.notify_all();
    m_clock.join();

    std::lock_guard testbedLock(m_testbed.Lock());
    for (const std::string& node : m_attachedNodes) umockdev_testbed_detach_ioctl(m_testbed.Handle(), node.c_str(), nullptr);
    g_object_unref(m_handler);
    m_handler = nullptr;
}

std::string Core::DeviceNode() const {
    Lock lock(m_mutex);
    return m_devnode;
}

std::string Core::SysfsPath() const {
    Lock lock(m_mutex);
    return m_syspath;
}

void Core::Script(uint8_t command, Reaction reaction, int times) {
    if (times == 0 || times < SimController::kAlways) return;
    Lock lock(m_mutex);
    m_scripts[command].push_back({std::move(reaction), times});
}

void Core::ClearScripts() {
    Lock lock(m_mutex);
    m_scripts.clear();
}

void Core::OnCommand(uint8_t command, std::function<void(const Bytes&)> observer) {
    if (!observer) return;
    Lock lock(m_mutex);
    m_observers[command].push_back(std::move(observer));
}

void Core::SetVendorControl(SimController::VendorControl handler) {
    Lock lock(m_mutex);
    m_vendorControl = std::move(handler);
}

void Core::RunObservers() {
    std::vector<std::pair<std::function<void(const Bytes&)>, Bytes>> calls;
    {
        Lock lock(m_mutex);
        calls.swap(m_observerCalls);
    }
    for (auto& [observer, packet] : calls) observer(packet);
}

std::optional<Reaction> Core::TakeScript(uint8_t command, bool transferLevel) {
    auto found = m_scripts.find(command);
    if (found == m_scripts.end() || found->second.empty()) return std::nullopt;
    ScriptEntry& entry = found->second.front();
    if (IsTransferLevel(entry.reaction.kind) != transferLevel) return std::nullopt;
    Reaction reaction = entry.reaction;
    if (entry.remaining != SimController::kAlways && --entry.remaining == 0) found->second.pop_front();
    return reaction;
}

void Core::SendReports(std::vector<Bytes> reports, milliseconds delay) {
    for (Bytes& report : reports) {
        if (report.size() > m_model.reportSize) throw std::invalid_argument("report longer than the report size");
        report.resize(m_model.reportSize, 0);
    }
    Lock lock(m_mutex);
    QueueReports(std::move(reports), delay);
}

void Core::QueueReports(std::vector<Bytes> reports, milliseconds delay) {
    if (reports.empty()) return;
    if (delay.count() > 0) {
        // Reports meant for this plug are lost when the controller leaves the bus meanwhile.
        At(delay, [this, generation = m_plugGeneration, reports = std::move(reports)]() mutable {
            if (m_plugged && !m_shutdown && generation == m_plugGeneration)
                QueueReports(std::move(reports), milliseconds(0));
        });
        return;
    }
    for (Bytes& report : reports) m_inQueue.push_back(std::move(report));
    Kick();
}

Core::OutOutcome Core::HostReport(const Bytes& report) {
    Record(TrafficEntry::Direction::ToDevice, report);
    const uint8_t command = report.size() > 2 ? report[2] : 0;
    const bool firstReport = report.size() > 3 && (report[0] == wire::kShortMark ||
                                                   (report[0] == wire::kLongMark && report[3] == 1));
    if (firstReport) {
        if (std::optional<Reaction> reaction = TakeScript(command, true)) {
            if (reaction->kind == Reaction::Kind::Stall) {
                m_frames.push_back({report, FrameVerdict::Stalled});
                if (reaction->untilCleared) m_halted.insert(m_model.endpointOut);
                m_recorded.notify_all();
                return OutOutcome::Stall;
            }
            m_frames.push_back({report, FrameVerdict::Hung});
            m_recorded.notify_all();
            return OutOutcome::Hang;
        }
    }

    Firmware::Accepted accepted = m_firmware.Accept(report);
    m_frames.push_back({report, accepted.verdict});
    if (accepted.command) {
        const Bytes& packet = *accepted.command;
        m_commands.push_back(packet);
        const Reaction reaction = TakeScript(command, false).value_or(Reaction::Answer());
        std::vector<Bytes> reports;
        switch (reaction.kind) {
        case Reaction::Kind::Answer: {
            Firmware::Answered answered = m_firmware.Answer(packet);
            for (const Bytes& reply : answered.packets) AppendReports(reply, reports);
            if (answered.leaveBus) UnplugLocked();
            break;
        }
        case Reaction::Kind::Packets:
            for (const Bytes& reply : reaction.packets) AppendReports(reply, reports);
            break;
        case Reaction::Kind::Reports:
            for (Bytes raw : reaction.packets) {
                raw.resize(m_model.reportSize, 0);
                reports.push_back(std::move(raw));
            }
            break;
        case Reaction::Kind::Unplug:
            UnplugLocked();
            break;
        default:  // Silence
            break;
        }
        if (m_plugged) QueueReports(std::move(reports), reaction.delay);
        const uint8_t handled = packet[0] == wire::kLongMark ? packet[1] : packet[2];
        if (auto found = m_observers.find(handled); found != m_observers.end())
            for (const auto& observer : found->second) m_observerCalls.emplace_back(observer, packet);
    }
    m_recorded.notify_all();
    return OutOutcome::Complete;
}

void Core::AppendReports(const Bytes& packet, std::vector<Bytes>& reports) const {
    // A packet that the model's report size cannot carry is never sent, as the firmware could not.
    try {
        std::vector<Bytes> framed = wire::ToReports(packet, m_model.reportSize);
        reports.insert(reports.end(), framed.begin(), framed.end());
    } catch (const std::invalid_argument&) {
    }
}

void Core::Record(TrafficEntry::Direction direction, const Bytes& report) {
    m_traffic.push_back({direction, report});
    m_recorded.notify_all();
}

void Core::At(std::chrono::steady_clock::duration delay, std::function<void()> work) {
    if (m_clockStop) return;
    m_timers.emplace(Clock::now() + delay, std::move(work));
    m_clockWake.notify_all();
}

void Core::ClockLoop() {
    Lock lock(m_mutex);
    while (!m_clockStop) {
        if (m_timers.empty()) {
            m_clockWake.wait(lock);
            continue;
        }
        auto first = m_timers.begin();
        // A copy: the wait reads its deadline again after waking, when the timer may be gone.
        const Clock::time_point due = first->first;
        if (Clock::now() < due) {
            m_clockWake.wait_until(lock, due);
            continue;
        }
        std::function<void()> work = std::move(first->second);
        m_timers.erase(first);
        work();
    }
}

void Core::Unplug() {
    Lock lock(m_mutex);
    if (m_plugged && !m_shutdown) UnplugLocked();
}

void Core::Plug() {
    Lock lock(m_mutex);
    if (!m_plugged && !m_shutdown) PlugLocked();
}

bool Core::IsPlugged() const {
    Lock lock(m_mutex);
    return m_plugged;
}

std::vector<HostFrame> Core::ReceivedFrames() const {
    Lock lock(m_mutex);
    return m_frames;
}

std::vector<Bytes> Core::ReceivedCommands() const {
    Lock lock(m_mutex);
    return m_commands;
}

std::vector<TrafficEntry> Core::Traffic() const {
    Lock lock(m_mutex);
    return m_traffic;
}

bool Core::WaitForCommands(size_t count, milliseconds timeout) const {
    Lock lock(m_mutex);
    return m_recorded.wait_for(lock, timeout, [&] { return m_commands.size() >= count; });
}

bool Core::WaitForTraffic(size_t count, milliseconds timeout) const {
    Lock lock(m_mutex);
    return m_recorded.wait_for(lock, timeout, [&] { return m_traffic.size() >= count; });
}

bool Core::WaitForHostRead(milliseconds timeout) const {
    Lock lock(m_mutex);
    return m_recorded.wait_for(lock, timeout, [&] { return HostReading(); });
}

void Core::ClearRecords() {
    Lock lock(m_mutex);
    m_frames.clear();
    m_commands.clear();
    m_traffic.clear();
}

bool Core::InterfaceClaimed() const {
    Lock lock(m_mutex);
    return m_claimedBy != nullptr;
}

bool Core::KernelDriverBound() const {
    Lock lock(m_mutex);
    return m_driverBound;
}

bool Core::EndpointHalted(uint8_t endpoint) const {
    Lock lock(m_mutex);
    return m_halted.count(endpoint) != 0;
}

Bytes Core::Profile() const {
    Lock lock(m_mutex);
    return m_firmware.Profile();
}

void Core::SetProfile(const Bytes& image) {
    Lock lock(m_mutex);
    m_firmware.SetProfile(image);
}

void Core::LoadProfile(const Bytes& image) {
    Lock lock(m_mutex);
    m_firmware.LoadProfile(image);
}

Bytes Core::SavedProfile() const {
    Lock lock(m_mutex);
    return m_firmware.SavedProfile();
}

Bytes Core::MacroSlot(uint8_t index) const {
    Lock lock(m_mutex);
    return m_firmware.MacroSlot(index);
}

Bytes Core::UpgradeData() const {
    Lock lock(m_mutex);
    return m_firmware.UpgradeData();
}

Bytes Core::Setting(uint8_t command) const {
    Lock lock(m_mutex);
    return m_firmware.Setting(command);
}

void Core::SetSetting(uint8_t command, const Bytes& params) {
    Lock lock(m_mutex);
    m_firmware.SetSetting(command, params);
}

uint8_t Core::UsbSwitchStatus() const {
    Lock lock(m_mutex);
    return m_firmware.UsbSwitchStatus();
}

std::optional<Bytes> Core::MacroRecording() const {
    Lock lock(m_mutex);
    return m_firmware.MacroRecording();
}

}  // namespace simcontroller
