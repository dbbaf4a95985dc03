#include "request_guard.h"

#include <httplib.h>

#include "dev_service.h"
#include "envelope.h"

namespace webservice {

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void Refuse(const httplib::Request& request, httplib::Response& response, const std::string& why) {
    response.status = 403;
    if (request.path.rfind("/dev/", 0) == 0)
        response.set_content(Dump(Envelope(kUnknownCall, why, nullptr)), "application/json;charset=UTF-8");
    else
        response.set_content(why, "text/plain");
}

} // namespace

std::string HostOfAuthority(const std::string& authority) {
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos) return {};
        std::string rest = authority.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return {};
        return Lower(authority.substr(1, close - 1));
    }
    size_t colon = authority.find(':');
    if (colon != std::string::npos && authority.find(':', colon + 1) != std::string::npos) return {};
    return Lower(authority.substr(0, colon));
}

std::string NormalHostName(const std::string& name) {
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
        return Lower(name.substr(1, name.size() - 2));
    return Lower(name);
}

std::string OriginOfUrl(const std::string& url) {
    size_t scheme_end = url.find("://");
    if (scheme_end == std::string::npos) return {};
    std::string scheme = Lower(url.substr(0, scheme_end));
    size_t start = scheme_end + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority =
        Lower(url.substr(start, end == std::string::npos ? std::string::npos : end - start));
    size_t bracket = authority.rfind(']');
    size_t colon = authority.rfind(':');
    bool has_port = colon != std::string::npos && (bracket == std::string::npos || colon > bracket);
    if (!has_port) authority += scheme == "https" ? ":443" : ":80";
    return scheme + "://" + authority;
}

std::string EscapedForLog(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (c > ' ' && c < 0x7F && c != '%' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

RequestGuard::RequestGuard(std::set<std::string> names, std::set<std::string> origins)
    : m_names(std::move(names)), m_origins(std::move(origins)) {}

bool RequestGuard::Admit(const httplib::Request& request, httplib::Response& response) const {
    // httplib keeps the last of repeated headers; any repetition of these is refused.
    if (request.get_header_value_count("Host") != 1 ||
        !m_names.count(HostOfAuthority(request.get_header_value("Host")))) {
        Refuse(request, response, "the request names another host");
        return false;
    }
    size_t origins = request.get_header_value_count("Origin");
    if (origins > 1 || (origins == 1 && !m_origins.count(OriginOfUrl(request.get_header_value("Origin"))))) {
        Refuse(request, response, "requests from other origins are not served");
        return false;
    }
    return true;
}

} // namespace webservice
