#pragma once
// libFenduro: raw access to the controller's mass-storage upgrade disk. Six C exports, bound by name at
// run time; the typedefs are the forms GetProcAddress results are cast to. Every function reports
// failure by its result alone: -1, NULL or FALSE.
#include <windows.h>

extern "C" {

// The device number of the drive whose letter is the text's first character: 0 to 0xFFFF a physical
// disk, 0x10000 + n CD-ROM device n; -1 for none.
int fenduro_GetDrvID(LPCWSTR drive);
// Opens a device by number for reading and writing; NULL for -1, 0x20000 and above, or a failed open.
HANDLE fenduro_Open(int deviceNumber);
// Opens the drive whose letter is the text's first character, as fenduro_Open opens a device.
HANDLE fenduro_OpenByDrv(LPCWSTR drive);
// The device's vendor, product and revision texts run together (their padding kept) into `identity`
// (200 wide characters with the terminator); TRUE only for a device on USB, the buffer untouched
// otherwise.
BOOL fenduro_GetInfo(HANDLE device, LPWSTR identity);
// One SCSI command (at most 16 bytes) with its data; the low byte of `direction` is the pass-through
// direction (SCSI_IOCTL_DATA_OUT, _IN or _UNSPECIFIED). Up to ten attempts 20 ms apart, ending early
// when the device no longer exists. TRUE when the device request succeeded; the SCSI status is not
// judged.
BOOL fenduro_Request(HANDLE device, int direction, const BYTE* command, int commandLength, LPVOID data,
                     DWORD dataLength);
// Closes a handle of the two open functions; NULL is ignored.
void fenduro_Close(HANDLE device);

typedef int (*PFN_fenduro_GetDrvID)(LPCWSTR);
typedef HANDLE (*PFN_fenduro_Open)(int);
typedef HANDLE (*PFN_fenduro_OpenByDrv)(LPCWSTR);
typedef BOOL (*PFN_fenduro_GetInfo)(HANDLE, LPWSTR);
typedef BOOL (*PFN_fenduro_Request)(HANDLE, int, const BYTE*, int, LPVOID, DWORD);
typedef void (*PFN_fenduro_Close)(HANDLE);
}
