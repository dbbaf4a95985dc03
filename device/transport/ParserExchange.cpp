#include "transport/ParserExchange.h"

#include "transport/Cmd.h"

#include <vector>

bool ExchangeParser(CUsbCmdHelper& helper, CParserBase& parser) {
    return ExchangeParser(helper, parser, {});
}

bool ExchangeParser(CUsbCmdHelper& helper, CParserBase& parser, std::span<const uint8_t> request) {
    CExchangeRequest exchange;
    if (!PrepareExchange(parser, exchange)) return false;
    const std::span<const uint8_t> bytes = request.empty() ? exchange.request : request;
    if (bytes.empty() || bytes.size() > CUsbCmd::kMaxData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    uint8_t errorCode = 0;
    if (!exchange.keyBytes) {
        helper.SendCmdOnly(bytes.data(), uint16_t(bytes.size()), errorCode);
        return errorCode == 0;
    }
    std::vector<uint8_t> reply(CUsbCmd::kMaxData, 0);
    uint16_t replySize = 0;
    helper.SendRecvCmdKeyword(bytes.data(), uint16_t(bytes.size()), exchange.keyBytes, exchange.keyCount,
                              reply.data(), reply.size(), replySize, errorCode, exchange.timeoutMs);
    reply.resize(replySize);
    return AcceptExchangeReply(parser, errorCode, reply);
}
