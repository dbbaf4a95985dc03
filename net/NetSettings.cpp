#include "NetSettings.h"

#include <mutex>

#include "korvane_hosts.h"

namespace wevrin {

namespace {

struct Settings {
    std::string serviceUrl = KORVANE_WEB_SERVICE_URL;
    std::string ipLookupUrl = KORVANE_IP_LOOKUP_URL;
    RequestTimeouts timeouts{20, 10};
};

std::mutex g_lock;
Settings g_settings;

} // namespace

std::string ServiceUrl() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_settings.serviceUrl;
}

void SetServiceUrl(const std::string& url) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_settings.serviceUrl = url;
}

std::string IpLookupUrl() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_settings.ipLookupUrl;
}

void SetIpLookupUrl(const std::string& url) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_settings.ipLookupUrl = url;
}

RequestTimeouts GetRequestTimeouts() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_settings.timeouts;
}

void SetRequestTimeouts(RequestTimeouts timeouts) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_settings.timeouts = timeouts;
}

void ResetSettings() {
    std::lock_guard<std::mutex> lock(g_lock);
    g_settings = Settings();
}

} // namespace wevrin
