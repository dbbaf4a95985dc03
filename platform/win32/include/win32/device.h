#pragma once
// Device-change notifications for USB devices, and the logical drives.
#include <functional>
#include <string>

#include "win32/messages.h" // WM_DEVICECHANGE
#include "win32/types.h"

#define DBT_DEVNODES_CHANGED 0x0007
#define DBT_QUERYCHANGECONFIG 0x0017
#define DBT_CONFIGCHANGED 0x0018
#define DBT_CONFIGCHANGECANCELED 0x0019
#define DBT_DEVICEARRIVAL 0x8000
#define DBT_DEVICEQUERYREMOVE 0x8001
#define DBT_DEVICEQUERYREMOVEFAILED 0x8002
#define DBT_DEVICEREMOVEPENDING 0x8003
#define DBT_DEVICEREMOVECOMPLETE 0x8004
#define DBT_DEVICETYPESPECIFIC 0x8005
#define DBT_CUSTOMEVENT 0x8006
#define DBT_USERDEFINED 0xFFFF

#define DBT_DEVTYP_OEM 0x00000000
#define DBT_DEVTYP_VOLUME 0x00000002
#define DBT_DEVTYP_PORT 0x00000003
#define DBT_DEVTYP_DEVICEINTERFACE 0x00000005
#define DBT_DEVTYP_HANDLE 0x00000006

#define DEVICE_NOTIFY_WINDOW_HANDLE 0x00000000
#define DEVICE_NOTIFY_SERVICE_HANDLE 0x00000001
#define DEVICE_NOTIFY_ALL_INTERFACE_CLASSES 0x00000004

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

typedef struct _DEV_BROADCAST_HDR {
    DWORD dbch_size;
    DWORD dbch_devicetype;
    DWORD dbch_reserved;
} DEV_BROADCAST_HDR, *PDEV_BROADCAST_HDR;

// dbcc_name runs past the record: dbcc_size counts the whole name and its terminator.
typedef struct _DEV_BROADCAST_DEVICEINTERFACE_W {
    DWORD dbcc_size;
    DWORD dbcc_devicetype;
    DWORD dbcc_reserved;
    GUID dbcc_classguid;
    WCHAR dbcc_name[1];
} DEV_BROADCAST_DEVICEINTERFACE_W, *PDEV_BROADCAST_DEVICEINTERFACE_W;
typedef DEV_BROADCAST_DEVICEINTERFACE_W DEV_BROADCAST_DEVICEINTERFACE;
typedef PDEV_BROADCAST_DEVICEINTERFACE_W PDEV_BROADCAST_DEVICEINTERFACE;

#ifndef PLATFORM_WIN32_GUID_DEVINTERFACE_USB_DEVICE
#define PLATFORM_WIN32_GUID_DEVINTERFACE_USB_DEVICE
// A5DCBF10-6530-11D2-901F-00C04FB951ED
inline constexpr GUID GUID_DEVINTERFACE_USB_DEVICE = {
    0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
#endif

// Filter: a DEV_BROADCAST_DEVICEINTERFACE_W of GUID_DEVINTERFACE_USB_DEVICE, flags
// DEVICE_NOTIFY_WINDOW_HANDLE. From then on every USB device that arrives or leaves (root hubs excepted)
// is sent to the window as WM_DEVICECHANGE with DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE and a
// DEV_BROADCAST_DEVICEINTERFACE_W valid during the call, named
// "\\?\USB#VID_vvvv&PID_pppp#<bus>&<port path>#{a5dcbf10-6530-11d2-901f-00c04fb951ed}" (upper-case
// hexadecimal, ports joined by '.'), the same text at arrival and removal. Devices present at
// registration are not announced (their removal is). A device with a mass-storage interface is announced
// once its disk has appeared below it, waiting at most 5 s. One message is sent at a time, from a thread
// of the registration, and each send is waited for.
HDEVNOTIFY RegisterDeviceNotificationW(HANDLE recipient, LPVOID filter, DWORD flags);
// Returns at once; a notification being sent finishes (or is answered 0 when the window has gone).
BOOL UnregisterDeviceNotification(HDEVNOTIFY handle);

// Bit 0 = A. "C:" is the root file system; removable disks (removable = 1, or on USB) and optical
// drives get letters from D: upward in the order first seen, kept while the device stays. The table is
// read anew from sysfs at every call.
DWORD GetLogicalDrives();
// "C:\\\0D:\\\0...\0". Returns the length without the final terminator; when the buffer is too small
// (a size of 0 included), the size it needs.
DWORD GetLogicalDriveStringsW(DWORD bufferLength, LPWSTR buffer);
// DRIVE_FIXED for C:, DRIVE_REMOVABLE or DRIVE_CDROM for a drive of the table, DRIVE_NO_ROOT_DIR for
// any other root. NULL names the current folder's drive (C:).
UINT GetDriveTypeW(LPCWSTR rootPathName);

namespace platform::win32 {
// The configuration manager's re-enumeration: compares the USB devices in sysfs with what every
// registration knows and queues the arrivals and removals its hotplug stream has not delivered. Returns
// once they are queued.
void RescanUsbDevices();
// The block device behind a drive letter of the table ('D' → "/dev/sdb"); empty for C: and for letters
// that name no drive.
std::string DriveLetterToDeviceNode(wchar_t letter);
} // namespace platform::win32

namespace platform::test {
// Replaces the send of each device-change notification: `sink` is called on the notifier thread with the
// window, the wParam and the record, and its result stands for the window's answer. Null restores
// SendMessageW.
void SetDeviceChangeSink(
    std::function<LRESULT(HWND window, WPARAM event, const DEV_BROADCAST_DEVICEINTERFACE_W* record)> sink);
} // namespace platform::test
