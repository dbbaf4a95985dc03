#include "HttpSettings.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>

#include <korvane_hosts.h>

namespace common_http {
namespace {

std::vector<std::string> SplitOnBlanks(std::string_view text) {
    std::vector<std::string> words;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) words.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

bool SameHost(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::mutex g_lock;
std::string g_extraCa = KORVANE_TEST_CA;
std::vector<std::string> g_extraCaHosts = SplitOnBlanks(KORVANE_TEST_CA_HOSTS);
LowSpeedLimit g_lowSpeed = {512, 20};
DownloadTimeLimits g_downloadTimes = {10, 30 * 60};
std::atomic<bool> g_aborted{false};
thread_local const std::atomic<bool>* t_abortFlag = nullptr;

} // namespace

void SetExtraCaHosts(std::vector<std::string> hosts) {
    std::lock_guard g(g_lock);
    g_extraCaHosts = std::move(hosts);
}

std::vector<std::string> GetExtraCaHosts() {
    std::lock_guard g(g_lock);
    return g_extraCaHosts;
}

bool IsExtraCaTrustedFor(std::string_view host) {
    if (host.empty()) return false;
    std::lock_guard g(g_lock);
    return std::any_of(g_extraCaHosts.begin(), g_extraCaHosts.end(),
                       [host](const std::string& h) { return SameHost(h, host); });
}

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

void SetDownloadTimeLimits(DownloadTimeLimits limits) {
    std::lock_guard g(g_lock);
    g_downloadTimes = limits;
}

DownloadTimeLimits GetDownloadTimeLimits() {
    std::lock_guard g(g_lock);
    return g_downloadTimes;
}

void AbortTransfers(bool bAbort) {
    g_aborted = bAbort;
}

bool TransfersAborted() {
    return g_aborted.load();
}

void SetThreadAbortFlag(const std::atomic<bool>* pFlag) {
    t_abortFlag = pFlag;
}

const std::atomic<bool>* GetThreadAbortFlag() {
    return t_abortFlag;
}

} // namespace common_http
