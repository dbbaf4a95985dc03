#pragma once
// A simulated controller: the firmware side of the controller protocol behind an emulated USB device,
// so that the unchanged device library and the real libusb talk to it. It answers every command from
// its own state, can be scripted to answer otherwise or to fail, sends reports of its own, and
// records every report the host wrote.
#include "simcontroller/Model.h"
#include "simcontroller/Testbed.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

    // Calls `observer` with the whole packet each time the controller has handled a command of this
    // byte (answered, scripted or silenced), after its answer is queued. Observers run on the
    // controller's own thread with nothing locked: they may use this controller (Unplug, Plug,
    // SendPacket ...) but must not wait for the host. Observers stay until the controller is gone.
    void OnCommand(uint8_t command, std::function<void(const Bytes& packet)> observer);

    // ---- vendor control requests to the device (the wireless module's channel, simcontroller/Wireless.h)
    // Answers control requests of the vendor type: the reply's length, or -1 with error set; data holds
    // the OUT bytes on entry and the IN bytes on return. Called on umockdev's thread with the
    // controller's state locked: the handler must not call back into this controller.
    using VendorControl = std::function<long(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index,
                                             uint16_t length, Bytes& data, int& error)>;
    void SetVendorControl(VendorControl handler);
    // ---- end vendor control requests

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
    // Why the controller would refuse the image as its stored profile (another size than the model's,
    // a size field or CRC that does not match); empty when it would take it.
    static std::string ProfileImageFault(const ModelSpec& model, const Bytes& image);
    // The image, byte for byte, as the stored and saved profile, as if written and saved before; an
    // image ProfileImageFault refuses throws std::invalid_argument.
    void LoadProfile(const Bytes& image);
    Bytes MacroSlot(uint8_t index) const;  // the stored definition payload of one slot
    Bytes UpgradeData() const;             // firmware bytes received since the last upgrade begin
    // The parameter bytes a setting command answers with (0x04 power, 0x19 test mode, 0xD2, 0xD4,
    // 0xE1 mode, 0xF6 rate, 0xF7 step accuracy, 0xF8 smart flags, 0xFA wireless); empty for others.
    Bytes Setting(uint8_t command) const;
    static std::vector<uint8_t> SettingCommands();  // every command Setting answers for, in order
    void SetSetting(uint8_t command, const Bytes& params);
    uint8_t UsbSwitchStatus() const;        // the connection switch set by A5 05 F8 v
    // The four trigger-parameter bytes and the repeat value (low byte first) of the macro recording
    // under way, or nothing.
    std::optional<Bytes> MacroRecording() const;

    // Reports of the controller's own. Multi-byte values go big-endian, as the firmware sends them.
    struct InputState {
        uint32_t keys = 0;
        int16_t lx = 0, ly = 0, rx = 0, ry = 0;
        uint8_t value15 = 0, value16 = 0;
        std::array<uint8_t, 12> middle{};  // report bytes 17 to 28
        uint16_t value29 = 0;
    };
    void SendInputReport(const InputState& state, milliseconds delay = milliseconds(0));  // A5 20 02 ...
    void SendKeyDown(uint32_t keys, uint8_t state, milliseconds delay = milliseconds(0)); // A5 0C 02 ...
    void SendScreenRecordNotice(uint8_t value, milliseconds delay = milliseconds(0));     // A5 05 FC v
    void SendMacroRecordFrame(const std::array<uint8_t, 14>& frame, milliseconds delay = milliseconds(0));

    // Builders with correct lengths and sums, for scripted replies and reports.
    static Bytes ShortPacket(uint8_t command, const Bytes& params);
    static Bytes LongPacket(uint8_t command, const Bytes& payload);
    static Bytes InputReport(const InputState& state);
    static Bytes KeyDownReport(uint32_t keys, uint8_t state);

private:
    std::shared_ptr<Core> m_core;
};

}  // namespace simcontroller
