// The chip vendor's commands of the upgrade disk: its identity, and the UFW image write in blocks.
#include "DiskCore.h"

#include <algorithm>
#include <cstring>

#include "vendorupgrade/DiskProtocol.h"
#include "vendorupgrade/UfwImage.h"

namespace simcontroller {
namespace {

namespace vd = vendorupgrade::disk;

constexpr uint8_t kGood = 0x00, kCheckCondition = 0x02;

void Fail(Bytes& sense, uint8_t& status, uint8_t failure) {
    status = kCheckCondition;
    sense = DiskFixedSense(vd::kSenseVendor, failure, 0);
}

void PutText(Bytes& out, size_t offset, const std::string& text, size_t field) {
    const size_t n = std::min(text.size(), field - 1);
    std::copy_n(text.begin(), n, out.begin() + std::ptrdiff_t(offset));
}

uint32_t BigEndian32(const Bytes& cdb, size_t at) {
    return uint32_t(cdb[at]) << 24 | uint32_t(cdb[at + 1]) << 16 | uint32_t(cdb[at + 2]) << 8 | cdb[at + 3];
}

}  // namespace

void DiskCore::VendorIdentity(Exchange& exchange) {
    const Bytes& cdb = exchange.cdb;
    if (cdb.size() != vd::kCdbSize || cdb[1] != 'J' || cdb[2] != 'L' || cdb[3] != vd::kIdentitySub) {
        Fail(exchange.sense, exchange.status, vd::kFailBadHeader);
        return;
    }
    Bytes data(vd::kIdentitySize, 0);
    std::memcpy(data.data() + vd::identity_offset::kMagic, vd::kIdentityMagic, sizeof vd::kIdentityMagic);
    data[vd::identity_offset::kFamily] = m_spec.chipFamily;
    PutText(data, vd::identity_offset::kProductCode, m_spec.productCode, vd::kIdentityTextSize);
    PutText(data, vd::identity_offset::kPid, m_spec.pidText, vd::kIdentityTextSize);
    data.resize(std::min<size_t>(data.size(), cdb[9]));
    exchange.status = kGood;
    exchange.dataIn = std::move(data);
}

void DiskCore::VendorUfwWrite(Exchange& exchange) {
    const Bytes& cdb = exchange.cdb;
    if (cdb.size() != vd::kCdbSize) {
        Fail(exchange.sense, exchange.status, vd::kFailBadHeader);
        return;
    }
    const uint8_t sub = cdb[1];
    const uint32_t offset = BigEndian32(cdb, 2);
    const size_t length = size_t(cdb[6]) << 8 | cdb[7];
    exchange.status = kGood;
    switch (sub) {
    case vd::kUfwBegin: {
        vendorupgrade::UfwImage header;
        uint32_t payloadLength = 0, crc = 0;
        m_ufw = UfwWrite{};
        if (!exchange.toDevice || exchange.dataOut.size() != length ||
            vendorupgrade::ParseUfwHeader(exchange.dataOut, header, payloadLength, crc) != vendorupgrade::UfwError::None) {
            Fail(exchange.sense, exchange.status, vd::kFailBadHeader);
            return;
        }
        if (header.family != m_spec.chipFamily) {
            Fail(exchange.sense, exchange.status, vd::kFailFamily);
            return;
        }
        if (!vendorupgrade::AcceptsProductCode(header, m_spec.productCode)) {
            Fail(exchange.sense, exchange.status, vd::kFailCodeRefused);
            return;
        }
        m_ufw.begun = true;
        m_ufw.length = payloadLength;
        m_ufw.crc = crc;
        m_ufw.data.assign(payloadLength, 0);
        m_ufw.received.assign(payloadLength, false);
        return;
    }
    case vd::kUfwBlock:
        if (!m_ufw.begun || !exchange.toDevice || exchange.dataOut.size() != length || length == 0 ||
            length > vd::kUfwBlockSize || offset > m_ufw.length || length > m_ufw.length - offset) {
            Fail(exchange.sense, exchange.status, vd::kFailOutOfRange);
            return;
        }
        std::copy(exchange.dataOut.begin(), exchange.dataOut.end(), m_ufw.data.begin() + std::ptrdiff_t(offset));
        std::fill_n(m_ufw.received.begin() + std::ptrdiff_t(offset), length, true);
        return;
    case vd::kUfwEnd:
        if (!m_ufw.begun) {
            Fail(exchange.sense, exchange.status, vd::kFailOutOfRange);
            return;
        }
        if (!std::all_of(m_ufw.received.begin(), m_ufw.received.end(), [](bool b) { return b; })) {
            Fail(exchange.sense, exchange.status, vd::kFailNotReady);
            return;
        }
        if ((cdb[8] & vd::kUfwEndVerify) && vendorupgrade::Crc32(m_ufw.data) != m_ufw.crc) {
            Fail(exchange.sense, exchange.status, vd::kFailVerify);
            return;
        }
        m_ufwWritten = m_ufw.data;
        ++m_ufwImages;
        m_ufw = UfwWrite{};
        return;
    default:
        Fail(exchange.sense, exchange.status, vd::kFailBadHeader);
        return;
    }
}

}  // namespace simcontroller
