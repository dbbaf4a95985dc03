// The controller's switch into its upgrade disk and back, on a thread of the switch's own: the
// controller's observer only notes the command, so that the host's write of it completes before the
// controller goes, as with a real controller.
#include "simcontroller/ModeSwitch.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace simcontroller {

struct ModeSwitch::State {
    Testbed& testbed;
    SimController& controller;
    Options options;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool alive = true;
    bool inDiskMode = false;
    int switches = 0;
    std::optional<uint8_t> lastMode;
    std::unique_ptr<SimUpgradeDisk> disk;
    std::vector<std::unique_ptr<SimUpgradeDisk>> gone;  // earlier disks, kept for their records
    std::thread watcher;
    // The FOT bytes the disk held when last looked at, and since when.
    size_t fotSeen = 0;
    std::chrono::steady_clock::time_point fotSince;

    State(Testbed& t, SimController& c, Options o) : testbed(t), controller(c), options(std::move(o)) {}

    int requested = 0;  // switch commands taken, of which `switches` were carried out
    bool reconnectAsked = false;  // a connection switch taken and not yet carried out
    bool reconnecting = false;    // off the bus for a connection switch
    int connectionSwitches = 0;

    void OnConnectionSwitch(const Bytes& packet) {
        // Only the one-byte form sets the connection; the others read or set the smart flags.
        if (packet.size() < 4 || packet[1] != 0x05) return;
        std::lock_guard<std::mutex> lock(mutex);
        if (!alive) return;
        reconnectAsked = true;
        changed.notify_all();
    }

    // Off the bus and back on the connection chosen, unless the cable is pulled meanwhile.
    void ReconnectLocked(std::unique_lock<std::mutex>& lock) {
        changed.wait_for(lock, options.switchDelay, [this] { return !alive; });
        if (!alive || !reconnectAsked) return;
        reconnectAsked = false;
        controller.Unplug();
        reconnecting = true;
        changed.wait_for(lock, options.reconnectDelay, [this] { return !alive || !reconnecting; });
        if (!alive || !reconnecting) return;
        reconnecting = false;
        controller.Plug();
        ++connectionSwitches;
        changed.notify_all();
    }

    void OnSwitch(const Bytes& packet) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!alive) return;
        ++requested;
        if (packet.size() > 3) lastMode = packet[3];
        changed.notify_all();
    }

    void SwitchLocked() {
        ++switches;
        controller.Unplug();
        inDiskMode = true;
        if (options.diskAppears) disk = std::make_unique<SimUpgradeDisk>(testbed, options.disk);
        fotSeen = 0;
        changed.notify_all();
    }

    void ReturnLocked() {
        if (!inDiskMode) return;
        if (disk) {
            disk->Unplug();
            gone.push_back(std::move(disk));
        }
        inDiskMode = false;
        controller.Plug();
        changed.notify_all();
    }

    bool DiskDone() const {
        if (!disk) return false;
        if (options.returnAfterFotBytes && disk->Written().size() >= *options.returnAfterFotBytes) return true;
        if (options.returnAfterUfwImages && disk->UfwImagesWritten() >= *options.returnAfterUfwImages) return true;
        return options.returnAfterFotIdle && fotSeen > 0 &&
               std::chrono::steady_clock::now() - fotSince >= *options.returnAfterFotIdle;
    }

    void NoteFotBytes() {
        if (!disk || !options.returnAfterFotIdle) return;
        const size_t now = disk->Written().size();
        if (now != fotSeen) {
            fotSeen = now;
            fotSince = std::chrono::steady_clock::now();
        }
    }

    void UnplugLocked() {
        if (inDiskMode) {
            if (disk) {
                disk->Unplug();
                gone.push_back(std::move(disk));
            }
            inDiskMode = false;
        } else if (controller.IsPlugged()) {
            controller.Unplug();
        }
        // A switch asked for but not carried out is forgotten with the cable.
        requested = switches;
        reconnectAsked = reconnecting = false;
        changed.notify_all();
    }

    void Watch() {
        std::unique_lock<std::mutex> lock(mutex);
        while (alive) {
            changed.wait_for(lock, std::chrono::milliseconds(20));
            if (!alive) break;
            NoteFotBytes();
            if (requested > switches && !inDiskMode) {
                changed.wait_for(lock, options.switchDelay, [this] { return !alive; });
                // The cable may have been pulled meanwhile.
                if (alive && requested > switches) SwitchLocked();
            } else if (reconnectAsked && !inDiskMode) {
                ReconnectLocked(lock);
            } else if (inDiskMode && DiskDone()) {
                changed.wait_for(lock, options.returnDelay, [this] { return !alive; });
                if (alive) ReturnLocked();
            }
        }
    }

    template <typename F> Bytes Collect(F part) const {
        std::lock_guard<std::mutex> guard(mutex);
        Bytes all;
        for (const auto& d : gone) {
            Bytes b = part(*d);
            all.insert(all.end(), b.begin(), b.end());
        }
        if (disk) {
            Bytes b = part(*disk);
            all.insert(all.end(), b.begin(), b.end());
        }
        return all;
    }
};

ModeSwitch::ModeSwitch(Testbed& testbed, SimController& controller, Options options)
    : m_state(std::make_shared<State>(testbed, controller, std::move(options))) {
    std::weak_ptr<State> weak = m_state;
    // The controller takes the command without leaving at once; the switch leaves for it.
    controller.Script(0x05, simcontroller::Reaction::Silence(), SimController::kAlways);
    controller.OnCommand(0x05, [weak](const Bytes& packet) {
        if (std::shared_ptr<State> state = weak.lock()) state->OnSwitch(packet);
    });
    if (m_state->options.connectionSwitchReconnects && controller.Model().switchesConnection)
        controller.OnCommand(0xF8, [weak](const Bytes& packet) {
            if (std::shared_ptr<State> state = weak.lock()) state->OnConnectionSwitch(packet);
        });
    m_state->watcher = std::thread([state = m_state.get()] { state->Watch(); });
}

ModeSwitch::~ModeSwitch() {
    {
        std::lock_guard<std::mutex> guard(m_state->mutex);
        m_state->alive = false;
        m_state->changed.notify_all();
    }
    if (m_state->watcher.joinable()) m_state->watcher.join();
    std::lock_guard<std::mutex> guard(m_state->mutex);
    m_state->disk.reset();
    m_state->gone.clear();
}

void ModeSwitch::Return() {
    std::lock_guard<std::mutex> guard(m_state->mutex);
    m_state->ReturnLocked();
}

void ModeSwitch::Unplug() {
    std::lock_guard<std::mutex> guard(m_state->mutex);
    m_state->UnplugLocked();
}

void ModeSwitch::Plug() {
    std::lock_guard<std::mutex> guard(m_state->mutex);
    if (m_state->inDiskMode || m_state->controller.IsPlugged()) return;
    m_state->controller.Plug();
    m_state->reconnecting = false;
    m_state->changed.notify_all();
}

bool ModeSwitch::InDiskMode() const {
    std::lock_guard<std::mutex> guard(m_state->mutex);
    return m_state->inDiskMode;
}

int ModeSwitch::ConnectionSwitches() const {
    std::lock_guard<std::mutex> guard(m_state->mutex);
    return m_state->connectionSwitches;
}

int ModeSwitch::Switches() const {
    std::lock_guard<std::mutex> guard(m_state->mutex);
    return m_state->switches;
}

std::optional<uint8_t> ModeSwitch::LastMode() const {
    std::lock_guard<std::mutex> guard(m_state->mutex);
    return m_state->lastMode;
}

Bytes ModeSwitch::FotWritten() const {
    return m_state->Collect([](const SimUpgradeDisk& d) { return d.Written(); });
}

Bytes ModeSwitch::UfwWritten() const {
    return m_state->Collect([](const SimUpgradeDisk& d) { return d.UfwWritten(); });
}

bool ModeSwitch::WaitForReturn(int switches, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_state->mutex);
    return m_state->changed.wait_for(lock, timeout, [&] {
        return m_state->switches >= switches && !m_state->inDiskMode;
    });
}

} // namespace simcontroller
