#pragma once
// Parsers of the controller firmware upgrade commands and of the switch to the upgrade disk.
#include "protocol/ParserBase.h"

// A5 09 86 16, the data sum and the data length (both big-endian), sum.
class CParserBeginUpgradeMCU final : public CShortParser<0x86, 9, 5> {
public:
    CParserBeginUpgradeMCU() : CShortParser("CParserBeginUpgradeMCU") {}
    static constexpr uint8_t kUpgradeKind = 0x16;
    using Kind = Field<3, 1>;
    using DataSum = Field<4, 2>;
    using DataLength = Field<6, 2>;
    static constexpr int32_t kTimeoutMs = 20000;

    void SetUpgradeData(uint16_t dataSum, uint16_t dataLength);
    int32_t GetTimeoutMs() const override { return kTimeoutMs; }
    uint8_t GetResult() const { return ReplyByte(Result::offset); }
};

// One chunk of firmware: A5, n + 4, 88, the n data bytes padded with zeros to 60, and the sum in the
// last of the 64 bytes. Awaits no reply.
class CParserTransUpgradeData final : public CSendOnlyParser<64> {
public:
    CParserTransUpgradeData() : CSendOnlyParser("CParserTransUpgradeData") {}
    static constexpr uint8_t kCommand = 0x88;
    static constexpr size_t kMaxData = 60;
    using Data = Field<3, kMaxData>;
    using Sum = Field<63, 1>;

    // Takes up to 60 bytes; more fail with ERROR_INVALID_PARAMETER and keep the previous data.
    bool SetData(const uint8_t* data, size_t count);
    bool Encode() override;

private:
    size_t m_nDataSize = 0;
};
static_assert(CParserTransUpgradeData::Data::end + 1 == CParserTransUpgradeData::kRequestSize);

// A5 04 88 31: the end of the firmware data.
class CParserEndUpgradeMCU final : public CShortParser<0x88, 4, 5> {
public:
    CParserEndUpgradeMCU() : CShortParser("CParserEndUpgradeMCU") {}
    static constexpr int32_t kTimeoutMs = 20000;
    int32_t GetTimeoutMs() const override { return kTimeoutMs; }
    uint8_t GetResult() const { return ReplyByte(Result::offset); }
};

// A5 05 05 mode sum: the controller leaves for its upgrade disk mode without answering.
class CParserSwitch2UDisk final : public CSendOnlyParser<5> {
public:
    CParserSwitch2UDisk() : CSendOnlyParser("CParserSwitch2UDisk") {}
    static constexpr uint8_t kCommand = 0x05;
    using Mode = Field<3, 1>;

    void SetMode(uint8_t mode) { CByteWriter(m_request).U8<Mode>(mode); }
    bool Encode() override;
};
