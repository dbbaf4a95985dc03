#include "HttpUtil.h"

#include <cstdio>
#include <string_view>

#include "EasyCurl.h"
#include "HttpSettings.h"
#include "INet.h"
#include "Log.h"
#include "Md5.h"
#include "NetSettings.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"

using common_http::MaskSecrets;

namespace {

constexpr const char* kJsonHeader = "Content-Type:application/json;charset=UTF-8";

// The options every request of this layer keeps: the handle's own (no signals, http and https only,
// nothing printed), peers verified with the common trust, and the request time-outs.
CURLcode PrepareRequest(EasyCurl& curl, const std::string& url) {
    if (!curl.Init()) return CURLE_FAILED_INIT;
    wevrin::RequestTimeouts timeouts = wevrin::GetRequestTimeouts();
    CURLcode code = curl.SetUrl(url.c_str());
    if (code == CURLE_OK) code = curl.SetSslVerify(nullptr);
    if (code == CURLE_OK) code = curl.SetTimeout(timeouts.total);
    if (code == CURLE_OK) code = curl.SetConnectTimeout(timeouts.connect);
    return code;
}

// A reply in memory bounded by the limit, announced or not.
CURLcode BindReply(EasyCurl& curl, EasyCurlRecver& recver, EasyCurlMemBuffer& reply, size_t limit) {
    reply.limit = limit;
    recver.pUser = &reply;
    CURLcode code = curl.SetWriteCallback(&recver);
    return code == CURLE_OK ? curl.SetMaxFileSize(static_cast<curl_off_t>(limit)) : code;
}

// Appends what arrived to the caller's reply and logs the outcome of a post.
bool TakeReply(CURLcode code, const EasyCurlMemBuffer& reply, std::string& response) {
    if (reply.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
        LogPrintfA("reply refused: more than %zu bytes", reply.limit);
        return false;
    }
    response.append(reply.GetData(), reply.size);
    if (code != CURLE_OK) {
        LogPrintfA("curl_easy_perform failed: %s", curl_easy_strerror(code));
        return false;
    }
    LogPrintfA("WebService Communication RECV Json: %s", MaskSecrets(Utf8ToAnsi(response)));
    return true;
}

size_t header_callback(char* data, size_t size, size_t count, void* user) {
    CScopeLog trace("header_callback");
    wevrin::ParseHeaderLine(std::string_view(data, size * count), *static_cast<wevrin::HeaderValues*>(user));
    return size * count;
}

// The state of one download, fed by libcurl's write callback: the file, the digest of the bytes as
// they arrive (so the file is never read back for it), and the progress last sent. The window hears
// each percentage once: a message per 16 KiB chunk would cost a thread switch each.
class CDownloadSink : public EasyCurlRecver::IRecverCallBack {
public:
    CDownloadSink(HWND hMsgWnd, FILE* pFile, unsigned long long ullFileSize, int nFileIndex)
        : m_hMsgWnd(hMsgWnd), m_pFile(pFile), m_ullFileSize(ullFileSize), m_nFileIndex(nFileIndex) {}

    size_t OnRecvData(const void* pData, size_t nSize, size_t nCount, void*) override {
        CScopeLog trace("recive_file");
        size_t written = std::fwrite(pData, nSize, nCount, m_pFile);
        m_md5.Update(pData, static_cast<uint32_t>(written * nSize));
        m_ullRecvSize += written * nSize;
        if (std::fflush(m_pFile) != 0) return 0;
        if (written != nCount) return written;
        if (m_hMsgWnd) {
            if (!IsWindow(m_hMsgWnd)) {
                LogPrintfA("the progress window is gone: download ended");
                m_bAborted = true;
                return 0;
            }
            const WPARAM percent = Percentage();
            if (percent == m_lastSent) return written;
            m_lastSent = percent;
            LRESULT answer = SendMessageW(m_hMsgWnd, WM_UPGRADE_PROGRESS, percent,
                                          static_cast<LPARAM>(m_nFileIndex & 0xFFFF));
            if (answer == kNetDownloadAbort) {
                LogPrintfA("download aborted by the progress window");
                m_bAborted = true;
                return 0;
            }
        }
        return written;
    }

    unsigned long long Received() const { return m_ullRecvSize; }
    bool Aborted() const { return m_bAborted; }
    std::string Md5Upper() { return m_md5.ToUpperString(); }

private:
    WPARAM Percentage() const {
        if (m_ullFileSize == 0) return 0;
        double percent = static_cast<double>(m_ullRecvSize) * 100.0 / static_cast<double>(m_ullFileSize);
        return percent >= 100.0 ? 100 : static_cast<WPARAM>(percent);
    }

    HWND m_hMsgWnd;
    FILE* m_pFile;
    unsigned long long m_ullFileSize;
    int m_nFileIndex;
    unsigned long long m_ullRecvSize = 0;
    bool m_bAborted = false;
    WPARAM m_lastSent = ~WPARAM(0); // nothing sent yet
    CMD5 m_md5;
};

} // namespace

bool CHttpUtil::HttpPost(const std::string& strUrl, std::string& response, const std::string& body,
                         size_t nReplyLimit) {
    CScopeLog trace("CHttpUtil::HttpPost");
    LogPrintfA("strUrl(%s), nTimeout(%d)", MaskSecrets(strUrl),
               static_cast<int>(wevrin::GetRequestTimeouts().total));
    LogPrintfA("WebService Communication Send Json: %s", MaskSecrets(Utf8ToAnsi(body)));
    EasyCurl curl;
    if (!curl.Init()) {
        LogPrintfA("curl_easy_init failed");
        return false;
    }
    curl_slist* headers = curl_slist_append(nullptr, kJsonHeader);
    EasyCurlMemReader reader;
    reader.data = body.data();
    reader.remaining = body.size();
    EasyCurlSender sender;
    sender.pUser = &reader;
    EasyCurlMemBuffer reply;
    EasyCurlRecver recver;
    CURLcode code = headers ? PrepareRequest(curl, strUrl) : CURLE_OUT_OF_MEMORY;
    if (code == CURLE_OK) code = curl.SetPost(true);
    if (code == CURLE_OK) code = curl.SetHttpHeader(headers);
    if (code == CURLE_OK) code = curl.SetReadCallback(&sender);
    if (code == CURLE_OK) code = curl.SetPostFieldSize(static_cast<curl_off_t>(body.size()));
    if (code == CURLE_OK) code = BindReply(curl, recver, reply, nReplyLimit);
    if (code == CURLE_OK) code = curl.Perform();
    curl.Cleanup();
    curl_slist_free_all(headers);
    return TakeReply(code, reply, response);
}

bool CHttpUtil::GetDownloadFileInfo(const std::string& strUrl, wevrin::HeaderValues& values,
                                    unsigned long long* ullFileSize) {
    CScopeLog trace("CHttpUtil::GetDownloadFileInfo");
    LogPrintfA("strUrl(%s), szFileName(%s), szMD5(%s), ullFileSize(%llu)", MaskSecrets(strUrl),
               values.fileName, values.md5, ullFileSize ? *ullFileSize : 0ULL);
    values = wevrin::HeaderValues();
    EasyCurl curl;
    CURLcode code = PrepareRequest(curl, strUrl);
    CURL* handle = curl.Handle();
    if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &header_callback);
    if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_HEADERDATA, &values);
    if (code == CURLE_OK) code = curl.Perform();
    if (code == CURLE_OK) {
        curl_off_t length = -1;
        if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
            length > 0 && ullFileSize)
            *ullFileSize = static_cast<unsigned long long>(length);
    }
    curl.Cleanup();
    if (code != CURLE_OK) {
        LogPrintfA("curl_easy_perform failed: %s", curl_easy_strerror(code));
        return false;
    }
    return true;
}

bool CHttpUtil::HttpDownload(HWND hMsgWnd, const std::string& strUrl, const std::string& szFileName,
                             unsigned long long ullFileSize, int nFileIndex, std::string* md5Upper) {
    CScopeLog trace("CHttpUtil::HttpDownload");
    LogPrintfA("hMsgWnd(0x%08X), strUrl(%s), szFileName(%s), ullFileSize(%llu), nFileIndex(%d)", hMsgWnd,
               MaskSecrets(strUrl), szFileName, ullFileSize, nFileIndex);
    EasyCurl curl;
    if (!curl.Init()) {
        LogPrintfA("!obj.curl_handle");
        return false;
    }
    FILE* file = nullptr;
    if (fopen_s(&file, szFileName.c_str(), "wb") != 0 || !file) {
        LogPrintfA("fopen_s failed");
        return false;
    }
    CDownloadSink sink(hMsgWnd, file, ullFileSize, nFileIndex);
    EasyCurlRecver recver;
    recver.pCallBack = &sink;
    common_http::LowSpeedLimit limit = common_http::GetDownloadLowSpeedLimit();
    CURLcode code = curl.SetUrl(strUrl.c_str());
    if (code == CURLE_OK) code = curl.SetSslVerify(nullptr);
    if (code == CURLE_OK) code = curl.SetConnectTimeout(wevrin::GetRequestTimeouts().connect);
    if (code == CURLE_OK) code = curl.SetTimeout(common_http::GetDownloadTimeLimits().totalSeconds);
    if (code == CURLE_OK) code = curl.SetLowSpeedLimit(limit.bytesPerSecond, limit.seconds);
    if (code == CURLE_OK) code = curl.SetWriteCallback(&recver);
    if (code == CURLE_OK) code = curl.Perform();
    curl.Cleanup();
    bool closed = std::fclose(file) == 0;
    if (code != CURLE_OK || !closed) {
        LogPrintfA("curl_easy_perform failed: %s%s", curl_easy_strerror(code),
                   sink.Aborted() ? " (aborted)" : "");
        return false;
    }
    bool bReturn = sink.Received() == ullFileSize;
    LogPrintfA("bReturn(%s)", bReturn ? "true" : "false");
    if (md5Upper) *md5Upper = sink.Md5Upper();
    return bReturn;
}

bool CHttpUtil::HttpFormPost(const std::string& strUrl,
                             const std::vector<std::pair<std::string, std::string>>& vFormDatas,
                             std::string& response, size_t nReplyLimit) {
    CScopeLog trace("CHttpUtil::HttpFormPost");
    LogPrintfA("strUrl(%s), vFormDatas.size(%d), nTimeout(%d)", MaskSecrets(strUrl),
               static_cast<int>(vFormDatas.size()), static_cast<int>(wevrin::GetRequestTimeouts().total));
    LogPrintfA("WebService Communication Send Data Below: ");
    EasyCurl curl;
    if (!curl.Init()) {
        LogPrintfA("curl_easy_init failed");
        return false;
    }
    curl_mime* form = curl_mime_init(curl.Handle());
    CURLcode code = form ? CURLE_OK : CURLE_OUT_OF_MEMORY;
    for (size_t i = 0; code == CURLE_OK && i < vFormDatas.size(); ++i) {
        curl_mimepart* part = curl_mime_addpart(form);
        code = part ? curl_mime_name(part, vFormDatas[i].first.c_str()) : CURLE_OUT_OF_MEMORY;
        if (code == CURLE_OK)
            code = curl_mime_data(part, vFormDatas[i].second.data(), vFormDatas[i].second.size());
        LogPrintfA("vFormDatas[%d].first.c_str(%s), vFormDatas[%d].second.c_str(%s)", static_cast<int>(i),
                   vFormDatas[i].first, static_cast<int>(i),
                   MaskSecrets(vFormDatas[i].first + "=" + vFormDatas[i].second)
                       .substr(vFormDatas[i].first.size() + 1));
    }
    EasyCurlMemBuffer reply;
    EasyCurlRecver recver;
    if (code == CURLE_OK) code = PrepareRequest(curl, strUrl);
    if (code == CURLE_OK) code = curl_easy_setopt(curl.Handle(), CURLOPT_MIMEPOST, form);
    if (code == CURLE_OK) code = BindReply(curl, recver, reply, nReplyLimit);
    if (code == CURLE_OK) code = curl.Perform();
    curl.Cleanup();
    curl_mime_free(form);
    return TakeReply(code, reply, response);
}

namespace wevrin {

bool CreateDirectories(const wchar_t* pszPath) {
    std::wstring path = pszPath ? pszPath : L"";
    CStaticPubFunc::TrimWString(path);
    if (path.empty()) return false;
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i] == L'/' || path[i] == L'\\') CreateDirectoryW(path.substr(0, i + 1).c_str(), nullptr);
    CreateDirectoryW(path.c_str(), nullptr);
    return true;
}

} // namespace wevrin
