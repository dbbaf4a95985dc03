#pragma once
// The parser objects of the synchronous exchanges: one per command, holding the request as it is sent
// and the reply it accepted.
#include "protocol/ByteLayout.h"
#include "protocol/PacketFormat.h"

#include "Log.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CParserBase {
public:
    static constexpr int32_t kDefaultTimeoutMs = 5000;

    virtual ~CParserBase();
    // Completes the request bytes inside the parser.
    virtual bool Encode() = 0;
    // Checks a reply and keeps it.
    virtual bool Decode(const std::vector<uint8_t>& reply) = 0;
    // The expected reply length in bytes (0 for a request that awaits no reply).
    virtual int32_t GetCmdRespByteSize() = 0;
    // The leading bytes that identify the reply, and their count; null (count untouched) for a
    // request that awaits no reply.
    virtual const uint8_t* GetCmdRespKeyBytes(int32_t& count) = 0;
    // The request as it goes to the transport; empty for parsers whose request the caller builds.
    virtual std::span<const uint8_t> GetRequest() const = 0;
    // How long the exchange waits for the reply.
    virtual int32_t GetTimeoutMs() const { return kDefaultTimeoutMs; }

    static uint8_t Checksum(const uint8_t* bytes, size_t count);

protected:
    // Every parser traces its construction, destruction and operations under its own class name.
    explicit CParserBase(const char* className);
    std::string TraceName(const char* method) const { return std::string(m_pszClassName) + "::" + method; }

private:
    const char* m_pszClassName;
};

// What the transport needs for one synchronous exchange.
struct CExchangeRequest {
    std::span<const uint8_t> request;
    const uint8_t* keyBytes = nullptr;
    int32_t keyCount = 0;
    int32_t timeoutMs = CParserBase::kDefaultTimeoutMs;
};

// Encodes the parser's request and gathers what the exchange sends and awaits.
bool PrepareExchange(CParserBase& parser, CExchangeRequest& exchange);

// The rule every exchange ends with: a reply is decoded when the transport reported success (error
// code 0) or delivered a reply of the expected size; otherwise the exchange has failed.
bool AcceptExchangeReply(CParserBase& parser, uint8_t errorCode, const std::vector<uint8_t>& reply);

// Checks a short reply of exactly kept.size() bytes: mark, command, its own length equal to that
// size, and the sum in its last byte. Copies it into kept only when it passes.
bool DecodeShortReply(const std::vector<uint8_t>& reply, uint8_t command, std::span<uint8_t> kept);

// Writes mark, length (the request's size), command and the sum of a short request.
void EncodeShortRequest(std::span<uint8_t> request, uint8_t command);

// A parser whose reply is one short packet of ReplySize bytes, recognised by A5, its length and the
// command byte.
template <uint8_t Command, size_t ReplySize>
class CShortReplyParser : public CParserBase {
public:
    static constexpr uint8_t kCommand = Command;
    static constexpr size_t kReplySize = ReplySize;
    using Result = Field<ShortPacketLayout::kParams, 1>;  // the result or value byte of every reply
    static_assert(ReplySize >= ShortPacketLayout::kMinSize + 1 && ReplySize <= ShortPacketLayout::kMaxSize);

    bool Decode(const std::vector<uint8_t>& reply) override {
        CScopeLog trace(this->TraceName("Decode"));
        return DecodeShortReply(reply, Command, m_reply);
    }
    int32_t GetCmdRespByteSize() override {
        CScopeLog trace(this->TraceName("GetCmdRespByteSize"));
        return int32_t(ReplySize);
    }
    const uint8_t* GetCmdRespKeyBytes(int32_t& count) override {
        CScopeLog trace(this->TraceName("GetCmdRespKeyBytes"));
        count = int32_t(kKeyBytes.size());
        return kKeyBytes.data();
    }
    std::span<const uint8_t> GetReply() const { return m_reply; }

protected:
    explicit CShortReplyParser(const char* className) : CParserBase(className) {}
    uint8_t ReplyByte(size_t offset) const {
        uint8_t value = 0;
        CByteReader(m_reply).U8(offset, value);
        return value;
    }

    static constexpr std::array<uint8_t, 3> kKeyBytes = {ShortPacketLayout::kMark, uint8_t(ReplySize), Command};
    std::array<uint8_t, ReplySize> m_reply{};
};

// A parser whose request and reply are short packets of fixed sizes.
template <uint8_t Command, size_t RequestSize, size_t ReplySize>
class CShortParser : public CShortReplyParser<Command, ReplySize> {
public:
    static constexpr size_t kRequestSize = RequestSize;
    static_assert(RequestSize >= ShortPacketLayout::kMinSize && RequestSize <= ShortPacketLayout::kMaxSize);

    bool Encode() override {
        CScopeLog trace(this->TraceName("Encode"));
        EncodeShortRequest(m_request, Command);
        return true;
    }
    std::span<const uint8_t> GetRequest() const override { return m_request; }

protected:
    explicit CShortParser(const char* className) : CShortReplyParser<Command, ReplySize>(className) {}
    void SetRequestByte(size_t offset, uint8_t value) { CByteWriter(m_request).U8(offset, value); }

    std::array<uint8_t, RequestSize> m_request{};
};

// A short report the controller sends on its own, decoded where the receive callbacks find it; it is
// never requested, so there is nothing to encode.
template <uint8_t Command, size_t ReplySize>
class CReportParser : public CShortReplyParser<Command, ReplySize> {
public:
    bool Encode() override {
        CScopeLog trace(this->TraceName("Encode"));
        return false;
    }
    std::span<const uint8_t> GetRequest() const override { return {}; }

protected:
    explicit CReportParser(const char* className) : CShortReplyParser<Command, ReplySize>(className) {}
};

// A request that awaits no reply: its outcome is the transport's error code alone.
template <size_t RequestSize>
class CSendOnlyParser : public CParserBase {
public:
    static constexpr size_t kRequestSize = RequestSize;

    bool Decode(const std::vector<uint8_t>&) override {
        CScopeLog trace(TraceName("Decode"));
        return false;
    }
    int32_t GetCmdRespByteSize() override {
        CScopeLog trace(TraceName("GetCmdRespByteSize"));
        return 0;
    }
    const uint8_t* GetCmdRespKeyBytes(int32_t&) override {
        CScopeLog trace(TraceName("GetCmdRespKeyBytes"));
        return nullptr;
    }
    std::span<const uint8_t> GetRequest() const override { return m_request; }

protected:
    explicit CSendOnlyParser(const char* className) : CParserBase(className) {}
    std::array<uint8_t, RequestSize> m_request{};
};
