#pragma once
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace webservice {

// Codes of the error envelopes; 0 is success. The clients only test for non-zero.
enum ErrorCode : int {
    kMalformedBody = 1, // not JSON, not an object, not the expected form
    kMissingMember = 2,
    kWrongType = 3,
    kBadValue = 4,      // too long, out of range, not allowed
    kUnknownRecord = 5, // no record of that id (or share code) in the request's scope
    kConflict = 6,      // e-mail address already registered
    kTooLarge = 7,      // request body over the limit
    kUnknownCall = 8,   // no such path, or not a POST
    kLimitReached = 9,  // too many records in one scope
    kExpired = 10,      // share code past its due time
    kInternal = 11,
    kBusy = 12,        // too many requests waiting for the password hash
    kStorageFull = 13, // the service's database is at its quota
};

// Thrown by a call to answer with an error envelope.
class ApiError : public std::runtime_error {
public:
    ApiError(int code, const std::string& msg) : std::runtime_error(msg), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

nlohmann::json Envelope(int code, const std::string& msg, nlohmann::json data);
nlohmann::json Success(nlohmann::json data);
// The compact UTF-8 text of a reply; invalid UTF-8 in a text is replaced, never thrown on.
std::string Dump(const nlohmann::json& reply);

} // namespace webservice
