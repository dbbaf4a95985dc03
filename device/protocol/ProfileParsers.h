#pragma once
// Parsers of the profile image read (long reply A4 D6) and write (long request A4 D7).
#include "protocol/ParserBase.h"

// Checks a profile reply of the given image size and keeps it with its CRC rewritten in host order.
bool DecodeProfileReply(const std::vector<uint8_t>& reply, uint16_t imageSize, std::span<uint8_t> kept);

// The request A5 04 D6 7F; the long reply: header A4 D6 and the image size (little-endian), then the
// image, whose first two bytes are its CRC-16/MODBUS (big-endian) over the rest of the image.
template <uint16_t ImageSize>
class CGetBaseProfileParser : public CParserBase {
public:
    static constexpr uint8_t kCommand = 0xD6;  // the request's command, which the long reply repeats
    static constexpr uint16_t kImageSize = ImageSize;
    static constexpr size_t kReplySize = LongPacketLayout::kHeaderSize + ImageSize;

    bool Encode() override {
        CScopeLog trace(TraceName("Encode"));
        EncodeShortRequest(m_request, kCommand);
        return true;
    }
    std::span<const uint8_t> GetRequest() const override { return m_request; }
    bool Decode(const std::vector<uint8_t>& reply) override {
        CScopeLog trace(TraceName("Decode"));
        return DecodeProfileReply(reply, ImageSize, m_profileReply);
    }
    int32_t GetCmdRespByteSize() override {
        CScopeLog trace(TraceName("GetCmdRespByteSize"));
        return int32_t(kReplySize);
    }
    const uint8_t* GetCmdRespKeyBytes(int32_t& count) override {
        CScopeLog trace(TraceName("GetCmdRespKeyBytes"));
        count = int32_t(kProfileKeyBytes.size());
        return kProfileKeyBytes.data();
    }
    // The accepted image, its CRC field in host order. The device object converts the image's
    // big-endian fields here before handing it on.
    std::span<uint8_t, ImageSize> GetImage() {
        return std::span<uint8_t, ImageSize>(m_profileReply.data() + LongPacketLayout::kHeaderSize, ImageSize);
    }

protected:
    explicit CGetBaseProfileParser(const char* className) : CParserBase(className) {}

private:
    static constexpr std::array<uint8_t, 4> kProfileKeyBytes = {LongPacketLayout::kMark, kCommand,
                                                                uint8_t(ImageSize & 0xFF), uint8_t(ImageSize >> 8)};
    std::array<uint8_t, ShortPacketLayout::kMinSize> m_request{};
    std::array<uint8_t, kReplySize> m_profileReply{};
};

// The profile write: the caller fills the image behind the 4-byte long-packet header (its CRC and
// big-endian fields already prepared), Encode puts the header A4 D7 and the size in front.
template <uint16_t ImageSize>
class CSetBaseProfileParser : public CShortReplyParser<0xD7, 5> {
public:
    static constexpr uint16_t kImageSize = ImageSize;
    static constexpr size_t kRequestSize = LongPacketLayout::kHeaderSize + ImageSize;

    bool Encode() override {
        CScopeLog trace(this->TraceName("Encode"));
        CByteWriter out(m_request);
        out.U8<LongPacketLayout::Mark>(LongPacketLayout::kMark);
        out.U8<LongPacketLayout::Command>(kCommand);
        out.U16LE<LongPacketLayout::PayloadLength>(ImageSize);
        return true;
    }
    std::span<const uint8_t> GetRequest() const override { return m_request; }
    std::span<uint8_t, ImageSize> GetImage() {
        return std::span<uint8_t, ImageSize>(m_request.data() + LongPacketLayout::kHeaderSize, ImageSize);
    }
    // 0 when the controller stored the image.
    uint8_t GetResult() const { return ReplyByte(Result::offset); }

protected:
    explicit CSetBaseProfileParser(const char* className) : CShortReplyParser<0xD7, 5>(className) {}

private:
    std::array<uint8_t, kRequestSize> m_request{};
};

// The 240-byte forms of protocols 0x34 and 0x35 are byte-identical on the wire; their callers differ
// in the image version they expect.
class CParserGetBaseProfile_240_v34 final : public CGetBaseProfileParser<240> {
public:
    CParserGetBaseProfile_240_v34() : CGetBaseProfileParser("CParserGetBaseProfile_240_v34") {}
};
class CParserGetBaseProfile_240_v35 final : public CGetBaseProfileParser<240> {
public:
    CParserGetBaseProfile_240_v35() : CGetBaseProfileParser("CParserGetBaseProfile_240_v35") {}
};
class CParserGetBaseProfile_280_v36 final : public CGetBaseProfileParser<280> {
public:
    CParserGetBaseProfile_280_v36() : CGetBaseProfileParser("CParserGetBaseProfile_280_v36") {}
};
class CParserGetBaseProfile_484_v37 final : public CGetBaseProfileParser<484> {
public:
    CParserGetBaseProfile_484_v37() : CGetBaseProfileParser("CParserGetBaseProfile_484_v37") {}
};

class CParserSetBaseProfile_240_v34 final : public CSetBaseProfileParser<240> {
public:
    CParserSetBaseProfile_240_v34() : CSetBaseProfileParser("CParserSetBaseProfile_240_v34") {}
};
class CParserSetBaseProfile_240_v35 final : public CSetBaseProfileParser<240> {
public:
    CParserSetBaseProfile_240_v35() : CSetBaseProfileParser("CParserSetBaseProfile_240_v35") {}
};
class CParserSetBaseProfile_280_v36 final : public CSetBaseProfileParser<280> {
public:
    CParserSetBaseProfile_280_v36() : CSetBaseProfileParser("CParserSetBaseProfile_280_v36") {}
};
class CParserSetBaseProfile_484_v37 final : public CSetBaseProfileParser<484> {
public:
    CParserSetBaseProfile_484_v37() : CSetBaseProfileParser("CParserSetBaseProfile_484_v37") {}
};
