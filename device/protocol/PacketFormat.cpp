#include "protocol/PacketFormat.h"

#include "win32/errors.h"

uint8_t Sum8(const uint8_t* bytes, size_t count) {
    uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
    return sum;
}

bool MakeShortReport(std::span<const uint8_t> packet, int reportSize, std::vector<uint8_t>& report) {
    if (!IsUsableReportSize(reportSize) || packet.size() > size_t(reportSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    report.assign(size_t(reportSize), 0);
    CByteWriter(report).Copy(0, packet.data(), packet.size());
    return true;
}
