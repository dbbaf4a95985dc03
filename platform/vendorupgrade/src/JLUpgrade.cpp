// The five exports of one chip family's upgrade library over the platform's device names and SCSI
// pass-through: the upgrade disk answers the vendor commands of vendorupgrade/DiskProtocol.h.
#include "vendorupgrade/JLUpgrade.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "vendorupgrade/DiskProtocol.h"
#include "vendorupgrade/UfwImage.h"

#ifndef VENDORUPGRADE_FAMILY
#error "VENDORUPGRADE_FAMILY names the chip family the library serves"
#endif

#define JL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace vendorupgrade;

constexpr uint8_t kFamily = VENDORUPGRADE_FAMILY;
constexpr ULONG kTimeOutSeconds = 5;
constexpr UCHAR kSenseLength = 32;
constexpr uint8_t kStatusGood = 0x00, kStatusCheckCondition = 0x02;

struct Loaded {
    UfwImage image;
    std::vector<uint8_t> header; // the image's own header bytes, sent with the begin command
    uint32_t headerCrc = 0;
    uint32_t payloadCrc = 0;
};

std::mutex g_lock;
std::optional<Loaded> g_loaded;

struct PassThroughRequest {
    SCSI_PASS_THROUGH_DIRECT header;
    ULONG filler;
    UCHAR sense[kSenseLength];
};

// The outcome of one vendor command.
struct CommandResult {
    int32_t error = JL_OK; // JL_ERR_NO_DEVICE when the request did not reach the disk
    uint8_t status = kStatusGood;
    uint8_t senseKey = 0;
    uint8_t asc = 0;
};

class DiskHandle {
public:
    explicit DiskHandle(char drive) {
        const char letter = char(drive >= 'a' && drive <= 'z' ? drive - 'a' + 'A' : drive);
        if (letter < 'A' || letter > 'Z') {
            m_error = JL_ERR_NO_DEVICE;
            return;
        }
        const wchar_t path[] = {L'\\', L'\\', L'.', L'\\', wchar_t(letter), L':', 0};
        m_handle = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_handle == INVALID_HANDLE_VALUE)
            m_error = GetLastError() == ERROR_ACCESS_DENIED ? JL_ERR_ACCESS : JL_ERR_NO_DEVICE;
    }
    ~DiskHandle() {
        if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
    }
    DiskHandle(const DiskHandle&) = delete;
    DiskHandle& operator=(const DiskHandle&) = delete;

    int32_t Error() const { return m_error; }

    // Vendor commands go only to disks on USB: a system disk never sees them.
    bool OnUsb() {
        STORAGE_PROPERTY_QUERY query{};
        query.PropertyId = StorageDeviceProperty;
        query.QueryType = PropertyStandardQuery;
        alignas(STORAGE_DEVICE_DESCRIPTOR) BYTE buffer[sizeof(STORAGE_DEVICE_DESCRIPTOR) + 64] = {};
        DWORD returned = 0;
        if (!DeviceIoControl(m_handle, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, buffer, sizeof buffer,
                             &returned, nullptr) ||
            returned < offsetof(STORAGE_DEVICE_DESCRIPTOR, RawPropertiesLength))
            return false;
        return reinterpret_cast<const STORAGE_DEVICE_DESCRIPTOR*>(buffer)->BusType == BusTypeUsb;
    }

    CommandResult Send(const uint8_t (&cdb)[disk::kCdbSize], UCHAR direction, void* data, ULONG length) {
        PassThroughRequest request{};
        request.header.Length = sizeof(SCSI_PASS_THROUGH_DIRECT);
        request.header.TargetId = 1;
        request.header.CdbLength = disk::kCdbSize;
        request.header.SenseInfoLength = kSenseLength;
        request.header.DataIn = direction;
        request.header.DataTransferLength = length;
        request.header.TimeOutValue = kTimeOutSeconds;
        request.header.DataBuffer = data;
        request.header.SenseInfoOffset = offsetof(PassThroughRequest, sense);
        std::memcpy(request.header.Cdb, cdb, sizeof cdb);
        DWORD returned = 0;
        CommandResult result;
        if (!DeviceIoControl(m_handle, IOCTL_SCSI_PASS_THROUGH_DIRECT, &request, sizeof request, &request,
                             sizeof request, &returned, nullptr)) {
            result.error = GetLastError() == ERROR_ACCESS_DENIED ? JL_ERR_ACCESS : JL_ERR_NO_DEVICE;
            return result;
        }
        result.status = request.header.ScsiStatus;
        if (result.status == kStatusCheckCondition && request.sense[7] + 8 > 13) {
            result.senseKey = request.sense[2] & 0x0F;
            result.asc = request.sense[12];
        }
        return result;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    int32_t m_error = JL_OK;
};

// The disk's failure as the library's result.
int32_t Failure(const CommandResult& r) {
    if (r.error != JL_OK) return r.error;
    if (r.status == kStatusGood) return JL_OK;
    if (r.status == kStatusCheckCondition && r.senseKey == disk::kSenseVendor && r.asc != 0) return -int32_t(r.asc);
    return JL_ERR_NO_DEVICE;
}

struct Identity {
    uint8_t family = 0;
    std::string productCode;
    std::string pid;
};

std::string FieldText(const uint8_t* field, size_t size) {
    return std::string(reinterpret_cast<const char*>(field), strnlen(reinterpret_cast<const char*>(field), size - 1));
}

// An upgrade disk answers the identity command; anything else (no answer, a refusal, other bytes) is no
// upgrade disk.
int32_t QueryIdentity(DiskHandle& disk, Identity& identity) {
    if (!disk.OnUsb()) return JL_ERR_NO_DEVICE;
    const uint8_t cdb[disk::kCdbSize] = {disk::kOpIdentity, 'J', 'L', disk::kIdentitySub, 0, 0, 0, 0, 0,
                                         uint8_t(disk::kIdentitySize)};
    uint8_t data[disk::kIdentitySize] = {};
    const CommandResult r = disk.Send(cdb, SCSI_IOCTL_DATA_IN, data, sizeof data);
    if (r.error != JL_OK) return r.error;
    if (r.status != kStatusGood) return JL_ERR_NO_DEVICE;
    if (std::memcmp(data + disk::identity_offset::kMagic, disk::kIdentityMagic, sizeof disk::kIdentityMagic) != 0)
        return JL_ERR_NO_DEVICE;
    identity.family = data[disk::identity_offset::kFamily];
    identity.productCode = FieldText(data + disk::identity_offset::kProductCode, disk::kIdentityTextSize);
    identity.pid = FieldText(data + disk::identity_offset::kPid, disk::kIdentityTextSize);
    return JL_OK;
}

bool CopyText(const std::string& text, char* out, int32_t size) {
    if (!out || size < 1) return false;
    const size_t n = std::min(text.size(), size_t(size) - 1);
    std::memcpy(out, text.data(), n);
    std::memset(out + n, 0, size_t(size) - n);
    return true;
}

// Opens the disk and checks that the loaded image may be written to it.
int32_t MatchDisk(DiskHandle& disk, const Loaded& loaded, Identity& identity) {
    if (disk.Error() != JL_OK) return disk.Error();
    if (int32_t r = QueryIdentity(disk, identity); r != JL_OK) return r;
    if (identity.family != kFamily) return JL_ERR_FAMILY;
    if (!AcceptsProductCode(loaded.image, identity.productCode)) return JL_ERR_CODE_REFUSED;
    return JL_OK;
}

void UfwCdb(uint8_t (&cdb)[disk::kCdbSize], uint8_t sub, uint32_t offset, uint16_t length, uint8_t flags) {
    cdb[0] = disk::kOpUfwWrite;
    cdb[1] = sub;
    cdb[2] = uint8_t(offset >> 24);
    cdb[3] = uint8_t(offset >> 16);
    cdb[4] = uint8_t(offset >> 8);
    cdb[5] = uint8_t(offset);
    cdb[6] = uint8_t(length >> 8);
    cdb[7] = uint8_t(length);
    cdb[8] = flags;
    cdb[9] = 0;
}

int32_t WriteImage(DiskHandle& disk, const Loaded& loaded, int32_t firstBlock, bool verify,
                   void (*progress)(int32_t)) {
    auto report = [&](int32_t percent) {
        if (progress) progress(percent);
    };
    uint8_t cdb[disk::kCdbSize];
    std::vector<uint8_t> header = loaded.header;
    UfwCdb(cdb, disk::kUfwBegin, 0, uint16_t(header.size()), 0);
    if (int32_t r = Failure(disk.Send(cdb, SCSI_IOCTL_DATA_OUT, header.data(), ULONG(header.size()))); r != JL_OK)
        return r;
    report(0);

    const std::vector<uint8_t>& payload = loaded.image.payload;
    const size_t blocks = (payload.size() + disk::kUfwBlockSize - 1) / disk::kUfwBlockSize;
    for (size_t block = size_t(firstBlock); block < blocks; ++block) {
        const size_t offset = block * disk::kUfwBlockSize;
        const size_t length = std::min(disk::kUfwBlockSize, payload.size() - offset);
        std::vector<uint8_t> data(payload.begin() + std::ptrdiff_t(offset),
                                  payload.begin() + std::ptrdiff_t(offset + length));
        UfwCdb(cdb, disk::kUfwBlock, uint32_t(offset), uint16_t(length), 0);
        if (int32_t r = Failure(disk.Send(cdb, SCSI_IOCTL_DATA_OUT, data.data(), ULONG(length))); r != JL_OK)
            return r;
        if (block + 1 < blocks) report(int32_t((block + 1) * 100 / blocks));
    }
    UfwCdb(cdb, disk::kUfwEnd, 0, 0, verify ? disk::kUfwEndVerify : 0);
    if (int32_t r = Failure(disk.Send(cdb, SCSI_IOCTL_DATA_UNSPECIFIED, nullptr, 0)); r != JL_OK) return r;
    report(100);
    return JL_OK;
}

} // namespace

JL_EXPORT int32_t JL_loadUfwData(const uint8_t* data, uint32_t length) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_loaded.reset();
    if (!data || length == 0) return JL_ERR_BAD_IMAGE;
    const std::span<const uint8_t> bytes(data, length);
    Loaded loaded;
    if (ParseUfwImage(bytes, loaded.image, &loaded.headerCrc, &loaded.payloadCrc) != UfwError::None)
        return JL_ERR_BAD_IMAGE;
    if (loaded.image.family != kFamily) return JL_ERR_FAMILY;
    loaded.header.assign(data, data + kUfwHeaderSize);
    g_loaded = std::move(loaded);
    return JL_OK;
}

JL_EXPORT int32_t JL_getUfwCrc(uint32_t* headerCrc, uint32_t* payloadCrc) {
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_loaded) return JL_ERR_NO_IMAGE;
    if (!headerCrc || !payloadCrc) return JL_ERR_ARGUMENT;
    *headerCrc = g_loaded->headerCrc;
    *payloadCrc = g_loaded->payloadCrc;
    return JL_OK;
}

JL_EXPORT int32_t JL_getUfwPidVid(char* pid, int32_t pidSize, char* vid, int32_t vidSize) {
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_loaded) return JL_ERR_NO_IMAGE;
    if (!pid || !vid || pidSize < 1 || vidSize < 1) return JL_ERR_ARGUMENT;
    CopyText(g_loaded->image.pid, pid, pidSize);
    CopyText(g_loaded->image.productCode, vid, vidSize);
    return JL_OK;
}

JL_EXPORT int32_t JL_queryDevicePidVid(char drive, char* pid, int32_t pidSize, char* vid, int32_t vidSize) {
    std::lock_guard<std::mutex> guard(g_lock);
    if (!pid || !vid || pidSize < 1 || vidSize < 1) return JL_ERR_ARGUMENT;
    if (!g_loaded) return JL_ERR_NO_IMAGE;
    DiskHandle disk(drive);
    Identity identity;
    if (int32_t r = MatchDisk(disk, *g_loaded, identity); r != JL_OK) return r;
    CopyText(identity.pid, pid, pidSize);
    CopyText(identity.productCode, vid, vidSize);
    return JL_OK;
}

JL_EXPORT int32_t JL_upgradeDevice(char drive, int32_t firstBlock, int32_t verify, void (*progress)(int32_t)) {
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_loaded) return JL_ERR_NO_IMAGE;
    const size_t blocks = (g_loaded->image.payload.size() + disk::kUfwBlockSize - 1) / disk::kUfwBlockSize;
    if (firstBlock < 0 || size_t(firstBlock) > blocks) return JL_ERR_ARGUMENT;
    int32_t result = JL_OK;
    // The write runs on a thread of its own, and the progress callback with it, as callers expect of
    // the vendor's library.
    std::thread writer([&] {
        DiskHandle disk(drive);
        Identity identity;
        result = MatchDisk(disk, *g_loaded, identity);
        if (result == JL_OK) result = WriteImage(disk, *g_loaded, firstBlock, verify != 0, progress);
    });
    writer.join();
    return result;
}
