#pragma once
// The simulated controller's state and its emulated USB function.
//
// Threads: umockdev runs the ioctl handler on its own thread with its own GLib main context; every
// touch of a client's ioctl data happens there. Tests call in from their own threads, and a clock
// thread runs delayed work. One mutex guards all state; other threads hand work that concerns the
// host's transfers to the umockdev thread as an idle source ("kick").
#include "Firmware.h"
#include "UsbfsCommon.h"
#include "simcontroller/SimController.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

typedef struct _GMainContext GMainContext;
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;
typedef struct _UMockdevIoctlData UMockdevIoctlData;

namespace simcontroller {

class Core : public std::enable_shared_from_this<Core> {
public:
    using Lock = std::unique_lock<std::mutex>;

    Core(Testbed& testbed, ModelSpec model);
    ~Core();
    void Start();
    void Shutdown();

    const ModelSpec& Model() const { return m_model; }
    std::string DeviceNode() const;
    std::string SysfsPath() const;

    void Script(uint8_t command, Reaction reaction, int times);
    void ClearScripts();
    void OnCommand(uint8_t command, std::function<void(const Bytes&)> observer);
    void SendReports(std::vector<Bytes> reports, milliseconds delay);
    void Unplug();
    void Plug();
    bool IsPlugged() const;

    std::vector<HostFrame> ReceivedFrames() const;
    std::vector<Bytes> ReceivedCommands() const;
    std::vector<TrafficEntry> Traffic() const;
    bool WaitForCommands(size_t count, milliseconds timeout) const;
    bool WaitForTraffic(size_t count, milliseconds timeout) const;
    bool WaitForHostRead(milliseconds timeout) const;
    void ClearRecords();

    bool InterfaceClaimed() const;
    bool KernelDriverBound() const;
    bool EndpointHalted(uint8_t endpoint) const;

    Bytes Profile() const;
    void SetProfile(const Bytes& image);
    void LoadProfile(const Bytes& image);
    Bytes SavedProfile() const;
    Bytes MacroSlot(uint8_t index) const;
    Bytes UpgradeData() const;
    Bytes Setting(uint8_t command) const;
    void SetSetting(uint8_t command, const Bytes& params);
    uint8_t UsbSwitchStatus() const;
    std::optional<Bytes> MacroRecording() const;

    // Entry of umockdev's "handle-ioctl" signal, on the umockdev thread.
    bool HandleIoctl(UMockdevIoctlClient* client);
    // Entry of a kick, on the umockdev thread.
    void RunKick();
    // Runs the observer calls that handled commands left behind; lock not held.
    void RunObservers();
    // Vendor control requests go to this handler (the wireless module's channel).
    void SetVendorControl(SimController::VendorControl handler);

private:
    using Urb = usbfs::Urb;
    using Completion = usbfs::Completion;
    struct HeldReap {
        UMockdevIoctlData* pointer = nullptr;  // the host's urb pointer, resolved
        uint64_t generation = 0;
        bool untilFrame = false;  // a non-blocking reap: ends at the next frame or submission
        bool expired = false;
    };
    struct ClientState {
        UMockdevIoctlClient* client = nullptr;  // referenced
        std::string devnode;
        std::deque<Urb> pending;    // submitted and not complete
        std::deque<Urb> completed;  // waiting to be reaped
        std::optional<HeldReap> held;
        bool justReaped = false;  // the last reap returned a transfer
    };
    struct ScriptEntry {
        Reaction reaction;
        int remaining;
    };
    enum class OutOutcome { Complete, Stall, Hang };

    // usbfs (Usbfs.cpp), on the umockdev thread with the lock held unless said.
    void HandleIoctlLocked(UMockdevIoctlClient* client, std::vector<Completion>& done);
    ClientState& ClientFor(UMockdevIoctlClient* client);
    bool ClientLive(const ClientState& state) const;
    bool HostReading() const;
    void PruneClients();
    long SubmitUrb(ClientState& state, UMockdevIoctlData* arg, int& error);
    long ReapUrb(ClientState& state, UMockdevIoctlData* arg, bool wait, int& error, bool& heldNow);
    long Control(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint16_t length,
                 Bytes& data, int& error);
    usbfs::Interface UsbInterface();
    void Service(std::vector<Completion>& done);
    // Every held non-blocking reap is to be answered now.
    void EndEmptyReaps();
    void Kick();

    // The controller function (Core.cpp), lock held.
    OutOutcome HostReport(const Bytes& report);
    std::optional<Reaction> TakeScript(uint8_t command, bool firstReport);
    void QueueReports(std::vector<Bytes> reports, milliseconds delay);
    void AppendReports(const Bytes& packet, std::vector<Bytes>& reports) const;
    void Record(TrafficEntry::Direction direction, const Bytes& report);
    void At(std::chrono::steady_clock::duration delay, std::function<void()> work);
    void ClockLoop();

    // Presence on the bus (Sysfs.cpp), lock held.
    void PlugLocked();
    void UnplugLocked();
    void AddHidNode();
    void RemoveHidNode();

    Testbed& m_testbed;
    const ModelSpec m_model;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_recorded;
    bool m_shutdown = false;

    Firmware m_firmware;
    std::map<uint8_t, std::deque<ScriptEntry>> m_scripts;
    std::map<uint8_t, std::vector<std::function<void(const Bytes&)>>> m_observers;
    std::vector<std::pair<std::function<void(const Bytes&)>, Bytes>> m_observerCalls;
    SimController::VendorControl m_vendorControl;
    std::vector<HostFrame> m_frames;
    std::vector<Bytes> m_commands;
    std::vector<TrafficEntry> m_traffic;
    std::deque<Bytes> m_inQueue;

    // USB function.
    bool m_plugged = false;
    uint64_t m_plugGeneration = 0;
    bool m_driverBound = false;
    UMockdevIoctlClient* m_claimedBy = nullptr;
    std::set<uint8_t> m_halted;
    std::map<UMockdevIoctlClient*, ClientState> m_clients;
    uint64_t m_urbSequence = 0;
    uint64_t m_reapGeneration = 0;

    // umockdev.
    UMockdevIoctlBase* m_handler = nullptr;
    GMainContext* m_context = nullptr;
    bool m_kickQueued = false;
    std::vector<std::string> m_attachedNodes;
    uint8_t m_port = 0;
    uint8_t m_deviceNumber = 0;
    std::string m_devnode;
    std::string m_syspath;
    std::string m_hidPath;
    bool m_hidPresent = false;
    unsigned m_hidSequence = 0;

    // Delayed work.
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> m_timers;
    std::condition_variable m_clockWake;
    bool m_clockStop = false;
    std::thread m_clock;
};

}  // namespace simcontroller
