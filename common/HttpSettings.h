#pragma once
// Process-wide settings of the HTTP transfers (EasyCurl.h), and the masking of secrets in what they log.
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace common_http {

// The CA certificate file (PEM) that https transfers trust besides the system's store, with peer and
// host-name verification on. Until set it is the build setting KORVANE_TEST_CA; empty means the
// system's store alone. A file that cannot be read at the time of a transfer is skipped.
void SetExtraCaFile(const std::string& strPath);
std::string GetExtraCaFile();

// The hosts, as URLs name them ("127.0.0.1", "localhost", "::1"; case aside), whose https
// connections trust the extra CA file; every other host trusts the system's store alone. Until set,
// the loopback hosts of the build's host settings (KORVANE_TEST_CA_HOSTS).
void SetExtraCaHosts(std::vector<std::string> hosts);
std::vector<std::string> GetExtraCaHosts();
bool IsExtraCaTrustedFor(std::string_view host);

// Downloads end with CURLE_OPERATION_TIMEDOUT once fewer than `bytesPerSecond` bytes arrive during
// `seconds` seconds in a row (waiting for the reply included), so that a server trickling a few bytes
// cannot hold one for hours. Defaults: 512 bytes a second over 20 seconds.
struct LowSpeedLimit {
    long bytesPerSecond;
    long seconds;
};
void SetDownloadLowSpeedLimit(LowSpeedLimit limit);
LowSpeedLimit GetDownloadLowSpeedLimit();

// A download's connection must be made within `connectSeconds` and the whole transfer must end within
// `totalSeconds`. Defaults: 10 seconds and 30 minutes.
struct DownloadTimeLimits {
    long connectSeconds;
    long totalSeconds;
};
void SetDownloadTimeLimits(DownloadTimeLimits limits);
DownloadTimeLimits GetDownloadTimeLimits();

// Raised when the module that holds these transfers is closing: every running transfer of it ends
// (CURLE_ABORTED_BY_CALLBACK) within about a second, and later ones end at once. Lowered again for a
// module that starts over (tests).
void AbortTransfers(bool bAbort);
bool TransfersAborted();

// A flag that ends every transfer the calling thread runs while it is raised (a worker's stop); null
// for none. The flag must outlive the thread's transfers.
void SetThreadAbortFlag(const std::atomic<bool>* pFlag);
const std::atomic<bool>* GetThreadAbortFlag();

// The text as it may be logged: the values of members and parameters whose names speak of a
// password, a check or verification code, a token, a secret, a session, a cookie or an authorization
// become "***". Covers JSON members ("userPass": "..."), form and query parameters (checkCode=...)
// and header lines (Authorization: ...). Names are compared without regard to case, '_' and '-'.
std::string MaskSecrets(std::string_view text);

} // namespace common_http
