#include "HttpSettings.h"

#include <mutex>

#include <korvane_hosts.h>

namespace common_http {
namespace {

std::mutex g_lock;
std::string g_extraCa = KORVANE_TEST_CA;
LowSpeedLimit g_lowSpeed = {1, 30};

} // namespace

void SetExtraCaFile(const std::string& strPath) {
    std::lock_guard g(g_lock);
    g_extraCa = strPath;
}

std::string GetExtraCaFile() {
    std::lock_guard g(g_lock);
    return g_extraCa;
}

void SetDownloadLowSpeedLimit(LowSpeedLimit limit) {
    std::lock_guard g(g_lock);
    g_lowSpeed = limit;
}

LowSpeedLimit GetDownloadLowSpeedLimit() {
    std::lock_guard g(g_lock);
    return g_lowSpeed;
}

} // namespace common_http
