#pragma once
// HTTP transfers over libcurl easy handles: a post of a memory body and a get, both with the reply in
// memory, and a download into a file.
//
// Every transfer verifies https peers and host names against the system's CA store plus, for the
// hosts it is trusted for, the extra CA file of HttpSettings.h (decided again for every redirect
// hop), speaks only http and https (redirects included), never uses signals, and ends with
// CURLE_ABORTED_BY_CALLBACK within about a second of its abort flag or the module's abort of
// HttpSettings.h being raised. libcurl is opened and initialised for the whole process by the first
// transfer, not when the module holding this code loads. An object is used by one thread at a time;
// objects on different threads never share a handle.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include <curl/curl.h>

// The most bytes a reply in memory may take unless its transfer names a smaller bound.
constexpr size_t kEasyCurlDefaultReplyLimit = 16 * 1024 * 1024;

// The reply of a post or get: heap bytes always followed by one NUL byte that `size` does not count.
struct EasyCurlMemBuffer {
    char* data = nullptr;
    uint32_t size = 0;
    // The most bytes kept: a reply that grows past it ends its transfer with a write error.
    size_t limit = kEasyCurlDefaultReplyLimit;
    // Set when bytes were refused for the limit; cleared by Free.
    bool overflowed = false;

    EasyCurlMemBuffer() = default;
    ~EasyCurlMemBuffer() { Free(); }
    EasyCurlMemBuffer(const EasyCurlMemBuffer&) = delete;
    EasyCurlMemBuffer& operator=(const EasyCurlMemBuffer&) = delete;

    // Appends size x count bytes; returns them all, or 0 when the buffer cannot grow (which makes
    // libcurl end the transfer with a write error instead of going on with lost bytes).
    size_t Write(const void* pData, size_t nSize, size_t nCount);
    void Free();
    // The text received, or an empty text; never null.
    const char* GetData() const { return data ? data : ""; }

private:
    size_t m_capacity = 0;
};

// The body of a post, handed to libcurl piece by piece; the bytes stay the caller's.
struct EasyCurlMemReader {
    const char* data = nullptr;
    size_t remaining = 0;

    // Copies up to size x count of the remaining bytes; returns how many (0 at the end).
    size_t Read(void* pDest, size_t nSize, size_t nCount);
};

// Where the write callback puts what arrives during one transfer: a callback object when given,
// otherwise the EasyCurlMemBuffer at pUser.
struct EasyCurlRecver {
    class IRecverCallBack {
    public:
        virtual ~IRecverCallBack() = default;
        // Returns the number of elements taken; fewer ends the transfer with a write error.
        virtual size_t OnRecvData(const void* pData, size_t nSize, size_t nCount, void* pUser) = 0;
    };

    void* pUser = nullptr;
    IRecverCallBack* pCallBack = nullptr;
};

// Where the read callback takes the body from during one transfer: the EasyCurlMemReader at pUser.
struct EasyCurlSender {
    void* pUser = nullptr;
};

class EasyCurl {
public:
    EasyCurl() = default;
    ~EasyCurl() { Cleanup(); }
    EasyCurl(const EasyCurl&) = delete;
    EasyCurl& operator=(const EasyCurl&) = delete;

    // Creates the handle unless there is one, with the options every transfer keeps (no signals,
    // http and https only); returns whether there is a handle.
    bool Init();
    void Cleanup();
    CURLcode Perform();

    CURLcode SetUrl(const char* pszUrl);
    CURLcode SetTimeout(long nSeconds);
    CURLcode SetConnectTimeout(long nSeconds);
    // A buffer of at least CURL_ERROR_SIZE bytes that receives libcurl's message of a failure.
    CURLcode SetErrorBuffer(char* pszBuffer);
    CURLcode SetPostFieldSize(curl_off_t nSize);
    // Redirects are followed hop by hop (at most 10), each hop with the CA locations of its own host;
    // the bodies of the redirect answers are not delivered.
    CURLcode SetFollowLocation(bool bFollow);
    CURLcode SetPost(bool bPost);
    // Peer and host-name verification on, trusting the system's store plus the CA file: the given one,
    // or without one the process-wide extra CA of HttpSettings.h, for the hosts it is trusted for
    // (skipped when it cannot be read). A given file that cannot be read fails with
    // CURLE_SSL_CACERT_BADFILE. Stops at the first option that fails and returns its code. The CA
    // locations follow the URL the transfer has when it is performed.
    CURLcode SetSslVerify(const char* pszCaFile);
    // The header list stays the caller's and must outlive the transfer; null removes it.
    CURLcode SetHttpHeader(curl_slist* pHeaders);
    // Ends the transfer with CURLE_OPERATION_TIMEDOUT once fewer than nBytesPerSecond arrive during
    // nSeconds in a row.
    CURLcode SetLowSpeedLimit(long nBytesPerSecond, long nSeconds);
    // An HTTP status of 400 or above ends the transfer with CURLE_HTTP_RETURNED_ERROR, its body unread.
    CURLcode SetFailOnError(bool bFail);
    // A body announced larger than this ends the transfer before it arrives (CURLE_FILESIZE_EXCEEDED).
    CURLcode SetMaxFileSize(curl_off_t nBytes);
    // A flag that ends the transfer when raised (checked by libcurl's progress callback, which runs
    // at least once a second); it must outlive the transfer. Null leaves only the module's abort.
    void SetAbortFlag(const std::atomic<bool>* pAbort) { m_pAbort = pAbort; }
    // Bindings for one transfer; null unbinds (a write then takes nothing, a read gives nothing).
    CURLcode SetWriteCallback(EasyCurlRecver* pRecver);
    CURLcode SetReadCallback(EasyCurlSender* pSender);

    // The last transfer's HTTP status; 0 when none arrived.
    long GetResponseCode() const;
    // The libcurl handle, for options this class does not wrap; null before Init.
    CURL* Handle() const { return m_pCurl; }

private:
    static size_t WriteDispatcher(char* pData, size_t nSize, size_t nCount, void* pUser);
    static size_t ReadDispatcher(char* pDest, size_t nSize, size_t nCount, void* pUser);
    static int ProgressDispatcher(void* pUser, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    // True while the answer being received is a redirect this object follows itself.
    bool InRedirect() const;

    enum class CaSource { Untouched, Settings, File };
    CURLcode ApplyCaLocations();

    CURL* m_pCurl = nullptr;
    CaSource m_caSource = CaSource::Untouched;
    std::string m_strCaFile;
    std::string m_strUrl;
    bool m_bFollow = false;
    const std::atomic<bool>* m_pAbort = nullptr;
    EasyCurlRecver* m_pRecver = nullptr;
    EasyCurlSender* m_pSender = nullptr;
};

// A post of a memory body with the reply kept in memory: total time-out 20 s, connect time-out 10 s,
// no redirects. An HTTP error status is a success here: its body is the reply.
class EasyCurlPost {
public:
    EasyCurlPost();
    virtual ~EasyCurlPost();
    EasyCurlPost(const EasyCurlPost&) = delete;
    EasyCurlPost& operator=(const EasyCurlPost&) = delete;

    // True when libcurl reports success. Body and header may be null (an empty body, no header line);
    // the header is the one extra line sent ("Content-Type:application/json"). Logs the URL, the body
    // and the header with passwords, check codes and tokens masked, and the result code.
    virtual bool Post(const char* pszUrl, const char* pBody, size_t nBodyLength, const char* pszHeader);
    // The reply (empty when nothing arrived), logged with its secrets masked.
    const char* GetResponse();
    // libcurl's message of the last failure; empty after a success.
    const char* GetErrorText() const { return m_szError; }
    // The most bytes a reply may have (kEasyCurlDefaultReplyLimit unless set); a longer one fails.
    void SetReplyLimit(size_t nBytes) { m_reply.limit = nBytes; }
    void SetAbortFlag(const std::atomic<bool>* pAbort) { m_curl.SetAbortFlag(pAbort); }

private:
    CURLcode SetHeader(const char* pszHeader);

    char m_szError[1024];
    EasyCurl m_curl;
    EasyCurlMemBuffer m_reply;
    curl_slist* m_pHeaders = nullptr;
};

// A get with the reply kept in memory: total time-out 20 s, connect time-out 10 s, redirects followed. An HTTP error status
// is a success here: its body is the reply.
class EasyCurlGet {
public:
    EasyCurlGet() = default;
    virtual ~EasyCurlGet() = default;
    EasyCurlGet(const EasyCurlGet&) = delete;
    EasyCurlGet& operator=(const EasyCurlGet&) = delete;

    // True when libcurl reports success. Logs the URL (secrets masked) and the result code.
    virtual bool Get(const char* pszUrl);
    // The reply of the last Get; empty when nothing arrived.
    const char* GetResponse() const { return m_reply.GetData(); }
    // The most bytes a reply may have (kEasyCurlDefaultReplyLimit unless set); a longer one fails.
    void SetReplyLimit(size_t nBytes) { m_reply.limit = nBytes; }
    void SetAbortFlag(const std::atomic<bool>* pAbort) { m_curl.SetAbortFlag(pAbort); }

private:
    EasyCurl m_curl;
    EasyCurlMemBuffer m_reply;
};

// A download into a file, created or truncated before the transfer, redirects followed, with the
// connect, total and low-speed limits of HttpSettings.h.
class EasyCurlDownload : public EasyCurlRecver::IRecverCallBack {
public:
    EasyCurlDownload() = default;
    ~EasyCurlDownload() override = default;
    EasyCurlDownload(const EasyCurlDownload&) = delete;
    EasyCurlDownload& operator=(const EasyCurlDownload&) = delete;

    // True when the whole resource arrived. A file that cannot be opened (a missing folder) fails
    // without any transfer. An HTTP status of 400 or above fails and leaves no file behind; any other
    // failed transfer leaves what was received. Logs the URL (secrets masked) and the result code.
    bool DownLoad2File(const char* pszUrl, const wchar_t* pszLocalPath);
    // The path in the ANSI code page.
    bool DownLoad2File(const char* pszUrl, const char* pszLocalPath);

    size_t OnRecvData(const void* pData, size_t nSize, size_t nCount, void* pUser) override;
    void SetAbortFlag(const std::atomic<bool>* pAbort) { m_curl.SetAbortFlag(pAbort); }

private:
    EasyCurl m_curl;
};
