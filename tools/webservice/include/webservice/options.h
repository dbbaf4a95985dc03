#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace webservice {

// Cost of the argon2id password hash. These defaults are also the least the server accepts.
struct Argon2Cost {
    uint32_t passes = 3;
    uint32_t memory_kib = 64 * 1024;
    uint32_t lanes = 1;
};

struct Options {
    std::string host;                // loopback address of all three listeners
    int service_port = 0;            // the "/dev/" JSON service; 0 takes a free port
    int file_port = 0;               // the https file host
    int web_port = 0;                // the http web host
    std::filesystem::path database;  // the SQLite file; created when missing
    std::filesystem::path data_dir;  // firmware.json, manifest.json, files/ and web/
    std::filesystem::path cert_file; // the file host's certificate chain and key (PEM)
    std::filesystem::path key_file;
    std::string file_host_url; // base URL written into replies and version files; empty: the listener's
    std::string web_host_url;  // empty: the listener's
    // Host names requests may carry besides localhost, the loopback addresses, `host` and the hosts of
    // the two URLs above; others are refused, so a page of another site cannot reach the service.
    std::vector<std::string> host_names;
    Argon2Cost argon2;
    bool admin = false;      // serve the /admin/ switch endpoints on the service port
    std::string admin_token; // what they require as "Authorization: Bearer <token>"; empty: a random one
    size_t max_request_bytes = 1 << 20;
    size_t max_crash_report_bytes = 8 << 20;           // one report
    int max_crash_reports = 64;                        // reports kept at once
    size_t max_crash_storage_bytes = 64 << 20;         // all reports kept
    std::chrono::hours crash_report_lifetime{24 * 30}; // then a report is deleted
    // The whole database file: beyond it calls that store records get code 13, crash reports 507.
    size_t max_database_bytes = size_t{512} << 20;
    std::chrono::milliseconds request_deadline{10000}; // from a request's first byte to its last
    // Connections open at once, per listener; a newcomer beyond a bound closes the longest-waiting one
    // of the peer holding the most.
    int max_connections = 256;
    int connections_per_peer = 64;
    std::function<void(const std::string&)> log;       // one line per request, never a body; unset: silent
};

// The build's defaults: the hosts and ports of the build settings, the generated data folder and the
// certificate made by the build. The database is left empty: every caller names its own.
Options DefaultOptions();

} // namespace webservice
