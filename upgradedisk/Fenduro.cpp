// The six exports of libFenduro over the platform's device names and storage requests. No state, no
// threads, no log.
#include "fenduro/Fenduro.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#define FENDURO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kNoDevice = -1;
constexpr int kCdRomBase = 0x10000;
constexpr int kNumbersEnd = 0x20000;
constexpr size_t kPathLength = 256;
constexpr DWORD kDescriptorBufferSize = 551;
constexpr size_t kIdentityLength = 200; // narrow bytes and wide characters, each with the terminator
constexpr int kAttempts = 10;
constexpr DWORD kRetryPauseMs = 20;
constexpr ULONG kRequestTimeOutSeconds = 5;
constexpr UCHAR kSenseLength = 32;

// The pass-through request, built anew for each attempt: input and output of one device request.
struct PassThroughRequest {
    SCSI_PASS_THROUGH_DIRECT header;
    ULONG filler;
    UCHAR sense[kSenseLength];
};

HANDLE OpenPath(const wchar_t* path, DWORD access) {
    HANDLE handle = CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                access ? FILE_ATTRIBUTE_NORMAL : 0, nullptr);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

HANDLE OpenReadWrite(const wchar_t* path) {
    return OpenPath(path, GENERIC_READ | GENERIC_WRITE);
}

void DrivePath(wchar_t (&path)[kPathLength], wchar_t letter) {
    swprintf_s(path, L"\\\\.\\%c:", letter);
}

// The NUL-terminated text at `offset` of the descriptor's `size` bytes; nothing when absent or outside.
void AppendField(const BYTE* descriptor, DWORD size, DWORD offset, std::string& joined) {
    if (offset == 0 || offset >= size) return;
    const char* field = reinterpret_cast<const char*>(descriptor + offset);
    joined.append(field, strnlen(field, size - offset));
}

} // namespace

FENDURO_EXPORT int fenduro_GetDrvID(LPCWSTR drive) {
    if (!drive) return kNoDevice;
    wchar_t path[kPathLength];
    DrivePath(path, drive[0]);
    HANDLE handle = OpenPath(path, 0);
    if (!handle) return kNoDevice;
    STORAGE_DEVICE_NUMBER number{};
    DWORD returned = 0;
    const BOOL ok = DeviceIoControl(handle, IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number,
                                    sizeof number, &returned, nullptr);
    CloseHandle(handle);
    if (!ok || number.DeviceNumber >= DWORD(kCdRomBase)) return kNoDevice;
    if (number.DeviceType == FILE_DEVICE_DISK) return int(number.DeviceNumber);
    if (number.DeviceType == FILE_DEVICE_CD_ROM) return kCdRomBase + int(number.DeviceNumber);
    return kNoDevice;
}

FENDURO_EXPORT HANDLE fenduro_Open(int deviceNumber) {
    if (deviceNumber < 0 || deviceNumber >= kNumbersEnd) return nullptr;
    wchar_t path[kPathLength];
    if (deviceNumber < kCdRomBase)
        swprintf_s(path, L"\\\\.\\PHYSICALDRIVE%i", deviceNumber);
    else
        swprintf_s(path, L"\\\\.\\CDROM%i", deviceNumber & 0xFFFF);
    return OpenReadWrite(path);
}

FENDURO_EXPORT HANDLE fenduro_OpenByDrv(LPCWSTR drive) {
    if (!drive) return nullptr;
    wchar_t path[kPathLength];
    DrivePath(path, drive[0]);
    return OpenReadWrite(path);
}

FENDURO_EXPORT BOOL fenduro_GetInfo(HANDLE device, LPWSTR identity) {
    if (!device || !identity) return FALSE;
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceProperty;
    query.QueryType = PropertyStandardQuery;
    alignas(STORAGE_DEVICE_DESCRIPTOR) BYTE buffer[kDescriptorBufferSize] = {};
    DWORD returned = 0;
    if (!DeviceIoControl(device, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, buffer, sizeof buffer,
                         &returned, nullptr) ||
        returned < offsetof(STORAGE_DEVICE_DESCRIPTOR, RawPropertiesLength))
        return FALSE;
    const auto* descriptor = reinterpret_cast<const STORAGE_DEVICE_DESCRIPTOR*>(buffer);
    if (descriptor->BusType != BusTypeUsb) return FALSE;

    std::string joined;
    AppendField(buffer, returned, descriptor->VendorIdOffset, joined);
    AppendField(buffer, returned, descriptor->ProductIdOffset, joined);
    AppendField(buffer, returned, descriptor->ProductRevisionOffset, joined);
    joined.resize(std::min(joined.size(), kIdentityLength - 1)); // texts past 199 bytes are cut
    const int written = MultiByteToWideChar(CP_ACP, 0, joined.c_str(), -1, identity, int(kIdentityLength));
    if (written == 0) identity[0] = L'\0';
    return TRUE;
}

FENDURO_EXPORT BOOL fenduro_Request(HANDLE device, int direction, const BYTE* command, int commandLength,
                                    LPVOID data, DWORD dataLength) {
    if (!device) return FALSE;
    // Commands longer than the request's command field are refused rather than cut.
    if (!command || commandLength <= 0 || commandLength > int(sizeof(SCSI_PASS_THROUGH_DIRECT::Cdb))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (int attempt = 1;; ++attempt) {
        PassThroughRequest request{};
        request.header.Length = sizeof request.header;
        request.header.PathId = 0;
        request.header.TargetId = 1;
        request.header.Lun = 0;
        request.header.CdbLength = UCHAR(commandLength);
        request.header.SenseInfoLength = kSenseLength;
        request.header.DataIn = UCHAR(direction & 0xFF);
        request.header.DataTransferLength = dataLength;
        request.header.TimeOutValue = kRequestTimeOutSeconds;
        request.header.DataBuffer = data;
        request.header.SenseInfoOffset = offsetof(PassThroughRequest, sense);
        std::memcpy(request.header.Cdb, command, size_t(commandLength));
        DWORD returned = 0;
        if (DeviceIoControl(device, IOCTL_SCSI_PASS_THROUGH_DIRECT, &request, sizeof request, &request,
                            sizeof request, &returned, nullptr))
            return TRUE;
        if (GetLastError() == ERROR_DEV_NOT_EXIST || attempt == kAttempts) return FALSE;
        Sleep(kRetryPauseMs);
    }
}

FENDURO_EXPORT void fenduro_Close(HANDLE device) {
    if (device) CloseHandle(device);
}
