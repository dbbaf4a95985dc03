#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace webservice {

// Typed reads of a request's members; each failure throws an ApiError naming the member.
class Members {
public:
    explicit Members(const nlohmann::json& object) : m_object(object) {}

    bool Has(const char* name) const;
    // A JSON string of at most max_bytes bytes.
    std::string Text(const char* name, size_t max_bytes) const;
    std::optional<std::string> OptionalText(const char* name, size_t max_bytes) const; // missing or null
    // Text() that must not be empty.
    std::string NonEmptyText(const char* name, size_t max_bytes) const;
    // A JSON integer (not a float or boolean) in the 32-bit or 64-bit signed range.
    int32_t Int(const char* name) const;
    int64_t Int64(const char* name) const;
    std::optional<int64_t> OptionalInt64(const char* name) const; // missing or null
    // Text that must parse as JSON (the configuration and macro texts).
    std::string JsonText(const char* name, size_t max_bytes) const;

private:
    const nlohmann::json& Get(const char* name) const;
    const nlohmann::json& m_object;
};

} // namespace webservice
