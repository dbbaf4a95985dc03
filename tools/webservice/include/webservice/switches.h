#pragma once
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace webservice {

// A deliberate misbehaviour of the service for one path, for the clients' tests. Several may combine:
// the delay comes first; a non-zero code, a non-JSON body, an empty body or a canned body replace the
// call (it is not carried out); the others change the reply of a call that was carried out.
struct Fault {
    int code = 0; // reply {"code": code, "msg": msg, "data": null}
    std::string msg = "switched failure";
    bool null_data = false;             // "data" null
    bool wrong_types = false;           // every scalar of "data" of another JSON type
    bool non_json = false;              // a body that is not JSON
    bool http_500 = false;              // HTTP status 500, the body unchanged
    bool empty_body = false;            // no body at all
    bool no_content_md5 = false;        // file host: no Content-MD5 header
    bool wrong_content_md5 = false;     // file host: a Content-MD5 of other bytes
    std::chrono::milliseconds delay{0}; // wait before answering
    size_t overlong = 0;                // every text of "data" padded to at least this many bytes
    std::optional<std::string> body;    // this body instead of the reply
    int times = -1;                     // requests it serves; -1: until cleared

    bool operator==(const Fault&) const = default;
};

// Parses "code=7,msg=text,null-data,wrong-types,non-json,http500,empty-body,no-content-md5,wrong-content-md5,delay=25000,
// overlong=4096,times=1" (any subset, comma-separated). Empty optional and a reason on error.
std::optional<Fault> ParseFaultList(std::string_view list, std::string* error);

// Thread-safe registry of faults by request path ("/dev/addConfig", "/Firmware/X.bin"), where a path
// ending in '*' is a prefix ("/dev/*"); an exact path wins over prefixes, a longer prefix over a shorter.
class Switches {
public:
    void Set(const std::string& path, Fault fault);
    void Clear(const std::string& path);
    void ClearAll();
    std::map<std::string, Fault> List() const;

    // The fault that applies to a request to `path`, counting one of its uses.
    std::optional<Fault> Take(const std::string& path);

    // Ids of new records from 2^32 + 1 on instead of below 2^31.
    void SetLargeIds(bool on);
    bool LargeIds() const;

    // Sleeps for a fault's delay; returns false at once, and for every later call, after Interrupt().
    bool Delay(std::chrono::milliseconds delay);
    void Interrupt();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<std::string, Fault> m_faults;
    bool m_largeIds = false;
    bool m_interrupted = false;
};

} // namespace webservice
