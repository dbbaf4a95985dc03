#pragma once

#include <string>

namespace httplib {
class Server;
}

namespace webservice {

class Switches;

// The switch endpoints for tests that drive a separate service process, answered only to loopback peers
// that send "Authorization: Bearer <token>":
//   POST /admin/switch   {"path": "/dev/addConfig", "code": 7, "msg": "...", "nullData": true,
//                         "wrongTypes": true, "nonJson": true, "http500": true, "emptyBody": true,
//                         "noContentMd5": true, "delayMs": 25000, "overlong": 4096, "body": "...", "times":
//                         1}
//   POST /admin/clear    {"path": "/dev/addConfig"}, or {} for every path
//   POST /admin/largeIds {"on": true}
//   GET  /admin/switches
void MountAdmin(httplib::Server& server, Switches& switches, const std::string& token);

// True for 127.0.0.0/8, ::1 and IPv4-mapped loopback addresses.
bool IsLoopbackAddress(const std::string& address);

} // namespace webservice
