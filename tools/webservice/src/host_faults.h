#pragma once
#include <string>

namespace httplib {
struct Response;
}

namespace webservice {

class Switches;
struct Fault;

// The part of a fault that the file and web hosts act on: the delay, then HTTP 500, an empty body or a
// canned body (of `canned_type`). True when that answered the request; false when it goes on normally.
bool AnswerHostFault(Switches& switches, const Fault& fault, httplib::Response& response,
                     const std::string& canned_type);

} // namespace webservice
