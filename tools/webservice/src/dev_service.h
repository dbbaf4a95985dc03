#pragma once
#include <cstddef>

#include <nlohmann/json.hpp>

#include "context.h"

namespace httplib {
class Server;
struct Request;
}

namespace webservice {

// Every "/dev/" call: a POST with a JSON object (the deletions: a multipart form with the field "id"),
// answered with HTTP 200 and {"code", "msg", "data"} whatever happens, unless a switch says otherwise.
void MountDevService(httplib::Server& server, Context& context, size_t max_request_bytes);

// The reply envelope of one "/dev/" call, switches aside: what the mounted handler answers when no
// fault applies. Reached without a listener by the fuzz harness.
nlohmann::json DevServiceReply(Context& context, const httplib::Request& request, size_t max_request_bytes);
// Marks a response whose shape a switch chose, so that the error pages leave it alone.
constexpr const char* kFaultHeader = "X-Switched-Fault";

} // namespace webservice
