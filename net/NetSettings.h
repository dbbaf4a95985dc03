#pragma once
// Where the network library sends its requests and how long it waits: the build's hosts unless a test
// points the library elsewhere. Thread-safe.
#include <string>

namespace wevrin {

// The web service's base URL ("http://host:8080/dev/"); a call's path is appended to it.
std::string ServiceUrl();
void SetServiceUrl(const std::string& url);
// The address of the outside IP-lookup page.
std::string IpLookupUrl();
void SetIpLookupUrl(const std::string& url);

// Seconds a web-service request may take in all, and to connect (20 and 10 unless set).
struct RequestTimeouts {
    long total;
    long connect;
};
RequestTimeouts GetRequestTimeouts();
void SetRequestTimeouts(RequestTimeouts timeouts);

// Restores every setting to the build's value.
void ResetSettings();

} // namespace wevrin
