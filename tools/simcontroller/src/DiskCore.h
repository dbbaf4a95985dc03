#pragma once
// The simulated upgrade disk's state: its SCSI command set, the SG_IO requests of its block node and
// the usbfs requests of its USB node, where bulk-only transport carries the same commands.
//
// Threads: umockdev runs the ioctl handler on its own thread with its own GLib main context, and every
// touch of a client's ioctl data happens there. Tests call in from their own threads. One mutex guards
// all state; work for the host's transfers that a test thread starts (an unplug) is handed to the
// umockdev thread as an idle source ("kick").
#include "UsbfsCommon.h"
#include "simcontroller/UpgradeDisk.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>

typedef struct _GMainContext GMainContext;
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;
typedef struct _UMockdevIoctlData UMockdevIoctlData;

namespace simcontroller {

// Fixed-format sense data of a current error.
Bytes DiskFixedSense(uint8_t key, uint8_t asc, uint8_t ascq);

class DiskCore : public std::enable_shared_from_this<DiskCore> {
public:
    using Lock = std::unique_lock<std::mutex>;

    DiskCore(Testbed& testbed, UpgradeDiskSpec spec);
    ~DiskCore();
    void Start();
    void Shutdown();

    const UpgradeDiskSpec& Spec() const { return m_spec; }
    std::string DiskNode() const;
    std::string DiskSysfsPath() const;
    std::string UsbNode() const;
    std::string UsbSysfsPath() const;

    void Script(uint8_t opcode, DiskReaction reaction, int times);
    void ClearScripts();
    void Unplug();
    void Plug();
    bool IsPlugged() const;
    std::vector<DiskCommand> Commands() const;
    Bytes Written() const;
    Bytes UfwWritten() const;
    int UfwImagesWritten() const;
    void ClearRecords();
    bool StorageDriverBound() const;
    bool InterfaceClaimed() const;

    // Entry of umockdev's "handle-ioctl" signal, on the umockdev thread.
    bool HandleIoctl(UMockdevIoctlClient* client);
    // Entry of a kick or of a reap's pause, on the umockdev thread.
    void RunKick();
    void ReapPauseOver(UMockdevIoctlClient* client, uint64_t generation);

private:
    // One command through either transport (DiskScsi.cpp).
    struct Exchange {
        DiskTransport transport = DiskTransport::SgIo;
        Bytes cdb;
        bool toDevice = false;
        Bytes dataOut;             // what the host sent
        uint32_t dataInLength = 0; // what the host takes at most
        enum class Result { Done, Failed, TimedOut, Gone } result = Result::Done;
        uint8_t status = 0;
        Bytes dataIn;
        Bytes sense; // fixed-format sense data after CHECK CONDITION
    };
    struct ScriptEntry {
        DiskReaction reaction;
        int remaining;
    };

    using Urb = usbfs::Urb;
    using Completion = usbfs::Completion;
    struct HeldReap {
        UMockdevIoctlData* pointer = nullptr; // the host's urb pointer, resolved
        uint64_t generation = 0;
        bool wait = false;
    };
    struct ClientState {
        UMockdevIoctlClient* client = nullptr; // referenced
        std::string devnode;
        std::deque<Urb> pending; // submitted, not complete: an IN transfer the disk has nothing for
        std::deque<Urb> completed;
        std::optional<HeldReap> held;
    };

    // Bulk-only transport of the USB function.
    enum class Stage { Command, DataOut, DataIn, Status, Halted };
    struct Bulk {
        Stage stage = Stage::Command;
        uint32_t tag = 0;
        uint32_t expected = 0; // the command wrapper's data length
        bool toHost = false;
        Bytes cdb;
        Bytes dataOut;
        Bytes dataIn;
        size_t dataInSent = 0;
        uint8_t status = 0;
        uint32_t residue = 0;
        Exchange::Result result = Exchange::Result::Done;
    };

    // The disk (DiskScsi.cpp), lock held.
    bool FilterAllows(uint8_t opcode) const;
    void Execute(Exchange& exchange);
    void Answer(Exchange& exchange);
    // The chip vendor's commands (DiskVendor.cpp).
    void VendorIdentity(Exchange& exchange);
    void VendorUfwWrite(Exchange& exchange);
    void Record(DiskTransport transport, const Bytes& cdb, const Bytes& data, DiskCommand::Outcome outcome);

    // The block node (DiskSgIo.cpp), lock held.
    void SgIo(UMockdevIoctlClient* client, std::vector<Completion>& done);

    // The USB node (DiskUsbfs.cpp), lock held unless said.
    void Usbfs(UMockdevIoctlClient* client, std::vector<Completion>& done);
    ClientState& ClientFor(UMockdevIoctlClient* client);
    bool UsbClientLive(const ClientState& state) const;
    void PruneClients();
    long SubmitUrb(ClientState& state, UMockdevIoctlData* arg, int& error);
    long ReapUrb(ClientState& state, UMockdevIoctlData* arg, bool wait, int& error, bool& held);
    long Control(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint16_t length,
                 Bytes& data, int& error);
    usbfs::Interface UsbInterface();
    void BulkOut(ClientState& state, Urb urb, const Bytes& bytes);
    void BulkIn(ClientState& state, Urb urb);
    void RunBulkCommand();
    void Service(std::vector<Completion>& done);
    void ArmReapPause(const ClientState& state);
    void Kick();

    // Presence (DiskSysfs.cpp), lock held.
    void PlugLocked();
    void UnplugLocked();
    void DetachStorageDriver();
    void AttachStorageDriver();

    Testbed& m_testbed;
    const UpgradeDiskSpec m_spec;
    mutable std::mutex m_mutex;
    bool m_shutdown = false;

    std::map<uint8_t, std::deque<ScriptEntry>> m_scripts;
    std::vector<DiskCommand> m_commands;
    Bytes m_written;
    Bytes m_pendingSense; // for the next REQUEST SENSE

    // A UFW image being written: its announced payload, the bytes so far and which of them arrived.
    struct UfwWrite {
        bool begun = false;
        uint32_t length = 0;
        uint32_t crc = 0;
        Bytes data;
        std::vector<bool> received;
    } m_ufw;
    Bytes m_ufwWritten;
    int m_ufwImages = 0;

    bool m_plugged = false;
    bool m_driverBound = false;
    UMockdevIoctlClient* m_claimedBy = nullptr;
    std::set<uint8_t> m_halted;
    Bulk m_bulk;
    std::map<UMockdevIoctlClient*, ClientState> m_clients;
    uint64_t m_reapGeneration = 0;

    // umockdev.
    UMockdevIoctlBase* m_handler = nullptr;
    GMainContext* m_context = nullptr;
    bool m_kickQueued = false;
    std::vector<std::string> m_attachedNodes;
    std::set<std::string> m_diskNodes; // every block node name the disk had, current and past
    uint8_t m_port = 0;
    uint8_t m_deviceNumber = 0;
    unsigned m_diskIndex = 0;
    std::string m_diskNode;
    std::string m_usbNode;
    std::vector<std::string> m_sysfsDevices; // parents first
};

}  // namespace simcontroller
