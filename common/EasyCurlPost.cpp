#include <cstring>
#include <string_view>

#include "EasyCurl.h"
#include "HttpSettings.h"
#include "Log.h"

using common_http::MaskSecrets;

EasyCurlPost::EasyCurlPost() {
    std::memset(m_szError, 0, sizeof m_szError);
}

EasyCurlPost::~EasyCurlPost() {
    m_curl.Cleanup();
    if (m_pHeaders) curl_slist_free_all(m_pHeaders);
}

CURLcode EasyCurlPost::SetHeader(const char* pszHeader) {
    curl_slist* list = curl_slist_append(nullptr, pszHeader);
    if (!list) return CURLE_OUT_OF_MEMORY;
    CURLcode code = m_curl.SetHttpHeader(list);
    if (code != CURLE_OK) {
        curl_slist_free_all(list);
        return code;
    }
    if (m_pHeaders) curl_slist_free_all(m_pHeaders);
    m_pHeaders = list;
    return CURLE_OK;
}

bool EasyCurlPost::Post(const char* pszUrl, const char* pBody, size_t nBodyLength, const char* pszHeader) {
    CScopeLog trace("EasyCurlPost::Post");
    if (!pBody) nBodyLength = 0;
    LogPrintfA("url(%s)", MaskSecrets(pszUrl ? pszUrl : ""));
    if (pBody)
        LogPrintfA("WebService Communication Send Json: %s",
                   MaskSecrets(std::string_view(pBody, nBodyLength)));
    if (pszHeader) LogPrintfA("pcharHeader : %s", MaskSecrets(pszHeader));

    CURLcode code = CURLE_FAILED_INIT;
    if (!m_curl.Init()) {
        LogPrintfA("_curl.Init() failed");
    } else {
        std::memset(m_szError, 0, sizeof m_szError);
        EasyCurlMemReader reader;
        reader.data = pBody;
        reader.remaining = nBodyLength;
        EasyCurlSender sender;
        sender.pUser = &reader;
        EasyCurlRecver recver;
        recver.pUser = &m_reply;
        m_reply.Free();
        // Each step runs only when every one before it succeeded.
        code = m_curl.SetTimeout(20);
        if (code == CURLE_OK) code = m_curl.SetConnectTimeout(10);
        if (code == CURLE_OK) code = m_curl.SetUrl(pszUrl);
        if (code == CURLE_OK) code = m_curl.SetPost(true);
        if (code == CURLE_OK) code = m_curl.SetErrorBuffer(m_szError);
        if (code == CURLE_OK) code = m_curl.SetSslVerify(nullptr);
        if (code == CURLE_OK) code = pszHeader ? SetHeader(pszHeader) : m_curl.SetHttpHeader(nullptr);
        if (code == CURLE_OK) code = m_curl.SetReadCallback(&sender);
        if (code == CURLE_OK) code = m_curl.SetPostFieldSize(static_cast<curl_off_t>(nBodyLength));
        if (code == CURLE_OK) code = m_curl.SetWriteCallback(&recver);
        if (code == CURLE_OK) code = m_curl.SetMaxFileSize(static_cast<curl_off_t>(m_reply.limit));
        if (code == CURLE_OK) code = m_curl.Perform();
        if (m_reply.overflowed || code == CURLE_FILESIZE_EXCEEDED)
            LogPrintfA("reply refused: more than %zu bytes", m_reply.limit);
        // The bindings live on this stack frame, the header list only for this transfer.
        m_curl.SetReadCallback(nullptr);
        m_curl.SetWriteCallback(nullptr);
        m_curl.SetHttpHeader(nullptr);
        if (m_pHeaders) curl_slist_free_all(m_pHeaders);
        m_pHeaders = nullptr;
    }
    LogPrintfW(L"Exit, code(%d)", static_cast<int>(code));
    return code == CURLE_OK;
}

const char* EasyCurlPost::GetResponse() {
    LogPrintfA("WebService Communication RECV Json: %s",
               MaskSecrets(std::string_view(m_reply.GetData(), m_reply.size)));
    return m_reply.GetData();
}
