#pragma once
// A simulated controller: the firmware side of the controller protocol behind an emulated USB device,
// so that the unchanged device library and the real libusb talk to it. It answers every command from
// its own state, can be scripted to answer otherwise or to fail, sends reports of its own, and
// records every report the host wrote.
#include "simcontroller/Model.h"
#include "simcontroller/Testbed.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace simcontroller {

using std::chrono::milliseconds;

// How the controller treats the next command of a given command byte.
struct Reaction {
    enum class Kind {
        Answer,   // act on the command and answer it as the firmware does, after `delay`
        Silence,  // take the command and do nothing: the host waits in vain
        Packets,  // answer with `packets` (long packets are cut into frames) after `delay`
        Reports,  // answer with the raw `packets` as reports, zero-padded or cut to size, after `delay`
        Stall,    // stall the OUT endpoint on the command's first report
        Hang,     // never complete the OUT transfer of the command's first report (the write times out)
        Unplug,   // take the command, then vanish from the bus while it is in flight
    };
    Kind kind = Kind::Answer;
    milliseconds delay{0};
    std::vector<Bytes> packets;
    bool untilCleared = true;  // Stall: the endpoint stays halted until the host clears it

    static Reaction Answer(milliseconds delay = milliseconds(0)) { return {Kind::Answer, delay, {}, true}; }
    static Reaction Silence() { return {Kind::Silence, {}, {}, true}; }
    static Reaction WithPackets(std::vector<Bytes> packets, milliseconds delay = milliseconds(0)) {
        return {Kind::Packets, delay, std::move(packets), true};
    }
    static Reaction WithReports(std::vector<Bytes> reports, milliseconds delay = milliseconds(0)) {
        return {Kind::Reports, delay, std::move(reports), true};
    }
    static Reaction Stall(bool untilCleared = true) { return {Kind::Stall, {}, {}, untilCleared}; }
    static Reaction Hang() { return {Kind::Hang, {}, {}, true}; }
    static Reaction Unplug() { return {Kind::Unplug, {}, {}, true}; }
};

// What the controller made of one report the host wrote.
enum class FrameVerdict {
    Command,       // completed a command (a short packet, or the last frame of a long one)
    Partial,       // a frame of a long packet that is still incomplete
    BadMark,       // neither a short packet nor a frame
    BadLength,     // length byte too small or larger than the report
    BadSum,
    BadIndex,      // a frame out of sequence (missing, repeated, or no packet under way)
    WrongCommand,  // a frame whose command differs from its packet's first frame
    Unsupported,   // a long packet the firmware cannot take
    Stalled,       // refused with a stall by a script
    Hung,          // left incomplete by a script
};

struct HostFrame {
    Bytes report;
    FrameVerdict verdict;
};

struct TrafficEntry {
    enum class Direction { ToDevice, ToHost };
    Direction direction;
    Bytes report;
};

class Core;

class SimController {
public:
    static constexpr int kAlways = -1;

    // Plugs the controller into the test bed: its sysfs device and its /dev/bus/usb node appear and an
    // "add" event is sent.
    SimController(Testbed& testbed, ModelSpec model);
    ~SimController();
    SimController(const SimController&) = delete;
    SimController& operator=(const SimController&) = delete;

    const ModelSpec& Model() const;
    std::string DeviceNode() const;   // /dev/bus/usb/BBB/DDD of the current plug
    std::string SysfsPath() const;    // /sys/devices/... of the current plug

    // Scripts the next `times` commands of this byte (kAlways: every one until cleared). Scripts of
    // one byte are used in the order given.
    void Script(uint8_t command, Reaction reaction, int times = 1);
    void ClearScripts();

    // Sends a packet of the controller's own: a short packet in one report, a long packet as frames.
    // A packet the report size cannot carry throws std::invalid_argument.
    void SendPacket(const Bytes& packet, milliseconds delay = milliseconds(0));
    // Sends raw reports, each zero-padded to the report size (a longer one is refused).
    void SendReports(const std::vector<Bytes>& reports, milliseconds delay = milliseconds(0));

    // Leaves the bus: transfers in flight fail as the device being gone, every later request fails
    // with ENODEV, and a "remove" event is sent.
    void Unplug();
    // Comes back under a new device number, as after re-plugging.
    void Plug();
    bool IsPlugged() const;

    // What the host did, in order.
    std::vector<HostFrame> ReceivedFrames() const;
    std::vector<Bytes> ReceivedCommands() const;  // short packets and reassembled long packets
    std::vector<TrafficEntry> Traffic() const;     // reports in both directions as they passed
    bool WaitForCommands(size_t count, milliseconds timeout) const;
    bool WaitForTraffic(size_t count, milliseconds timeout) const;
    // Waits until the host has a transfer pending on the IN endpoint, that is, waits for a report.
    bool WaitForHostRead(milliseconds timeout) const;
    void ClearRecords();

    // USB state as the host left it.
    bool InterfaceClaimed() const;
    bool KernelDriverBound() const;
    bool EndpointHalted(uint8_t endpoint) const;

    // The controller's memory, in its own byte order.
    Bytes Profile() const;
    void SetProfile(const Bytes& image);   // fills the size and CRC fields itself
    Bytes SavedProfile() const;            // the image as last saved by command 0x0E
    Bytes MacroSlot(uint8_t index) const;  // the stored definition payload of one slot
    Bytes UpgradeData() const;             // firmware bytes received since the last upgrade begin

    // Builders with correct lengths and sums, for scripted replies and reports.
    static Bytes ShortPacket(uint8_t command, const Bytes& params);
    static Bytes LongPacket(uint8_t command, const Bytes& payload);

private:
    std::shared_ptr<Core> m_core;
};

}  // namespace simcontroller
