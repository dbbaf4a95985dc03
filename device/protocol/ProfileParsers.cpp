#include "protocol/ProfileParsers.h"

#include "protocol/Utils.h"

namespace {

// A profile reply: the long-packet header, then the image with its CRC first.
struct ProfileReplyLayout {
    static constexpr uint8_t kCommand = 0xD6;
    using Crc = Field<LongPacketLayout::kHeaderSize, 2>;
    static constexpr size_t kCovered = Crc::end;  // the CRC covers everything after itself
};

}  // namespace

bool DecodeProfileReply(const std::vector<uint8_t>& reply, uint16_t imageSize, std::span<uint8_t> kept) {
    using H = LongPacketLayout;
    if (kept.size() != H::kHeaderSize + size_t(imageSize) || reply.size() < kept.size()) return false;

    const CByteReader in(reply.data(), kept.size());
    uint8_t mark = 0, command = 0;
    uint16_t length = 0, crc = 0;
    if (!in.U8<H::Mark>(mark) || !in.U8<H::Command>(command) || !in.U16LE<H::PayloadLength>(length) ||
        !in.U16BE<ProfileReplyLayout::Crc>(crc))
        return false;
    // A payload of another length than the image would leave image fields outside the packet.
    if (mark != H::kMark || command != ProfileReplyLayout::kCommand || length != imageSize) return false;

    const std::span<const uint8_t> covered =
        in.Span(ProfileReplyLayout::kCovered, size_t(length) - (ProfileReplyLayout::kCovered - H::kHeaderSize));
    if (covered.empty() || Utils::crc16_1021(covered.data(), covered.size()) != crc) return false;

    in.Copy(0, kept.size(), kept.data());
    CByteWriter(kept).U16Host<ProfileReplyLayout::Crc>(crc);
    return true;
}
