#pragma once
// Device-information sets of the present devices, with their setup class and hardware identifiers.
//
// Present devices come from sysfs in a stable order: the USB devices by bus and port path (root hubs
// left out), then each top-level application collection of each HID interface of those devices, in
// the same device order, by interface and in report-descriptor order.
//   USB device:     class "USB", identifiers "USB\VID_vvvv&PID_pppp&REV_rrrr", "USB\VID_vvvv&PID_pppp"
//   HID collection: class "HIDClass", identifiers "HID\VID_vvvv&PID_pppp&REV_rrrr[&Colnn]",
//                   "HID\VID_vvvv&PID_pppp[&Colnn]", "HID\VID_vvvv&UP:uuuu_U:uuuu",
//                   "HID_DEVICE_UP:uuuu_U:uuuu", "HID_DEVICE"
// (upper-case hexadecimal; "&Colnn" from 01 only when the interface has several collections; UP and
// U are the collection's usage page and usage). An interface whose HID driver has been detached (the
// device library claims it) keeps the collections read for it while its USB device stays: they are
// read when the layer starts, at every USB arrival and at every listing.
#include <windows.h>

typedef PVOID HDEVINFO;

typedef struct _SP_DEVINFO_DATA {
    DWORD cbSize;
    GUID ClassGuid;
    DWORD DevInst;
    ULONG_PTR Reserved;
} SP_DEVINFO_DATA, *PSP_DEVINFO_DATA;

#define DIGCF_DEFAULT 0x00000001
#define DIGCF_PRESENT 0x00000002
#define DIGCF_ALLCLASSES 0x00000004
#define DIGCF_PROFILE 0x00000008
#define DIGCF_DEVICEINTERFACE 0x00000010

#define SPDRP_DEVICEDESC 0x00000000
#define SPDRP_HARDWAREID 0x00000001
#define SPDRP_COMPATIBLEIDS 0x00000002
#define SPDRP_CLASS 0x00000007
#define SPDRP_CLASSGUID 0x00000008

#ifndef REG_SZ
#define REG_NONE 0
#define REG_SZ 1
#define REG_MULTI_SZ 7
#endif

// Setup classes of the devices listed.
inline constexpr GUID GUID_DEVCLASS_USB = {
    0x36FC9E60, 0xC465, 0x11CF, {0x80, 0x56, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_DEVCLASS_HIDCLASS = {
    0x745A17A0, 0x74D3, 0x11D0, {0xB6, 0xFE, 0x00, 0xA0, 0xC9, 0x0F, 0x57, 0xDA}};

// Only the listing of every present device is offered: class null (or ignored), enumerator null,
// flags DIGCF_ALLCLASSES | DIGCF_PRESENT. Other flags: ERROR_INVALID_FLAGS; an enumerator:
// ERROR_NOT_SUPPORTED. INVALID_HANDLE_VALUE on failure. The window is not used.
HDEVINFO SetupDiGetClassDevsW(const GUID* classGuid, PCWSTR enumerator, HWND parent, DWORD flags);
// The member at `index` (from 0) into *data, whose cbSize must be sizeof(SP_DEVINFO_DATA); FALSE
// with ERROR_NO_MORE_ITEMS after the last.
BOOL SetupDiEnumDeviceInfo(HDEVINFO set, DWORD index, PSP_DEVINFO_DATA data);
// SPDRP_CLASS as REG_SZ, SPDRP_HARDWAREID as REG_MULTI_SZ (wchar_t texts, the list ended by an empty
// one). A buffer of fewer bytes than needed (none included) fails with ERROR_INSUFFICIENT_BUFFER and
// the size in *requiredSize; another property fails with ERROR_INVALID_DATA.
BOOL SetupDiGetDeviceRegistryPropertyW(HDEVINFO set, PSP_DEVINFO_DATA data, DWORD property,
                                       PDWORD regDataType, PBYTE buffer, DWORD bufferSize,
                                       PDWORD requiredSize);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set);

namespace platform::test {
// Starts the layer again, as when it is loaded: forgets every collection read so far and reads the
// present ones (after a test bed has taken the place of sysfs). Arrivals are read as the device
// notifications announce them, so a test that waits for one registers a notification.
void RestartDeviceListing();
// The USB arrivals whose collections the layer has read (a running count).
unsigned DeviceListingArrivalsRead();
} // namespace platform::test
