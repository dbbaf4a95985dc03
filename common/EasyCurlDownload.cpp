#include <cstdio>

#include <windows.h>

#include "EasyCurl.h"
#include "HttpSettings.h"
#include "Log.h"
#include "StaticPubFunc.h"

bool EasyCurlDownload::DownLoad2File(const char* pszUrl, const char* pszLocalPath) {
    if (!pszLocalPath) return DownLoad2File(pszUrl, static_cast<const wchar_t*>(nullptr));
    return DownLoad2File(pszUrl, AnsiToUnicode(pszLocalPath).c_str());
}

bool EasyCurlDownload::DownLoad2File(const char* pszUrl, const wchar_t* pszLocalPath) {
    CScopeLog trace("EasyCurlDownload::DownLoad2File");
    LogPrintfA("url(%s)", common_http::MaskSecrets(pszUrl ? pszUrl : ""));

    CURLcode code = CURLE_FAILED_INIT;
    if (!pszLocalPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
    } else if (m_curl.Init()) {
        code = m_curl.SetSslVerify(nullptr);
        if (code == CURLE_OK) code = m_curl.SetUrl(pszUrl);
        FILE* file = code == CURLE_OK ? _wfopen(pszLocalPath, L"wb") : nullptr;
        if (!file) {
            // Nothing was sent: a missing folder or a refused file ends the call here.
            if (code == CURLE_OK) code = CURLE_FAILED_INIT;
        } else {
            EasyCurlRecver recver;
            recver.pUser = file;
            recver.pCallBack = this;
            const common_http::LowSpeedLimit limit = common_http::GetDownloadLowSpeedLimit();
            const common_http::DownloadTimeLimits times = common_http::GetDownloadTimeLimits();
            code = m_curl.SetWriteCallback(&recver);
            if (code == CURLE_OK) code = m_curl.SetFollowLocation(true);
            // An error page is never saved as the resource, and neither an unreachable nor a stalled
            // or trickling server can hold the transfer for long.
            if (code == CURLE_OK) code = m_curl.SetFailOnError(true);
            if (code == CURLE_OK) code = m_curl.SetConnectTimeout(times.connectSeconds);
            if (code == CURLE_OK) code = m_curl.SetTimeout(times.totalSeconds);
            if (code == CURLE_OK) code = m_curl.SetLowSpeedLimit(limit.bytesPerSecond, limit.seconds);
            if (code == CURLE_OK) code = m_curl.Perform();
            m_curl.SetWriteCallback(nullptr);
            const bool httpError = m_curl.GetResponseCode() >= 400;
            if (httpError) code = CURLE_HTTP_RETURNED_ERROR;
            if (std::fclose(file) != 0 && code == CURLE_OK) code = CURLE_WRITE_ERROR;
            if (httpError) DeleteFileW(pszLocalPath);
        }
    }
    LogPrintfA("Exit, code(%d)", static_cast<int>(code));
    return code == CURLE_OK;
}

size_t EasyCurlDownload::OnRecvData(const void* pData, size_t nSize, size_t nCount, void* pUser) {
    // FAILONERROR lets some error statuses through (authentication answers): their bodies are refused.
    if (m_curl.GetResponseCode() >= 400 || !pUser) return 0;
    return std::fwrite(pData, nSize, nCount, static_cast<FILE*>(pUser));
}
