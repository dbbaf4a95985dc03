#include "profile/JsonSupport.h"

#include "JsonBounds.h"
#include "Log.h"

namespace profile_json {

std::string Trimmed(std::string text) {
    // Any mix of the three at either end, so that a text of nothing else is empty.
    constexpr const char* kBlanks = " \r\n";
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

json Parse(const std::string& text) {
    // Configuration and macro texts come from the web service: bounded like its replies.
    return json_bounds::ParseBounded(text);
}

std::string Dump(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

void LogException(const char* pszTrace, int nLine, const json::exception& e) {
    LogPrintfA("%s %d, nlohmann::json::exception, %s", pszTrace, nLine, e.what());
}

void ThrowTypeError(const std::string& strMessage, const json& context) {
    throw json::type_error::create(302, strMessage, &context);
}

void ThrowOutOfRange(const std::string& strMessage, const json& context) {
    throw json::out_of_range::create(406, strMessage, &context);
}

int64_t IntegerOf(const json& value, int64_t nMin, int64_t nMax) {
    if (!value.is_number_integer())
        ThrowTypeError(std::string("type must be an integer number, but is ") + value.type_name(), value);
    bool bInRange;
    if (value.is_number_unsigned()) {
        uint64_t u = value.get<uint64_t>();
        bInRange = nMax >= 0 && u <= uint64_t(nMax) && int64_t(u) >= nMin;
    } else {
        int64_t n = value.get<int64_t>();
        bInRange = n >= nMin && n <= nMax;
    }
    if (!bInRange)
        ThrowOutOfRange("number " + value.dump() + " is outside " + std::to_string(nMin) + " to " +
                            std::to_string(nMax),
                        value);
    return value.get<int64_t>();
}

const std::string& StringOf(const json& value) {
    if (!value.is_string())
        ThrowTypeError(std::string("type must be string, but is ") + value.type_name(), value);
    return value.get_ref<const std::string&>();
}

std::vector<uint8_t> BytesOf(const json& value, size_t nMax) {
    if (!value.is_array())
        ThrowTypeError(std::string("type must be array, but is ") + value.type_name(), value);
    if (value.size() > nMax)
        ThrowOutOfRange("array of " + std::to_string(value.size()) + " elements, at most " +
                            std::to_string(nMax) + " fit",
                        value);
    std::vector<uint8_t> bytes;
    bytes.reserve(value.size());
    for (const json& element : value)
        bytes.push_back(ByteOf(element));
    return bytes;
}

std::string HexText(uint32_t dwValue) {
    char buffer[16];
    snprintf(buffer, sizeof buffer, "%X", dwValue);
    return buffer;
}

uint32_t HexTextOf(const json& value) {
    const std::string& text = StringOf(value);
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) bNegative = text[i++] == '-';
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // A prefix counts only when a digit follows it; "0x" alone reads as the digit 0.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        digit(text[i + 2]) >= 0)
        i += 2;
    uint64_t n = 0;
    for (; i < text.size() && digit(text[i]) >= 0; ++i) {
        n = n * 16 + uint64_t(digit(text[i]));
        if (n > 0xFFFFFFFFull) ThrowOutOfRange("hexadecimal text " + text + " is more than 32 bits", value);
    }
    uint32_t result = uint32_t(n);
    return bNegative ? uint32_t(0u - result) : result;
}

} // namespace profile_json
