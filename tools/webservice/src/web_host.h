#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace httplib {
class Server;
}

namespace webservice {

class Store;
class Switches;

// The http web host: the pages below `root` (analysis, support, tutorial; query ignored), the
// IP-lookup page at /ipinfo and the crash-report endpoint POST /wsYantrel.asmx/CrashRpt, which keeps
// every report in the store.
void MountWebHost(httplib::Server& server, const std::filesystem::path& root, Store& store,
                  Switches& switches, size_t max_report_bytes);

// The IP-lookup page for a peer: the GBK marker, the address, a blank, the location, "<br>".
std::string IpLookupPage(const std::string& address);

} // namespace webservice
