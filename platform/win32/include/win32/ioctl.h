#pragma once
// DeviceIoControl and the storage requests of the device names "\\.\X:", "\\.\PHYSICALDRIVEn" and
// "\\.\CDROMn" (opened with CreateFileW; the storage layer, platform/storage, serves them). Records have
// native layouts: size fields are set with sizeof.
#include "win32/file.h"
#include "win32/types.h"


#define FILE_DEVICE_CD_ROM 0x00000002
#define FILE_DEVICE_DISK 0x00000007

#define IOCTL_STORAGE_GET_DEVICE_NUMBER 0x002D1080
#define IOCTL_STORAGE_QUERY_PROPERTY 0x002D1400
#define IOCTL_SCSI_PASS_THROUGH_DIRECT 0x0004D014

// The pass-through's data direction (DataIn).
#define SCSI_IOCTL_DATA_OUT 0
#define SCSI_IOCTL_DATA_IN 1
#define SCSI_IOCTL_DATA_UNSPECIFIED 2

typedef BYTE BOOLEAN;

typedef struct _STORAGE_DEVICE_NUMBER {
    DWORD DeviceType;      // FILE_DEVICE_DISK or FILE_DEVICE_CD_ROM
    DWORD DeviceNumber;    // n of "\\.\PHYSICALDRIVEn" or "\\.\CDROMn"
    DWORD PartitionNumber; // 0 for a whole disk, 0xFFFFFFFF for a device without partitions
} STORAGE_DEVICE_NUMBER, *PSTORAGE_DEVICE_NUMBER;

typedef enum _STORAGE_PROPERTY_ID { StorageDeviceProperty = 0 } STORAGE_PROPERTY_ID;
typedef enum _STORAGE_QUERY_TYPE { PropertyStandardQuery = 0 } STORAGE_QUERY_TYPE;

typedef struct _STORAGE_PROPERTY_QUERY {
    STORAGE_PROPERTY_ID PropertyId;
    STORAGE_QUERY_TYPE QueryType;
    BYTE AdditionalParameters[1];
} STORAGE_PROPERTY_QUERY, *PSTORAGE_PROPERTY_QUERY;

typedef enum _STORAGE_BUS_TYPE {
    BusTypeUnknown = 0,
    BusTypeScsi = 1,
    BusTypeUsb = 7,
    BusTypeSata = 11,
    BusTypeNvme = 17,
} STORAGE_BUS_TYPE;

// Followed by the NUL-terminated texts its offsets point to (an offset of 0: absent). Size is the size
// of the whole answer, also when the output buffer took only its beginning.
typedef struct _STORAGE_DEVICE_DESCRIPTOR {
    DWORD Version;
    DWORD Size;
    BYTE DeviceType; // the SCSI peripheral device type
    BYTE DeviceTypeModifier;
    BOOLEAN RemovableMedia;
    BOOLEAN CommandQueueing;
    DWORD VendorIdOffset;
    DWORD ProductIdOffset;
    DWORD ProductRevisionOffset;
    DWORD SerialNumberOffset;
    STORAGE_BUS_TYPE BusType;
    DWORD RawPropertiesLength;
    BYTE RawDeviceProperties[1];
} STORAGE_DEVICE_DESCRIPTOR, *PSTORAGE_DEVICE_DESCRIPTOR;

// The request is both input and output: ScsiStatus, DataTransferLength and the sense area (at
// SenseInfoOffset from the start of the output buffer) come back in it.
typedef struct _SCSI_PASS_THROUGH_DIRECT {
    USHORT Length; // sizeof(SCSI_PASS_THROUGH_DIRECT)
    UCHAR ScsiStatus;
    UCHAR PathId;
    UCHAR TargetId;
    UCHAR Lun;
    UCHAR CdbLength; // 1 to 16
    UCHAR SenseInfoLength;
    UCHAR DataIn; // SCSI_IOCTL_DATA_*
    ULONG DataTransferLength;
    ULONG TimeOutValue; // seconds
    PVOID DataBuffer;
    ULONG SenseInfoOffset;
    UCHAR Cdb[16];
} SCSI_PASS_THROUGH_DIRECT, *PSCSI_PASS_THROUGH_DIRECT;

// Handles are synchronous: an OVERLAPPED record is refused (87). An unknown handle fails with 6; a handle
// that is no device, and a code the device does not know, with ERROR_INVALID_FUNCTION.
BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize,
                     LPVOID outBuffer, DWORD outBufferSize, LPDWORD bytesReturned, LPOVERLAPPED overlapped);
