#include "EasyCurl.h"
#include "HttpSettings.h"
#include "Log.h"
#include "StaticPubFunc.h"

bool EasyCurlGet::Get(const char* pszUrl) {
    CScopeLog trace("EasyCurlGet::Get");
    LogPrintfW(L"url(%s)", AnsiToUnicode(common_http::MaskSecrets(pszUrl ? pszUrl : "")));

    CURLcode code = CURLE_FAILED_INIT;
    if (m_curl.Init()) {
        m_reply.Free();
        EasyCurlRecver recver;
        recver.pUser = &m_reply;
        code = m_curl.SetUrl(pszUrl);
        if (code == CURLE_OK) code = m_curl.SetWriteCallback(&recver);
        if (code == CURLE_OK) code = m_curl.SetTimeout(20);
        if (code == CURLE_OK) code = m_curl.SetConnectTimeout(10);
        if (code == CURLE_OK) code = m_curl.SetFollowLocation(true);
        if (code == CURLE_OK) code = m_curl.SetSslVerify(nullptr);
        if (code == CURLE_OK) code = m_curl.SetMaxFileSize(static_cast<curl_off_t>(m_reply.limit));
        if (code == CURLE_OK) code = m_curl.Perform();
        if (m_reply.overflowed || code == CURLE_FILESIZE_EXCEEDED)
            LogPrintfA("reply refused: more than %zu bytes", m_reply.limit);
        m_curl.SetWriteCallback(nullptr);
    }
    LogPrintfW(L"Exit, code(%d)", static_cast<int>(code));
    return code == CURLE_OK;
}
