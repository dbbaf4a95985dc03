#pragma once
// Bounds on JSON that comes from outside (the web service, a configuration text), checked before a
// document is built: its nesting, its number of values, and integers read into fields of a given width.
// Copying, comparing and printing a document recurse once per level, so a deep one would overflow the
// stack; a reply of many tiny values would cost a hundred times its size once built.
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace json_bounds {

constexpr int kMaxDepth = 64;
constexpr size_t kMaxValues = 100000;
// No page or list of the service holds more entries than this; a longer one is refused before any of
// its entries is built.
constexpr size_t kMaxListEntries = 256;

// The most bytes a reply of a web-service call ("queryConfigList") may have: a page of 20
// configurations of up to 256 KiB each for the lists, one configuration for the calls that echo it, a
// boolean or a short text for the rest.
inline size_t ReplyLimitOf(std::string_view call) {
    constexpr size_t kList = 8 * 1024 * 1024, kRecord = 1024 * 1024, kShort = 64 * 1024;
    for (std::string_view list : {"queryConfigList", "queryMacroList", "queryFirewareList"})
        if (call == list) return kList;
    for (std::string_view record : {"addConfig", "importShareConfig", "addMacro"})
        if (call == record) return kRecord;
    return kShort;
}

// Why a text is refused before parsing; empty when it is within bounds. Only the structure outside
// strings is counted (one pass, no allocation); a text that is not JSON at all passes, for the parser
// to refuse.
inline std::string CheckShape(std::string_view text, int maxDepth = kMaxDepth, size_t maxValues = kMaxValues) {
    int depth = 0;
    size_t values = 1;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > maxDepth) return "nested deeper than " + std::to_string(maxDepth) + " levels";
            break;
        case ']':
        case '}': --depth; break;
        case ',':
            if (++values > maxValues) return "more than " + std::to_string(maxValues) + " values";
            break;
        default: break;
        }
    }
    return std::string();
}

// A JSON number (or a boolean, 0 or 1, when allowed) as an integer of type T: a floating value is cut
// toward zero; a value outside T's range is refused with the library's out_of_range error instead of
// being cast. Any other JSON type is refused with its type error.
template <typename T> T Integer(const nlohmann::json& value, const char* key, bool allowBoolean = true) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    using Limits = std::numeric_limits<T>;
    auto refuse = [&]() -> T {
        throw nlohmann::json::out_of_range::create(
            406, std::string("\"") + key + "\" is out of its field's range: " + value.dump(), &value);
    };
    if (value.is_boolean() && allowBoolean) return value.get<bool>() ? 1 : 0;
    if (value.is_number_unsigned()) {
        const auto n = value.get<uint64_t>();
        return n > static_cast<uint64_t>(Limits::max()) ? refuse() : static_cast<T>(n);
    }
    if (value.is_number_integer()) {
        const auto n = value.get<int64_t>();
        return n < static_cast<int64_t>(Limits::min()) || n > static_cast<int64_t>(Limits::max()) ? refuse()
                                                                                                  : static_cast<T>(n);
    }
    if (value.is_number_float()) {
        const double cut = std::trunc(value.get<double>());
        // -2^(bits-1) is exact in a double, and so is its negation, the first value past the top.
        const double low = static_cast<double>(Limits::min());
        return std::isfinite(cut) && cut >= low && cut < -low ? static_cast<T>(cut) : refuse();
    }
    throw nlohmann::json::type_error::create(
        302, std::string("\"") + key + "\" must be a number, but is " + value.type_name(), &value);
}

// The list's elements when it holds at most kMaxListEntries; a longer list is refused with the
// library's out_of_range error.
inline const nlohmann::json& BoundedList(const nlohmann::json& list) {
    if (list.size() > kMaxListEntries)
        throw nlohmann::json::out_of_range::create(406,
                                                   "a list of " + std::to_string(list.size()) +
                                                       " entries, more than " + std::to_string(kMaxListEntries),
                                                   &list);
    return list;
}

// Outside JSON parsed once its shape is within bounds; a refused shape fails with the library's
// out_of_range error, a text that is not JSON with its parse error.
inline nlohmann::json ParseBounded(const std::string& text) {
    const std::string why = CheckShape(text);
    if (!why.empty()) throw nlohmann::json::out_of_range::create(406, "refused: " + why, nullptr);
    return nlohmann::json::parse(text);
}

} // namespace json_bounds
