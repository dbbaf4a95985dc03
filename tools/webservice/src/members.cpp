#include "members.h"

#include <limits>

#include "envelope.h"

namespace webservice {

namespace {

std::string Quoted(const char* name) {
    return std::string("member \"") + name + "\"";
}

} // namespace

bool Members::Has(const char* name) const {
    return m_object.contains(name);
}

const nlohmann::json& Members::Get(const char* name) const {
    auto it = m_object.find(name);
    if (it == m_object.end()) throw ApiError(kMissingMember, Quoted(name) + " is missing");
    return *it;
}

std::string Members::Text(const char* name, size_t max_bytes) const {
    const nlohmann::json& value = Get(name);
    if (!value.is_string()) throw ApiError(kWrongType, Quoted(name) + " must be a text");
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() > max_bytes)
        throw ApiError(kBadValue, Quoted(name) + " is longer than " + std::to_string(max_bytes) + " bytes");
    if (text.find('\0') != std::string::npos)
        throw ApiError(kBadValue, Quoted(name) + " holds a NUL character");
    return text;
}

std::optional<std::string> Members::OptionalText(const char* name, size_t max_bytes) const {
    auto it = m_object.find(name);
    if (it == m_object.end() || it->is_null()) return std::nullopt;
    return Text(name, max_bytes);
}

std::string Members::NonEmptyText(const char* name, size_t max_bytes) const {
    std::string text = Text(name, max_bytes);
    if (text.empty()) throw ApiError(kBadValue, Quoted(name) + " is empty");
    return text;
}

int64_t Members::Int64(const char* name) const {
    const nlohmann::json& value = Get(name);
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            throw ApiError(kBadValue, Quoted(name) + " is out of range");
        return static_cast<int64_t>(value.get<uint64_t>());
    }
    if (!value.is_number_integer()) throw ApiError(kWrongType, Quoted(name) + " must be an integer");
    return value.get<int64_t>();
}

int32_t Members::Int(const char* name) const {
    int64_t value = Int64(name);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw ApiError(kBadValue, Quoted(name) + " is out of range");
    return static_cast<int32_t>(value);
}

std::optional<int64_t> Members::OptionalInt64(const char* name) const {
    auto it = m_object.find(name);
    if (it == m_object.end() || it->is_null()) return std::nullopt;
    return Int64(name);
}

std::string Members::JsonText(const char* name, size_t max_bytes) const {
    std::string text = Text(name, max_bytes);
    if (!nlohmann::json::accept(text)) throw ApiError(kBadValue, Quoted(name) + " is not JSON text");
    return text;
}

} // namespace webservice
