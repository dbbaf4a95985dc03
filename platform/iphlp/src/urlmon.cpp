#include <urlmon.h>

#include <curl/curl.h>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<long> g_stallSeconds{30};

size_t WriteToFile(char* data, size_t size, size_t count, void* user) {
    return std::fwrite(data, size, count, static_cast<FILE*>(user)) * size;
}

// libcurl's process-wide state, set up while the module loads.
struct CurlGlobal {
    CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
};
const CurlGlobal g_curl;

} // namespace

namespace platform::iphlp::test {
void SetDownloadStallSeconds(long seconds) {
    g_stallSeconds = seconds;
}
} // namespace platform::iphlp::test

HRESULT URLDownloadToFileA(LPUNKNOWN caller, LPCSTR url, LPCSTR fileName, DWORD reserved,
                           LPBINDSTATUSCALLBACK callback) {
    if (caller || callback || reserved || !url || !fileName || g_curl.code != CURLE_OK)
        return INET_E_DOWNLOAD_FAILURE;
    FILE* file = std::fopen(fileName, "wb");
    if (!file) return INET_E_DOWNLOAD_FAILURE;
    CURL* curl = curl_easy_init();
    CURLcode code = curl ? CURLE_OK : CURLE_FAILED_INIT;
    long status = 0;
    if (curl) {
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, g_stallSeconds.load());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
        code = curl_easy_setopt(curl, CURLOPT_URL, url);
        if (code == CURLE_OK) code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(curl);
    }
    bool closed = std::fclose(file) == 0;
    return code == CURLE_OK && closed && status < 400 ? S_OK : INET_E_DOWNLOAD_FAILURE;
}
