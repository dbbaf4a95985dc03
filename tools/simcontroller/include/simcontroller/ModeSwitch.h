#pragma once
// A controller's changes of USB identity during a firmware upgrade: on the switch command (0x05) the
// controller takes the command, leaves the bus shortly after, and its upgrade disk arrives in its
// place; on Return, or by itself once the disk took what it waits for, the disk leaves and the
// controller comes back.
#include "simcontroller/SimController.h"
#include "simcontroller/UpgradeDisk.h"

#include <chrono>
#include <memory>
#include <optional>

namespace simcontroller {

class ModeSwitch {
public:
    struct Options {
        UpgradeDiskSpec disk;           // the identity the controller's upgrade disk shows
        bool diskAppears = true;        // false: the controller leaves and no disk comes
        // Return by itself once the disk took this many bytes of vendor (FOT) writes …
        std::optional<size_t> returnAfterFotBytes;
        // … or once it took this many UFW images …
        std::optional<int> returnAfterUfwImages;
        // … or once it took FOT bytes and no more came for this long (a FOT file of any size).
        std::optional<std::chrono::milliseconds> returnAfterFotIdle;
        std::chrono::milliseconds switchDelay{100};  // between the switch command and leaving the bus
        std::chrono::milliseconds returnDelay{200};  // between the last write and the return
        // A model that switches its connection (A5 05 F8 v, ModelSpec::switchesConnection) leaves the bus
        // shortly after that command and comes back on the connection chosen, this long after.
        bool connectionSwitchReconnects = false;
        std::chrono::milliseconds reconnectDelay{500};
    };

    // Watches the controller's switch command; both must outlive the switch.
    ModeSwitch(Testbed& testbed, SimController& controller, Options options);
    ~ModeSwitch();
    ModeSwitch(const ModeSwitch&) = delete;
    ModeSwitch& operator=(const ModeSwitch&) = delete;

    // The disk leaves and the controller comes back; nothing when the controller is on the bus.
    void Return();
    bool InDiskMode() const;
    // As a user pulls the cable: whichever of the controller and its upgrade disk is on the bus leaves,
    // and an upgrade under way is forgotten.
    void Unplug();
    // The cable goes back in: the controller arrives in normal mode; nothing when it is on the bus.
    void Plug();
    // How often the controller came back from a connection switch.
    int ConnectionSwitches() const;
    // How often the controller switched, and the mode byte of the last switch command.
    int Switches() const;
    std::optional<uint8_t> LastMode() const;
    // What the upgrade disks of every switch took, in order.
    Bytes FotWritten() const;
    Bytes UfwWritten() const;
    // Waits until the controller is back on the bus after at least `switches` switches.
    bool WaitForReturn(int switches, std::chrono::milliseconds timeout) const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace simcontroller
