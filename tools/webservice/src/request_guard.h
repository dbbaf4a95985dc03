#pragma once
#include <set>
#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace webservice {

// What a listener answers to: the host names it is configured under and the origins of its own pages.
// A web page in the user's browser may send requests here; what it cannot do is send them with this
// service's own Origin, or (through a name of its own that resolves here) with a configured Host.
class RequestGuard {
public:
    // `names`: host names without port; `origins`: "scheme://host:port" texts of this listener.
    RequestGuard(std::set<std::string> names, std::set<std::string> origins);

    // False, with the refusal written into the response, for a request from elsewhere.
    bool Admit(const httplib::Request& request, httplib::Response& response) const;

private:
    std::set<std::string> m_names;
    std::set<std::string> m_origins;
};

// The host of a Host header or an authority ("[::1]:8080" -> "::1", "Name:80" -> "name").
std::string HostOfAuthority(const std::string& authority);

// A host name or address as a Host header carries it, lower case, without brackets ("[::1]" -> "::1").
std::string NormalHostName(const std::string& name);

// "scheme://host:port" of an absolute URL, lower case, with the scheme's port when it names none.
std::string OriginOfUrl(const std::string& url);

// A request path fit for a log line: bytes outside printable ASCII, and '%' and '\\', as %XX.
std::string EscapedForLog(const std::string& text);

} // namespace webservice
