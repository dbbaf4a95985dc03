#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace httplib {
class Server;
}

namespace webservice {

class Switches;

// manifest.json of the data folder: which served files are templates, which carry Content-Disposition.
struct DataManifest {
    enum class Disposition { kNone, kQuoted, kUnquoted };

    std::set<std::string> templates; // URL paths whose {{FILE_HOST}} and {{WEB_HOST}} are filled in
    std::map<std::string, Disposition> disposition;

    // Reads and checks the file; throws std::runtime_error naming the fault.
    static DataManifest Load(const std::filesystem::path& file);
};

struct HostUrls {
    std::string file_host; // "https://127.0.0.1:8443"
    std::string web_host;
};

// The https file host: every file below `root` under its exact path (case kept, query ignored), with
// Content-Length, Content-MD5 (Base64 of the MD5 of the bytes sent) and, where the manifest says so,
// Content-Disposition. A GET without body and a HEAD get the same headers.
void MountFileHost(httplib::Server& server, const std::filesystem::path& root, const DataManifest& manifest,
                   const HostUrls& urls, Switches& switches);

} // namespace webservice
