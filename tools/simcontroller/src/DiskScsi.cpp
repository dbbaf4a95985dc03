// The upgrade disk's SCSI command set, the same behind both transports.
#include "DiskCore.h"

#include <algorithm>

#include "vendorupgrade/DiskProtocol.h"

namespace simcontroller {
namespace {

constexpr uint8_t kTestUnitReady = 0x00, kRequestSense = 0x03, kInquiry = 0x12, kVendorWrite = 0xF0;
constexpr uint8_t kIllegalRequest = 0x05;
constexpr uint8_t kInvalidOpcode = 0x20, kInvalidField = 0x24;
constexpr uint8_t kGood = 0x00, kCheckCondition = 0x02;
constexpr size_t kInquirySize = 36;
constexpr size_t kSenseSize = 18;

// The commands the kernel lets an unprivileged caller send through SG_IO: the read-safe ones, and the
// write-safe ones for a caller that opened the node for writing.
constexpr uint8_t kFilterAllows[] = {
    0x00, 0x03, 0x08, 0x0A, 0x12, 0x1A, 0x1B, 0x25, 0x28, 0x2A, 0x2F, 0x35,
    0x3C, 0x4D, 0x55, 0x5A, 0x88, 0x8A, 0x9E, 0xA0, 0xA8, 0xAA,
};

void PutPadded(Bytes& out, size_t offset, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i) out[offset + i] = i < text.size() ? uint8_t(text[i]) : uint8_t(' ');
}


void Refuse(Bytes& sense, uint8_t& status, uint8_t asc) {
    status = kCheckCondition;
    sense = DiskFixedSense(kIllegalRequest, asc, 0);
}

}  // namespace

Bytes DiskFixedSense(uint8_t key, uint8_t asc, uint8_t ascq) {
    Bytes sense(kSenseSize, 0);
    sense[0] = 0x70; // current error, fixed format
    sense[2] = key & 0x0F;
    sense[7] = kSenseSize - 8;
    sense[12] = asc;
    sense[13] = ascq;
    return sense;
}

bool DiskCore::FilterAllows(uint8_t opcode) const {
    if (m_spec.sgIoCarriesAllCommands) return true;
    return std::find(std::begin(kFilterAllows), std::end(kFilterAllows), opcode) != std::end(kFilterAllows);
}

void DiskCore::Record(DiskTransport transport, const Bytes& cdb, const Bytes& data, DiskCommand::Outcome outcome) {
    m_commands.push_back({transport, cdb, data, outcome});
}

void DiskCore::Execute(Exchange& exchange) {
    const uint8_t opcode = exchange.cdb.empty() ? 0 : exchange.cdb[0];
    DiskReaction reaction = DiskReaction::Answer();
    auto found = m_scripts.find(opcode);
    if (found != m_scripts.end() && !found->second.empty()) {
        ScriptEntry& entry = found->second.front();
        reaction = entry.reaction;
        if (entry.remaining != SimUpgradeDisk::kAlways && --entry.remaining == 0) found->second.pop_front();
    }

    using Outcome = DiskCommand::Outcome;
    switch (reaction.kind) {
    case DiskReaction::Kind::Answer:
        Answer(exchange);
        break;
    case DiskReaction::Kind::CheckCondition:
        exchange.status = kCheckCondition;
        exchange.sense = DiskFixedSense(reaction.sense[0], reaction.sense[1], reaction.sense[2]);
        break;
    case DiskReaction::Kind::IoError:
        exchange.result = Exchange::Result::Failed;
        break;
    case DiskReaction::Kind::TimeOut:
        exchange.result = Exchange::Result::TimedOut;
        break;
    case DiskReaction::Kind::Vanish:
        exchange.result = Exchange::Result::Gone;
        break;
    }
    if (exchange.result == Exchange::Result::Done && exchange.dataIn.size() > exchange.dataInLength)
        exchange.dataIn.resize(exchange.dataInLength);
    if (exchange.status == kCheckCondition) m_pendingSense = exchange.sense;

    const Outcome outcome = exchange.result == Exchange::Result::Failed   ? Outcome::Failed
                            : exchange.result == Exchange::Result::TimedOut ? Outcome::TimedOut
                            : exchange.result == Exchange::Result::Gone     ? Outcome::Gone
                            : exchange.status == kGood                      ? Outcome::Good
                                                                            : Outcome::CheckCondition;
    Record(exchange.transport, exchange.cdb, exchange.dataOut, outcome);
    if (exchange.result == Exchange::Result::Gone) UnplugLocked();
}

void DiskCore::Answer(Exchange& exchange) {
    const Bytes& cdb = exchange.cdb;
    exchange.status = kGood;
    switch (cdb[0]) {
    case kTestUnitReady:
        break;
    case kRequestSense: {
        Bytes sense = m_pendingSense.empty() ? DiskFixedSense(0, 0, 0) : m_pendingSense;
        m_pendingSense.clear();
        if (cdb.size() > 4) sense.resize(std::min<size_t>(sense.size(), cdb[4]));
        exchange.dataIn = std::move(sense);
        break;
    }
    case kInquiry: {
        if (cdb.size() < 5 || (cdb[1] & 0x01) || cdb[2] != 0) {
            Refuse(exchange.sense, exchange.status, kInvalidField);
            break;
        }
        Bytes data(kInquirySize, 0);
        data[0] = 0x00; // direct-access block device
        data[1] = m_spec.removable ? 0x80 : 0x00;
        data[2] = 0x02; // SCSI-2
        data[3] = 0x02; // response data format
        data[4] = uint8_t(kInquirySize - 5);
        PutPadded(data, 8, m_spec.inquiryVendor, 8);
        PutPadded(data, 16, m_spec.inquiryProduct, 16);
        PutPadded(data, 32, m_spec.inquiryRevision, 4);
        data.resize(std::min<size_t>(data.size(), size_t(cdb[3]) << 8 | cdb[4]));
        exchange.dataIn = std::move(data);
        break;
    }
    case kVendorWrite:
        if (!exchange.toDevice || exchange.dataOut.empty()) {
            Refuse(exchange.sense, exchange.status, kInvalidField);
            break;
        }
        m_written.insert(m_written.end(), exchange.dataOut.begin(), exchange.dataOut.end());
        break;
    case vendorupgrade::disk::kOpIdentity:
        if (m_spec.chipFamily == 0) Refuse(exchange.sense, exchange.status, kInvalidOpcode);
        else VendorIdentity(exchange);
        break;
    case vendorupgrade::disk::kOpUfwWrite:
        if (m_spec.chipFamily == 0) Refuse(exchange.sense, exchange.status, kInvalidOpcode);
        else VendorUfwWrite(exchange);
        break;
    default:
        Refuse(exchange.sense, exchange.status, kInvalidOpcode);
        break;
    }
}

}  // namespace simcontroller
