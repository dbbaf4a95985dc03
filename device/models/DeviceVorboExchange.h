#pragma once
// The synchronous exchange of the controller device object's operations.
#include <memory>

#include <windows.h>

#include "transport/ParserExchange.h"
#include "transport/UsbCmdHelper.h"

namespace vorbo {

// Sends the parser's request (or the caller's packet) and decodes the reply; false without a helper.
inline bool Exchange(const std::shared_ptr<CUsbCmdHelper>& helper, CParserBase& parser,
                     std::span<const uint8_t> request = {}) {
    if (!helper) {
        SetLastError(ERROR_NOT_READY);
        return false;
    }
    return ExchangeParser(*helper, parser, request);
}

} // namespace vorbo
