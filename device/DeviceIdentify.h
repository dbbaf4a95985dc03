#pragma once
// The identification tables of the device library: USB ids, the start-up search list, device names of
// notifications, controller marks by edition, mode-reply versions and upgrade-disk product codes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "transport/UsbMonitor.h" // UsbIdPair

namespace device_identify {

enum class UsbKind { Controller, UpgradeDisk, Receiver, StartupOnly };

struct UsbIdRow {
    uint16_t vendorId;
    uint16_t productId;
    UsbKind kind;
    int32_t type; // the device type for Controller and Receiver rows
};

// Every row of the USB id table, in its order.
std::span<const UsbIdRow> UsbIdTable();
// The row of a pair, null when the pair is not in the table.
const UsbIdRow* FindUsbId(uint16_t vendorId, uint16_t productId);
// The ten pairs of the start-up search, in the order it lists them.
std::vector<UsbIdPair> StartupSearchPairs();

// Reads vendor and product id from a notification's device name, which must be longer than three
// characters and hold "#VID_xxxx&PID_xxxx#" (four hexadecimal digits each); false otherwise.
bool ParseUsbDeviceName(const wchar_t* name, uint16_t& vendorId, uint16_t& productId);

// The skin settings beside the program, which hold the edition.
std::wstring SkinIniPath();

// The edition setting: integer Skin of section General of the file (0 when missing or empty).
int32_t ReadEdition(const std::wstring& skinIniPath);

// One row of the controller model table.
struct ModelRow {
    int32_t edition;
    const wchar_t* mark;
    int32_t model;                  // VEXO_ model number
    const wchar_t* callbackOwner;   // the class name the receive callbacks are registered under
};
// The row whose edition and mark (whole text, case-sensitive) match; null for any other.
const ModelRow* FindModelByMark(int32_t edition, const std::wstring& mark);

// The version text of a 16-byte mode reply for the model, and of a 19-byte mode reply.
std::wstring ModeReplyVersion(int32_t model, std::span<const uint8_t> reply);
std::wstring ModeReply2Version(std::span<const uint8_t> reply);
// Whether a decoded reply counts: byte 3 or 4 (16 bytes), byte 3, 5 or 7 (19 bytes) not zero.
bool ModeReplyAccepted(std::span<const uint8_t> reply);
bool ModeReply2Accepted(std::span<const uint8_t> reply);

// The device type of an upgrade disk's product code under the edition; "KQ7R" gives 8 while only the
// second library has recognised the disk, 9 otherwise. -1 for anything else.
int32_t DeviceTypeOfProductCode(int32_t edition, const std::string& code, bool secondLibraryOnly);

// Whether the manager announces a device of this type with WM_PLUGDEVICE once its object is built.
bool TypeAnnouncedOnArrival(int32_t type);

// The identification passes: library file name and check image, and whether a find there clears the
// "second library only" flag.
struct IdentifyPass {
    const wchar_t* library;
    int32_t checkImage;
    bool clearsSecondLibraryOnly;
};
std::span<const IdentifyPass> IdentifyPasses();

// Name of a device-change event code or device type for the log, empty for an unknown one.
const char* DeviceEventName(uint32_t event);
const char* DeviceHeaderTypeName(uint32_t type);

} // namespace device_identify
