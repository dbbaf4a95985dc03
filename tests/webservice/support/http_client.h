#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <curl/curl.h>

namespace webservice_test {

struct HttpRequest {
    std::string url;
    std::string method = "GET"; // "GET", "POST" or "HEAD"
    std::string body;
    std::vector<std::string> headers;                      // "Name: value" lines
    std::vector<std::pair<std::string, std::string>> form; // a libcurl multipart form instead of body
    bool no_body = false;    // a GET that reads only the headers, as the firmware downloader asks
    bool path_as_is = false; // send "." and ".." segments unchanged
    std::string local_address; // a loopback address to send from instead of 127.0.0.1
    long timeout_ms = 30000;
};

struct HttpReply {
    CURLcode result = CURLE_OK;
    long status = 0;
    std::string body;
    std::map<std::string, std::string> headers; // names in lower case

    bool Has(const std::string& name) const { return headers.count(name) != 0; }
    std::string Header(const std::string& name) const;
};

// One transfer with its own handle; https is verified against the build's test authority.
HttpReply Perform(const HttpRequest& request);

HttpReply PostJson(const std::string& url, const std::string& body);
HttpReply Get(const std::string& url);

} // namespace webservice_test
