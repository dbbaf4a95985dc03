#pragma once
// Process-wide settings of the HTTP transfers (EasyCurl.h), and the masking of secrets in what they log.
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
// `seconds` seconds in a row (waiting for the reply included). Defaults: 1 byte over 30 seconds.
struct LowSpeedLimit {
    long bytesPerSecond;
    long seconds;
};
void SetDownloadLowSpeedLimit(LowSpeedLimit limit);
LowSpeedLimit GetDownloadLowSpeedLimit();

// The text as it may be logged: the values of members and parameters whose names speak of a
// password, a check or verification code, a token, a secret, a session, a cookie or an authorization
// become "***". Covers JSON members ("userPass": "..."), form and query parameters (checkCode=...)
// and header lines (Authorization: ...). Names are compared without regard to case, '_' and '-'.
std::string MaskSecrets(std::string_view text);

} // namespace common_http
