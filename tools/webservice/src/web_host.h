#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace httplib {
class Server;
}

namespace webservice {

class Store;
class Switches;

// Bounds of the kept crash reports: one report, how many are kept, their bytes together, and how long
// one is kept.
struct CrashReportQuota {
    size_t report_bytes;
    int64_t reports;
    size_t storage_bytes;
    std::chrono::milliseconds lifetime;
};

// The http web host: the pages below `root` (analysis, support, tutorial; query ignored), the
// IP-lookup page at /ipinfo and the crash-report endpoint POST /wsYantrel.asmx/CrashRpt, which keeps
// reports in the store within the quota (413 for a report over its size, 507 when the quota or the
// store is full); reports past their lifetime are deleted.
void MountWebHost(httplib::Server& server, const std::filesystem::path& root, Store& store,
                  Switches& switches, CrashReportQuota quota);

// The IP-lookup page for a peer: the GBK marker, the address, a blank, the location, "<br>".
std::string IpLookupPage(const std::string& address);

} // namespace webservice
