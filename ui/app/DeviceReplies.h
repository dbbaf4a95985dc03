#pragma once
// The device library's reply blocks as the main windows read them, the binding of the device
// library's own free function, and the rules on the connected controller's facts.
#include <cstdint>
#include <string>

#include <windows.h>

struct stGlobalParam;
class IDevice;

namespace device_replies {

// The free function of the device library that allocated the blocks: the one the windows' single
// release point uses (DeviceBlocks.h). The application object binds it when the library is loaded;
// until then (and after the unload) a block is not released at all.
using BlockRelease = void (*)(void* block);
void SetBlockRelease(BlockRelease release);

// The arrived device and its type and model in the application record.
void StoreConnectedDevice(IDevice& device, stGlobalParam& record);

// The upgrade-mode disks and receivers, which the windows can only upgrade and which are ready at once.
inline bool IsUpgradeOnlyType(int type) {
    return (type >= 11 && type <= 16) || (type >= 19 && type <= 21) || (type >= 23 && type <= 25);
}
// The device types whose connect click shows only the firmware functions: those and type 18.
inline bool HasFirmwareLayoutOnly(int type) {
    return IsUpgradeOnlyType(type) || type == 18;
}

// The profile lengths the connected controller can have; any other is refused.
bool IsKnownProfileSize(int size);
// The profile length a protocol code implies (0x34/0x35 240, 0x36 280, 0x37 484), 0 for another code.
int ProfileSizeForProtocol(int protocolCode);
bool IsKnownProtocol(int protocolCode);

// The 8 UUID bytes at block offsets 3 to 10 as 16 upper-case hexadecimal digits.
std::string FormatDeviceUUID(const uint8_t* block);

struct ProfileSizeReply {
    int boardLength;
    int profileLength;
    int defLength;
};
// The three little-endian 16-bit words at bytes 3-4, 5-6 and 7-8.
ProfileSizeReply ReadProfileSize(const uint8_t* block);

// Byte 3 of the wireless-flag reply: 0 means the controller talks over the air.
inline bool IsWirelessReply(const uint8_t* block) {
    return block[3] == 0;
}

// The firmware version texts of the upgrade-only rule are hexadecimal numbers ("2A0000"): the leading
// hexadecimal digits are read as one. The layout for a full-featured model needs a version above
// 292828, read the same way, so a text of decimal digits only compares as it reads.
bool IsVersionAboveFeatureThreshold(const wchar_t* version);

// The connection's questions to a controller of device type 0 other than the Torvy2 receiver, all
// queued so that the window's thread never waits for the controller: the protocol code first, then
// the UUID, the wireless flag, the profile size and the mode. The protocol code's reply finishes the
// connection: the profile size follows the code unless the controller named one it knows, and the
// profile is requested (not of the Torvy2, which needs none), whose report readies the button.
class CConnectionQuestions {
public:
    enum class Outcome {
        NotWaiting,        // no connection waits for the code: a later answer only updates it
        Ready,             // finished, and the connect button can be ready now
        ProfileRequested,  // finished; the profile report readies the button
    };

    // Stores the version the device library holds and queues the questions.
    void Ask(IDevice& device, stGlobalParam& record, int model);
    // A profile size the controller named (and the record took) while the connection waits.
    void OnProfileSizeStored() { m_bSizeNamed = m_bWaiting; }
    // After the code's reply was stored in the record.
    Outcome OnProtocolCode(stGlobalParam& record);
    // A controller arrived (whatever is asked of it).
    void Arrived() { m_bPresent = true; }
    // Removal: a reply still on its way finishes nothing.
    void Forget() { m_bWaiting = m_bPresent = false; }
    bool Waiting() const { return m_bWaiting; }
    // Between an arrival and its removal: a report handled after the removal readies nothing.
    bool Present() const { return m_bPresent; }

private:
    IDevice* m_pDevice = nullptr;
    int m_nModel = 0;
    bool m_bWaiting = false;
    bool m_bSizeNamed = false;
    bool m_bPresent = false;
};

// The profile report's two sensor keys in the log, for protocols 0x35 to 0x37.
void LogProfileReport(const uint8_t* block, int protocolCode);

// The replies both windows store the same way, each from a non-null block.
void StoreDeviceUUID(const uint8_t* block);
// False, storing nothing, for a profile length no layout exists for.
bool StoreProfileSize(const uint8_t* block, stGlobalParam& record);
void StoreProtocolCode(const uint8_t* block, stGlobalParam& record);

} // namespace device_replies
