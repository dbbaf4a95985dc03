#include "Firmware.h"

#include "Wire.h"

#include <algorithm>

namespace simcontroller {
namespace {

using namespace wire;

// A stored macro definition slot: CRC (over the rest), length, four lead bytes, loop time, frames.
constexpr size_t kSlotCrc = 0, kSlotLength = 2, kSlotLead = 4, kSlotLoop = 8, kSlotFrames = 10;
// The payload of a macro definition write: slot index, CRC (over the rest), length of the rest,
// four lead bytes, loop time, frames.
constexpr size_t kDefIndex = 0, kDefCrc = 1, kDefLength = 3, kDefLead = 5, kDefLoop = 9, kDefFrames = 11;
// A profile image: CRC (over the rest), then its own size.
constexpr size_t kImageCrc = 0, kImageSize = 2;

constexpr uint8_t kUpgradeKind = 0x16;
constexpr size_t kUpgradeChunkReport = 64;

uint16_t Sum16(std::span<const uint8_t> bytes) {
    uint32_t sum = 0;
    for (uint8_t byte : bytes) sum += byte;
    return uint16_t(sum);
}

Bytes Reply(uint8_t command, std::initializer_list<uint8_t> params) {
    const Bytes p(params);
    return ShortPacket(command, p);
}

}  // namespace

Firmware::Firmware(const ModelSpec& model) : m_model(model) {
    SetProfile(Bytes(model.profileSize, 0));
    m_saved = m_profile;
}

void Firmware::PowerCycle() {
    m_profile = m_saved;
    m_incoming.reset();
    m_upgrade = Upgrade{};
}

void Firmware::SetProfile(Bytes image) {
    image.resize(m_model.profileSize, 0);
    if (image.size() >= kImageSize + 2) {
        PutBE16(image, kImageSize, uint16_t(image.size()));
        PutBE16(image, kImageCrc, Crc16(std::span(image).subspan(kImageSize)));
    }
    m_profile = std::move(image);
}

Firmware::Accepted Firmware::Accept(std::span<const uint8_t> report) {
    if (report.size() < 4) return {FrameVerdict::BadLength, std::nullopt};
    if (report[0] == kShortMark) return AcceptShort(report);
    if (report[0] == kLongMark) return AcceptFrame(report);
    return {FrameVerdict::BadMark, std::nullopt};
}

Firmware::Accepted Firmware::AcceptShort(std::span<const uint8_t> report) {
    const size_t length = report[1];
    const uint8_t command = report[2];
    if (length < 4 || length > report.size()) return {FrameVerdict::BadLength, std::nullopt};
    // A firmware chunk keeps its sum in the last byte of its fixed 64-byte report.
    const bool chunk = command == 0x88 && length > 4;
    if (chunk && report.size() < kUpgradeChunkReport) return {FrameVerdict::BadLength, std::nullopt};
    const size_t sumAt = chunk ? kUpgradeChunkReport - 1 : length - 1;
    if (Sum(report.first(length - 1)) != report[sumAt]) return {FrameVerdict::BadSum, std::nullopt};
    m_incoming.reset();
    const size_t kept = chunk ? kUpgradeChunkReport : length;
    return {FrameVerdict::Command, Bytes(report.begin(), report.begin() + kept)};
}

Firmware::Accepted Firmware::AcceptFrame(std::span<const uint8_t> report) {
    const size_t length = report[1];
    const uint8_t command = report[2], index = report[3];
    if (length <= kFrameOverhead || length > report.size()) return {FrameVerdict::BadLength, std::nullopt};
    if (Sum(report.first(length - 1)) != report[length - 1]) return {FrameVerdict::BadSum, std::nullopt};

    if (index == 1) {
        if (command != 0xD7 && command != 0xD8) {
            m_incoming.reset();
            return {FrameVerdict::Unsupported, std::nullopt};
        }
        m_incoming = Incoming{command, 2, {}, std::nullopt};
    } else if (!m_incoming) {
        return {FrameVerdict::BadIndex, std::nullopt};
    } else if (command != m_incoming->command) {
        m_incoming.reset();
        return {FrameVerdict::WrongCommand, std::nullopt};
    } else if (index != m_incoming->nextIndex) {
        m_incoming.reset();
        return {FrameVerdict::BadIndex, std::nullopt};
    } else {
        ++m_incoming->nextIndex;
    }

    Bytes& payload = m_incoming->payload;
    payload.insert(payload.end(), report.begin() + kFrameHeader, report.begin() + (length - 1));
    // The packet's length comes from its own payload: the image size of a profile, the definition
    // length of a macro (which leaves out the slot index).
    if (!m_incoming->expected) {
        if (command == 0xD7 && payload.size() >= kImageSize + 2)
            m_incoming->expected = GetBE16(payload, kImageSize);
        else if (command == 0xD8 && payload.size() >= kDefLength + 2)
            m_incoming->expected = size_t(GetBE16(payload, kDefLength)) + 1;
    }
    if (m_incoming->expected && payload.size() >= *m_incoming->expected) {
        if (payload.size() > *m_incoming->expected) {
            m_incoming.reset();
            return {FrameVerdict::BadLength, std::nullopt};
        }
        Bytes packet = LongPacket(command, payload);
        m_incoming.reset();
        return {FrameVerdict::Command, std::move(packet)};
    }
    // Only the last frame of a packet may be shorter than a report.
    if (length != m_model.reportSize) {
        m_incoming.reset();
        return {FrameVerdict::BadLength, std::nullopt};
    }
    return {FrameVerdict::Partial, std::nullopt};
}

Firmware::Answered Firmware::Answer(const Bytes& command) {
    if (command.size() >= 4 && command[0] == kLongMark) return AnswerLong(command);
    if (command.size() >= 4 && command[0] == kShortMark) return AnswerShort(command);
    return {};
}

Bytes Firmware::ModeReply() const {
    Bytes mark(9, 0);
    std::copy_n(m_model.mark.begin(), std::min<size_t>(m_model.mark.size(), mark.size()), mark.begin());
    const auto& v = m_model.version;
    const ModeReplyForm form =
        m_connection ? (*m_connection == 0 ? ModeReplyForm::Short16 : ModeReplyForm::Long19) : m_model.modeReply;
    Bytes params = form == ModeReplyForm::Short16 ? Bytes{v[0], v[1], 0} : Bytes{v[0], 0, v[1], 0, v[2], 0};
    params.insert(params.end(), mark.begin(), mark.end());
    return ShortPacket(0xE2, params);
}

Firmware::Answered Firmware::AnswerShort(const Bytes& packet) {
    const uint8_t command = packet[2];
    const size_t length = packet[1];
    const uint8_t p0 = length > 4 ? packet[3] : 0;
    Answered answer;
    switch (command) {
    case 0xE2:
        answer.packets.push_back(ModeReply());
        break;
    case 0x19:  // test mode: confirms the value asked for
        m_settings[0x19] = {p0};
        answer.packets.push_back(Reply(command, {p0}));
        break;
    case 0xFD:  // screen recording: the same
        answer.packets.push_back(Reply(command, {p0}));
        break;
    case 0xD6:
        answer.packets.push_back(LongPacket(0xD6, m_profile));
        break;
    case 0xD9:
        answer.packets.push_back(LongPacket(0xD9, MacroSlot(p0)));
        break;
    case 0xFB:
        answer.packets.push_back(Reply(0xFB, {0}));
        break;
    case 0xD5: {
        Bytes params(16, 0);
        params[0] = uint8_t(m_macros.size());
        PutBE16(params, 2, m_model.macroSlotSize);
        answer.packets.push_back(ShortPacket(0xD5, params));
        break;
    }
    case 0x86: {
        const bool ok = length == 9 && p0 == kUpgradeKind;
        if (ok) m_upgrade = Upgrade{true, GetBE16(packet, 4), GetBE16(packet, 6), {}};
        answer.packets.push_back(Reply(0x86, {uint8_t(ok ? 0 : 1)}));
        break;
    }
    case 0x88:
        if (length == 4) {  // A5 04 88 31: the end of the data
            const bool ok = m_upgrade.active && m_upgrade.data.size() == m_upgrade.length &&
                            Sum16(m_upgrade.data) == m_upgrade.sum;
            m_upgrade.active = false;
            answer.packets.push_back(Reply(0x88, {uint8_t(ok ? 0 : 1)}));
        } else if (m_upgrade.active) {  // a chunk of length - 4 data bytes, not answered
            m_upgrade.data.insert(m_upgrade.data.end(), packet.begin() + 3, packet.begin() + 3 + (length - 4));
        }
        break;
    case 0x05:  // off to the upgrade disk, without an answer
        answer.leaveBus = true;
        break;
    case 0xD3: {
        Bytes params;
        for (uint16_t part : m_model.profilePartLengths) params.insert(params.end(), {uint8_t(part), uint8_t(part >> 8)});
        answer.packets.push_back(ShortPacket(0xD3, params));
        break;
    }
    case 0xEF:
        answer.packets.push_back(ShortPacket(0xEF, Bytes(m_model.uuid.begin(), m_model.uuid.end())));
        break;
    case 0x0B:
        answer.packets.push_back(Reply(0x0B, {m_model.kvzrVersion}));
        break;
    case 0x0E:  // save: what was written survives a restart; not answered
        m_saved = m_profile;
        break;
    default:
        if (std::optional<Answered> setting = AnswerSetting(packet)) return *setting;
        answer.packets.push_back(Reply(0xFF, {command}));
        break;
    }
    return answer;
}

Firmware::Answered Firmware::AnswerLong(const Bytes& packet) {
    const uint8_t command = packet[1];
    const std::span<const uint8_t> payload = std::span(packet).subspan(4);
    Answered answer;
    if (command == 0xD7)
        answer.packets.push_back(Reply(0xD7, {uint8_t(StoreProfile(payload) ? 0 : 1)}));
    else if (command == 0xD8)
        answer.packets.push_back(Reply(0xD8, {uint8_t(StoreMacro(payload) ? 0 : 1)}));
    return answer;
}

std::string Firmware::ImageFault(const ModelSpec& model, std::span<const uint8_t> image) {
    if (image.size() != model.profileSize)
        return "it holds " + std::to_string(image.size()) + " bytes, not " +
               std::to_string(model.profileSize);
    if (GetBE16(image, kImageSize) != image.size())
        return "its size field says " + std::to_string(GetBE16(image, kImageSize)) + ", not " +
               std::to_string(image.size());
    if (GetBE16(image, kImageCrc) != Crc16(image.subspan(kImageSize))) return "its CRC does not match";
    return {};
}

bool Firmware::StoreProfile(std::span<const uint8_t> image) {
    if (!ImageFault(m_model, image).empty()) return false;
    m_profile.assign(image.begin(), image.end());
    return true;
}

bool Firmware::StoreMacro(std::span<const uint8_t> payload) {
    if (payload.size() < kDefFrames || GetBE16(payload, kDefLength) + 1u != payload.size() ||
        GetBE16(payload, kDefCrc) != Crc16(payload.subspan(kDefLength)))
        return false;
    const size_t frames = payload.size() - kDefFrames;
    if (kSlotFrames + frames > m_model.macroSlotSize) return false;

    Bytes slot(m_model.macroSlotSize, 0);
    std::copy_n(payload.begin() + kDefLead, 4, slot.begin() + kSlotLead);
    std::copy_n(payload.begin() + kDefLoop, 2, slot.begin() + kSlotLoop);
    std::copy(payload.begin() + kDefFrames, payload.end(), slot.begin() + kSlotFrames);
    SealSlot(slot);
    m_macros[payload[kDefIndex]] = std::move(slot);
    return true;
}

void Firmware::SealSlot(Bytes& slot) const {
    PutBE16(slot, kSlotLength, uint16_t(slot.size()));
    PutBE16(slot, kSlotCrc, Crc16(std::span(slot).subspan(kSlotLength)));
}

Bytes Firmware::MacroSlot(uint8_t index) const {
    if (auto found = m_macros.find(index); found != m_macros.end()) return found->second;
    Bytes empty(m_model.macroSlotSize, 0);
    SealSlot(empty);
    return empty;
}

}  // namespace simcontroller
