#pragma once
// Parsers of the short exchanges: a short request, a short reply of fixed size.
#include "protocol/ParserBase.h"

#include <string>

// Mode query, 16-byte reply: version bytes 3 and 4, the controller's mark in bytes 6 to 14.
class CParserGetMode final : public CShortParser<0xE2, 4, 16> {
public:
    CParserGetMode() : CShortParser("CParserGetMode") {}
    using Mark = Field<6, 9>;
    // The mark text: the mark bytes up to the first zero.
    std::string GetMark() const;
};

// The same request, longer reply form: version bytes 3, 5 and 7, the mark in bytes 9 to 17.
class CParserGetMode2 final : public CShortParser<0xE2, 4, 19> {
public:
    CParserGetMode2() : CShortParser("CParserGetMode2") {}
    using Mark = Field<9, 9>;
    std::string GetMark() const;
};

class CParserTestMode final : public CShortParser<0x19, 5, 5> {
public:
    CParserTestMode() : CShortParser("CParserTestMode") {}
    using OnOff = Field<3, 1>;
    void SetOnOff(uint8_t on) { SetRequestByte(OnOff::offset, on); }
    // The on/off value the controller confirms.
    uint8_t GetValue() const { return ReplyByte(Result::offset); }
};

class CParserLaunchKeymap final : public CShortParser<0xFB, 5, 5> {
public:
    CParserLaunchKeymap() : CShortParser("CParserLaunchKeymap") {}
    // The pages switch key capture on and off from the window's thread: a controller that has not
    // answered within this time is not waited for longer.
    static constexpr int32_t kTimeoutMs = 500;
    int32_t GetTimeoutMs() const override { return kTimeoutMs; }
    using OnOff = Field<3, 1>;
    void SetOnOff(uint8_t on) { SetRequestByte(OnOff::offset, on); }
    // 0 when the controller accepted.
    uint8_t GetResult() const { return ReplyByte(Result::offset); }
};

class CParserGetMacroList final : public CShortParser<0xD5, 4, 20> {
public:
    CParserGetMacroList() : CShortParser("CParserGetMacroList") {}
    using MacroProfileSize = Field<5, 2>;
    uint16_t GetMacroProfileSize() const;
};

// The three configuration part lengths, each low byte first.
class CParserGetProfileSize final : public CShortParser<0xD3, 4, 10> {
public:
    CParserGetProfileSize() : CShortParser("CParserGetProfileSize") {}
    using BoardLength = Field<3, 2>;
    using PaLength = Field<5, 2>;
    using DefLength = Field<7, 2>;
    static constexpr int32_t kTimeoutMs = 3000;

    int32_t GetTimeoutMs() const override { return kTimeoutMs; }
    uint16_t GetBoardLength() const;
    uint16_t GetPaLength() const;
    uint16_t GetDefLength() const;
};

// Request A5 0C EF, eight zero bytes, sum; the reply carries the UUID in bytes 3 to 10.
class CParserGetUUID final : public CShortParser<0xEF, 12, 12> {
public:
    CParserGetUUID() : CShortParser("CParserGetUUID") {}
    using Uuid = Field<3, 8>;
    std::array<uint8_t, Uuid::width> GetUuid() const;
};

class CParserGetKvzrVer final : public CShortParser<0x0B, 4, 5> {
public:
    CParserGetKvzrVer() : CShortParser("CParserGetKvzrVer") {}
    uint8_t GetVersion() const { return ReplyByte(Result::offset); }
};

class CParserSetScreenRecord final : public CShortParser<0xFD, 5, 5> {
public:
    CParserSetScreenRecord() : CShortParser("CParserSetScreenRecord") {}
    using OnOff = Field<3, 1>;
    void SetOnOff(uint8_t on) { SetRequestByte(OnOff::offset, on); }
    uint8_t GetValue() const { return ReplyByte(Result::offset); }
};

// The request bytes are written at construction; Encode only adds the sum.
class CParserGetUsbSwitchStatus final : public CShortParser<0xF7, 4, 5> {
public:
    CParserGetUsbSwitchStatus();
    bool Encode() override;
    uint8_t GetValue() const { return ReplyByte(Result::offset); }
};

// The controller's 12-byte key report: key bits big-endian in bytes 3 to 6, the state in byte 7.
class CParserKeydownReport final : public CReportParser<0x02, 12> {
public:
    CParserKeydownReport() : CReportParser("CParserKeydownReport") {}
    using Keys = Field<3, 4>;
    using State = Field<7, 1>;
    uint32_t GetKeys() const;
    uint8_t GetState() const { return ReplyByte(State::offset); }
};

// The controller's screen-record notice A5 05 FC v sum.
class CParserStartScreenRecord final : public CReportParser<0xFC, 5> {
public:
    CParserStartScreenRecord() : CReportParser("CParserStartScreenRecord") {}
    uint8_t GetValue() const { return ReplyByte(Result::offset); }
};
