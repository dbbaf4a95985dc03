// libcurl opens with the first transfer of a module, not when the module loads, and the calls pass
// their arguments through whatever their kind.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "EasyCurl.h"

namespace {

bool LibcurlLoaded() {
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

TEST(CurlOnDemand, LibcurlOpensAtTheFirstTransferAndTakesEveryKindOfOption) {
    // The library's start-up asks for the global state; that alone opens nothing.
    EXPECT_EQ(curl_global_init(CURL_GLOBAL_ALL), CURLE_OK);
    EXPECT_FALSE(LibcurlLoaded());
    EasyCurl curl;
    ASSERT_TRUE(curl.Init());
    EXPECT_TRUE(LibcurlLoaded());
    CURL* handle = curl.Handle();
    EXPECT_EQ(curl_easy_setopt(handle, CURLOPT_TIMEOUT, 5L), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(handle, CURLOPT_URL, "http://127.0.0.1:9/"), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(1) << 40), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "ftp"), CURLE_OK);
    // An option that takes a long refuses a value outside its range, so the value arrived as a long.
    EXPECT_EQ(curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, 1000L), CURLE_UNSUPPORTED_PROTOCOL);
    // Only ftp is allowed now: the http address is refused before any connection.
    EXPECT_EQ(curl_easy_perform(handle), CURLE_UNSUPPORTED_PROTOCOL);
    long code = -1;
    EXPECT_EQ(curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code), CURLE_OK);
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(curl_easy_strerror(CURLE_OK), "No error");
    curl.Cleanup();
    curl_global_cleanup();
}

} // namespace
