// The device number and the storage device descriptor.
#include <cstddef>
#include <cstring>
#include <vector>

#include "storage_device.h"
#include "sysfs_disk.h"
#include "win32/errors.h"
#include "win32/ioctl.h"

namespace platform::storage {
namespace {

constexpr uint8_t kInquiry = 0x12;
constexpr uint8_t kInquiryLength = 36;
constexpr uint32_t kQueryTimeoutMs = 5000;
constexpr DWORD kNoPartitions = 0xFFFFFFFF;

// A blank-padded field of the standard INQUIRY data, up to its first NUL.
std::string InquiryText(const uint8_t* inquiry, size_t offset, size_t width) {
    const char* field = reinterpret_cast<const char*>(inquiry + offset);
    return std::string(field, strnlen(field, width));
}

} // namespace

BOOL StorageDevice::DeviceNumber(LPVOID out, DWORD outSize, DWORD& returned) {
    if (!out || outSize < sizeof(STORAGE_DEVICE_NUMBER)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    if (!m_target.numbered) {
        SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    const bool cdrom = m_target.kind == DeviceTarget::Kind::CdRom;
    const STORAGE_DEVICE_NUMBER number{DWORD(cdrom ? FILE_DEVICE_CD_ROM : FILE_DEVICE_DISK), m_target.number,
                                       cdrom ? kNoPartitions : 0};
    std::memcpy(out, &number, sizeof number);
    returned = sizeof number;
    return TRUE;
}

BOOL StorageDevice::QueryProperty(LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, DWORD& returned) {
    STORAGE_PROPERTY_QUERY query{};
    if (!in || inSize < offsetof(STORAGE_PROPERTY_QUERY, AdditionalParameters)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::memcpy(&query, in, offsetof(STORAGE_PROPERTY_QUERY, AdditionalParameters));
    if (query.PropertyId != StorageDeviceProperty || query.QueryType != PropertyStandardQuery) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    // At least Version and Size, so that a caller can learn the size it needs.
    if (!out || outSize < 2 * sizeof(DWORD)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }

    uint8_t inquiry[kInquiryLength] = {};
    const uint8_t cdb[6] = {kInquiry, 0, 0, 0, kInquiryLength, 0};
    uint8_t sense[32];
    ScsiCommand command;
    command.cdb = cdb;
    command.cdbLength = sizeof cdb;
    command.direction = DataDirection::FromDevice;
    command.data = inquiry;
    command.dataLength = sizeof inquiry;
    command.timeoutMs = kQueryTimeoutMs;
    command.sense = sense;
    command.senseCapacity = sizeof sense;
    ScsiOutcome outcome;
    if (const DWORD error = Execute(command, outcome)) {
        SetLastError(error);
        return FALSE;
    }
    if (outcome.status != kStatusGood) {
        SetLastError(ERROR_IO_DEVICE);
        return FALSE;
    }

    STORAGE_DEVICE_DESCRIPTOR descriptor{};
    std::vector<uint8_t> answer(sizeof descriptor);
    const auto append = [&](const std::string& text) {
        const DWORD offset = DWORD(answer.size());
        answer.insert(answer.end(), text.begin(), text.end());
        answer.push_back(0);
        return offset;
    };
    descriptor.Version = sizeof descriptor;
    descriptor.DeviceType = inquiry[0] & 0x1F;
    descriptor.DeviceTypeModifier = inquiry[1] & 0x7F;
    descriptor.RemovableMedia = (inquiry[1] & 0x80) ? 1 : 0;
    descriptor.CommandQueueing = (inquiry[7] & 0x02) ? 1 : 0;
    descriptor.VendorIdOffset = append(InquiryText(inquiry, 8, 8));
    descriptor.ProductIdOffset = append(InquiryText(inquiry, 16, 16));
    descriptor.ProductRevisionOffset = append(InquiryText(inquiry, 32, 4));
    descriptor.SerialNumberOffset = 0;
    descriptor.BusType = BusTypeOf(m_sysfsPath);
    descriptor.RawPropertiesLength = 0;
    descriptor.Size = DWORD(answer.size());
    std::memcpy(answer.data(), &descriptor, sizeof descriptor);

    returned = std::min<DWORD>(outSize, DWORD(answer.size()));
    std::memcpy(out, answer.data(), returned);
    return TRUE;
}

} // namespace platform::storage
