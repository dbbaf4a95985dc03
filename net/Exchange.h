#pragma once
// The web-service exchange of the network library: a JSON object (members in ascending key order,
// compact, UTF-8 unescaped) or a form posted to a call of the service, and the reply's envelope.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <new>

#include <nlohmann/json.hpp>

#include "JsonBounds.h"
#include "Log.h"

namespace wevrin {

// The JSON text of a body; throws nlohmann::json::type_error for text that is not valid UTF-8.
std::string BodyText(const nlohmann::json& body);

// The reply's "data" when the trimmed reply is a JSON object whose "code" is the number 0, nested and
// sized within the bounds of JsonBounds.h.
std::optional<nlohmann::json> ParseEnvelope(std::string reply);

// Posts to the call ("register"); the envelope's "data" as ParseEnvelope gives it, nothing when the
// body cannot be written, the post fails, the reply is larger than the call's bound or is refused.
std::optional<nlohmann::json> PostJson(const char* call, const nlohmann::json& body);
std::optional<nlohmann::json> PostForm(const char* call,
                                       const std::vector<std::pair<std::string, std::string>>& form);

// Runs the reading of a reply; the JSON library's errors (a missing member, a member of another
// type, a number outside its field) and exhausted memory are logged under the operation's name and
// give false: nothing escapes the library's entry points.
template <typename F> bool ReadReply(const char* operation, F&& read) {
    try {
        return read();
    } catch (const nlohmann::json::exception& error) {
        LogPrintfA("%s, nlohmann::json::exception, %s", operation, error.what());
        return false;
    } catch (const std::bad_alloc&) {
        LogPrintfA("%s, out of memory", operation);
        return false;
    }
}

// A member read as an integer of the field's type (numbers and booleans, as the library reads them),
// a value outside the field refused instead of cast.
inline int IntMember(const nlohmann::json& object, const char* key) {
    return json_bounds::Integer<int>(object.at(key), key);
}
inline int64_t Int64Member(const nlohmann::json& object, const char* key) {
    return json_bounds::Integer<int64_t>(object.at(key), key);
}

// "data" read as a boolean: the result of the change, rename and delete calls.
bool DataIsTrue(const char* operation, const std::optional<nlohmann::json>& data);

// A request's user id: null for -1 (none), the number otherwise.
nlohmann::json UserIdMember(int64_t userId);

} // namespace wevrin
