#pragma once
// The synchronous exchange every caller of a parser performs over the transport.
#include "transport/UsbCmdHelper.h"

#include "protocol/ParserBase.h"

#include <span>

// Encodes the parser's request, sends it with the parser's key bytes and time-out and decodes the
// reply; a parser that awaits no reply is only sent, and its outcome is the write. True when the
// reply decoded (or the send-only request was written).
bool ExchangeParser(CUsbCmdHelper& helper, CParserBase& parser);
// The same with a request the caller built (the macro definition writes) in place of the parser's.
bool ExchangeParser(CUsbCmdHelper& helper, CParserBase& parser, std::span<const uint8_t> request);
