#include "EasyCurl.h"

#include <fstream>
#include <iterator>
#include <unistd.h>

#include "HttpSettings.h"

namespace {

// libcurl's global state and the CA locations it was built with (the system's store).
struct CurlGlobal {
    CURLcode code;
    std::string defaultCaInfo;
    std::string defaultCaPath;

    CurlGlobal() {
        code = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK) return;
        if (CURL* probe = curl_easy_init()) {
            char* text = nullptr;
            if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &text) == CURLE_OK && text) defaultCaInfo = text;
            text = nullptr;
            if (curl_easy_getinfo(probe, CURLINFO_CAPATH, &text) == CURLE_OK && text) defaultCaPath = text;
            curl_easy_cleanup(probe);
        }
    }
    // No curl_global_cleanup: a transfer thread may still run while static objects are destroyed at
    // exit, and the process's end reclaims the state anyway.
};

// Made at the first transfer, which opens libcurl (CurlOnDemand.cpp); threads starting their first
// transfers at once wait for one another here.
const CurlGlobal& Global() {
    static const CurlGlobal global;
    return global;
}

bool Readable(const std::string& path) {
    return !path.empty() && access(path.c_str(), R_OK) == 0;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The host of a URL as the connection names it ("[::1]" gives "::1"); empty when it has none.
std::string UrlHost(const std::string& url) {
    std::string host;
    if (CURLU* parsed = curl_url()) {
        char* part = nullptr;
        if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK && part) {
            host = part;
            curl_free(part);
        }
        curl_url_cleanup(parsed);
    }
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return host;
}

} // namespace

bool EasyCurl::Init() {
    if (m_pCurl) return true;
    if (Global().code != CURLE_OK) return false;
    CURL* handle = curl_easy_init();
    if (!handle) return false;
    // Signals are off so that time-outs work on any thread; no other scheme than http(s) is ever
    // followed, whatever a server or a stored URL names; without a binding nothing is written to
    // standard output nor read from standard input. Redirects are followed by Perform, hop by hop,
    // and the progress callback carries the aborts.
    if (curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) != CURLE_OK ||
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK ||
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") != CURLE_OK ||
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L) != CURLE_OK ||
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L) != CURLE_OK ||
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &EasyCurl::ProgressDispatcher) != CURLE_OK ||
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this) != CURLE_OK ||
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &EasyCurl::WriteDispatcher) != CURLE_OK ||
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, this) != CURLE_OK ||
        curl_easy_setopt(handle, CURLOPT_READFUNCTION, &EasyCurl::ReadDispatcher) != CURLE_OK ||
        curl_easy_setopt(handle, CURLOPT_READDATA, this) != CURLE_OK) {
        curl_easy_cleanup(handle);
        return false;
    }
    m_pCurl = handle;
    return true;
}

void EasyCurl::Cleanup() {
    if (m_pCurl) curl_easy_cleanup(m_pCurl);
    m_pCurl = nullptr;
    m_pRecver = nullptr;
    m_pSender = nullptr;
    m_caSource = CaSource::Untouched;
    m_strCaFile.clear();
    m_strUrl.clear();
    m_bFollow = false;
}

CURLcode EasyCurl::Perform() {
    if (!m_pCurl) return CURLE_FAILED_INIT;
    constexpr int kMaxRedirects = 10;
    const std::string firstUrl = m_strUrl;
    CURLcode code = CURLE_OK;
    for (int hop = 0;; ++hop) {
        // The trust of the extra CA belongs to the host of this hop, not to the first URL's.
        if (m_caSource != CaSource::Untouched && (code = ApplyCaLocations()) != CURLE_OK) break;
        code = curl_easy_perform(m_pCurl);
        if (code != CURLE_OK || !InRedirect()) break;
        char* next = nullptr;
        if (curl_easy_getinfo(m_pCurl, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !next) break;
        if (hop == kMaxRedirects) {
            code = CURLE_TOO_MANY_REDIRECTS;
            break;
        }
        const std::string target = next;
        if ((code = curl_easy_setopt(m_pCurl, CURLOPT_URL, target.c_str())) != CURLE_OK) break;
        m_strUrl = target;
    }
    if (m_strUrl != firstUrl) {
        // The object's URL stays the caller's: a later transfer starts from it again.
        curl_easy_setopt(m_pCurl, CURLOPT_URL, firstUrl.c_str());
        m_strUrl = firstUrl;
    }
    return code;
}

bool EasyCurl::InRedirect() const {
    if (!m_bFollow) return false;
    const long status = GetResponseCode();
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) return false;
    // A redirect without a target is an answer like any other.
    curl_header* location = nullptr;
    return curl_easy_header(m_pCurl, "Location", 0, CURLH_HEADER, -1, &location) == CURLHE_OK;
}

#define EASYCURL_SET(option, value) (m_pCurl ? curl_easy_setopt(m_pCurl, option, value) : CURLE_FAILED_INIT)

CURLcode EasyCurl::SetUrl(const char* pszUrl) {
    CURLcode code = EASYCURL_SET(CURLOPT_URL, pszUrl);
    if (code == CURLE_OK) m_strUrl = pszUrl ? pszUrl : "";
    return code;
}
CURLcode EasyCurl::SetTimeout(long nSeconds) {
    return EASYCURL_SET(CURLOPT_TIMEOUT, nSeconds);
}
CURLcode EasyCurl::SetConnectTimeout(long nSeconds) {
    return EASYCURL_SET(CURLOPT_CONNECTTIMEOUT, nSeconds);
}
CURLcode EasyCurl::SetErrorBuffer(char* pszBuffer) {
    return EASYCURL_SET(CURLOPT_ERRORBUFFER, pszBuffer);
}
CURLcode EasyCurl::SetPostFieldSize(curl_off_t nSize) {
    return EASYCURL_SET(CURLOPT_POSTFIELDSIZE_LARGE, nSize);
}
CURLcode EasyCurl::SetFollowLocation(bool bFollow) {
    if (!m_pCurl) return CURLE_FAILED_INIT;
    m_bFollow = bFollow;
    return CURLE_OK;
}
CURLcode EasyCurl::SetPost(bool bPost) {
    return EASYCURL_SET(CURLOPT_POST, bPost ? 1L : 0L);
}
CURLcode EasyCurl::SetHttpHeader(curl_slist* pHeaders) {
    return EASYCURL_SET(CURLOPT_HTTPHEADER, pHeaders);
}
CURLcode EasyCurl::SetFailOnError(bool bFail) {
    return EASYCURL_SET(CURLOPT_FAILONERROR, bFail ? 1L : 0L);
}
CURLcode EasyCurl::SetMaxFileSize(curl_off_t nBytes) {
    return EASYCURL_SET(CURLOPT_MAXFILESIZE_LARGE, nBytes);
}

CURLcode EasyCurl::SetLowSpeedLimit(long nBytesPerSecond, long nSeconds) {
    CURLcode code = EASYCURL_SET(CURLOPT_LOW_SPEED_LIMIT, nBytesPerSecond);
    return code != CURLE_OK ? code : EASYCURL_SET(CURLOPT_LOW_SPEED_TIME, nSeconds);
}

CURLcode EasyCurl::SetSslVerify(const char* pszCaFile) {
    CURLcode code;
    if ((code = EASYCURL_SET(CURLOPT_SSL_VERIFYPEER, 1L)) != CURLE_OK) return code;
    if ((code = EASYCURL_SET(CURLOPT_SSL_VERIFYHOST, 2L)) != CURLE_OK) return code;
    if (pszCaFile && !Readable(pszCaFile)) return CURLE_SSL_CACERT_BADFILE;
    m_caSource = pszCaFile ? CaSource::File : CaSource::Settings;
    m_strCaFile = pszCaFile ? pszCaFile : "";
    return CURLE_OK;
}

CURLcode EasyCurl::ApplyCaLocations() {
    std::string extra;
    if (m_caSource == CaSource::File) {
        extra = m_strCaFile;
        if (!Readable(extra)) return CURLE_SSL_CACERT_BADFILE;
    } else if (common_http::IsExtraCaTrustedFor(UrlHost(m_strUrl))) {
        extra = common_http::GetExtraCaFile();
        if (!Readable(extra)) extra.clear();
    }
    CURLcode code;
    const CurlGlobal& g = Global();
    const char* systemFile = g.defaultCaInfo.empty() ? nullptr : g.defaultCaInfo.c_str();
    const char* systemFolder = g.defaultCaPath.empty() ? nullptr : g.defaultCaPath.c_str();
    // A handle keeps what an earlier transfer set: every location is set each time.
    if ((code = EASYCURL_SET(CURLOPT_CAINFO_BLOB, nullptr)) != CURLE_OK) return code;
    if (extra.empty()) {
        if ((code = EASYCURL_SET(CURLOPT_CAINFO, systemFile)) != CURLE_OK) return code;
        return EASYCURL_SET(CURLOPT_CAPATH, systemFolder);
    }
    if (systemFolder) {
        // The extra file beside the system's hashed CA folder: both are trusted.
        if ((code = EASYCURL_SET(CURLOPT_CAINFO, extra.c_str())) != CURLE_OK) return code;
        return EASYCURL_SET(CURLOPT_CAPATH, systemFolder);
    }
    // Without a CA folder the system's bundle and the extra file are joined into one.
    std::string pem = (systemFile ? ReadWhole(systemFile) : std::string()) + "\n" + ReadWhole(extra);
    curl_blob blob{pem.data(), pem.size(), CURL_BLOB_COPY};
    if ((code = EASYCURL_SET(CURLOPT_CAINFO, nullptr)) != CURLE_OK) return code;
    return EASYCURL_SET(CURLOPT_CAINFO_BLOB, &blob);
}

#undef EASYCURL_SET

CURLcode EasyCurl::SetWriteCallback(EasyCurlRecver* pRecver) {
    if (!m_pCurl) return CURLE_FAILED_INIT;
    m_pRecver = pRecver;
    return CURLE_OK; // the dispatcher was installed with the handle
}

CURLcode EasyCurl::SetReadCallback(EasyCurlSender* pSender) {
    if (!m_pCurl) return CURLE_FAILED_INIT;
    m_pSender = pSender;
    return CURLE_OK;
}

long EasyCurl::GetResponseCode() const {
    long status = 0;
    if (!m_pCurl || curl_easy_getinfo(m_pCurl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) return 0;
    return status;
}

size_t EasyCurl::WriteDispatcher(char* pData, size_t nSize, size_t nCount, void* pUser) {
    const EasyCurl* self = static_cast<EasyCurl*>(pUser);
    // A redirect's own body is neither the reply nor the file.
    if (self->InRedirect()) return nSize * nCount;
    const EasyCurlRecver* recver = self->m_pRecver;
    if (!recver) return 0;
    // A callback object counts elements, libcurl counts bytes.
    if (recver->pCallBack) return recver->pCallBack->OnRecvData(pData, nSize, nCount, recver->pUser) * nSize;
    if (!recver->pUser) return 0;
    return static_cast<EasyCurlMemBuffer*>(recver->pUser)->Write(pData, nSize, nCount);
}

int EasyCurl::ProgressDispatcher(void* pUser, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const EasyCurl* self = static_cast<EasyCurl*>(pUser);
    const std::atomic<bool>* thread = common_http::GetThreadAbortFlag();
    const bool aborted = (self->m_pAbort && self->m_pAbort->load()) || (thread && thread->load()) ||
                         common_http::TransfersAborted();
    return aborted ? 1 : 0;
}

size_t EasyCurl::ReadDispatcher(char* pDest, size_t nSize, size_t nCount, void* pUser) {
    const EasyCurlSender* sender = static_cast<EasyCurl*>(pUser)->m_pSender;
    if (!sender || !sender->pUser) return 0;
    return static_cast<EasyCurlMemReader*>(sender->pUser)->Read(pDest, nSize, nCount);
}
