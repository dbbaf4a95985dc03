#pragma once
// The web-service exchange of the network library: a JSON object (members in ascending key order,
// compact, UTF-8 unescaped) or a form posted to a call of the service, and the reply's envelope.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Log.h"

namespace wevrin {

// The JSON text of a body; throws nlohmann::json::type_error for text that is not valid UTF-8.
std::string BodyText(const nlohmann::json& body);

// The reply's "data" when the trimmed reply is a JSON object whose "code" is the number 0.
std::optional<nlohmann::json> ParseEnvelope(std::string reply);

// Posts to the call ("register"); the envelope's "data" as ParseEnvelope gives it, nothing when the
// body cannot be written, the post fails or the reply is refused.
std::optional<nlohmann::json> PostJson(const char* call, const nlohmann::json& body);
std::optional<nlohmann::json> PostForm(const char* call,
                                       const std::vector<std::pair<std::string, std::string>>& form);

// Runs the reading of a reply; the JSON library's errors (a missing member, a member of another
// type) are logged under the operation's name and give false.
template <typename F> bool ReadReply(const char* operation, F&& read) {
    try {
        return read();
    } catch (const nlohmann::json::exception& error) {
        LogPrintfA("%s, nlohmann::json::exception, %s", operation, error.what());
        return false;
    }
}

// "data" read as a boolean: the result of the change, rename and delete calls.
bool DataIsTrue(const char* operation, const std::optional<nlohmann::json>& data);

// A request's user id: null for -1 (none), the number otherwise.
nlohmann::json UserIdMember(int64_t userId);

} // namespace wevrin
