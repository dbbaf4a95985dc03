#include "admin.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/crypto.h>

#include "envelope.h"
#include "members.h"
#include "webservice/switches.h"

namespace webservice {

namespace {

bool Flag(const nlohmann::json& body, const char* name) {
    auto it = body.find(name);
    if (it == body.end() || it->is_null()) return false;
    if (!it->is_boolean())
        throw ApiError(kWrongType, std::string("member \"") + name + "\" must be a boolean");
    return it->get<bool>();
}

Fault FaultFromJson(const nlohmann::json& body) {
    Members members(body);
    Fault fault;
    if (members.Has("code")) fault.code = members.Int("code");
    if (auto msg = members.OptionalText("msg", 4096)) fault.msg = *msg;
    fault.null_data = Flag(body, "nullData");
    fault.wrong_types = Flag(body, "wrongTypes");
    fault.non_json = Flag(body, "nonJson");
    fault.http_500 = Flag(body, "http500");
    fault.empty_body = Flag(body, "emptyBody");
    fault.no_content_md5 = Flag(body, "noContentMd5");
    fault.wrong_content_md5 = Flag(body, "wrongContentMd5");
    if (auto delay = members.OptionalInt64("delayMs")) {
        if (*delay < 0) throw ApiError(kBadValue, "member \"delayMs\" is negative");
        fault.delay = std::chrono::milliseconds(*delay);
    }
    if (auto overlong = members.OptionalInt64("overlong")) {
        if (*overlong < 0 || *overlong > (64 << 20))
            throw ApiError(kBadValue, "member \"overlong\" is out of range");
        fault.overlong = static_cast<size_t>(*overlong);
    }
    fault.body = members.OptionalText("body", 16 << 20);
    if (auto times = members.OptionalInt64("times")) {
        if (*times < 1 || *times > 1000000) throw ApiError(kBadValue, "member \"times\" is out of range");
        fault.times = static_cast<int>(*times);
    }
    return fault;
}

nlohmann::json FaultToJson(const Fault& fault) {
    nlohmann::json out{{"code", fault.code},
                       {"msg", fault.msg},
                       {"nullData", fault.null_data},
                       {"wrongTypes", fault.wrong_types},
                       {"nonJson", fault.non_json},
                       {"http500", fault.http_500},
                       {"emptyBody", fault.empty_body},
                       {"noContentMd5", fault.no_content_md5},
                       {"wrongContentMd5", fault.wrong_content_md5},
                       {"delayMs", fault.delay.count()},
                       {"overlong", fault.overlong},
                       {"times", fault.times}};
    if (fault.body) out["body"] = *fault.body;
    return out;
}

using Action = nlohmann::json (*)(Switches&, const httplib::Request&);

bool HoldsToken(const httplib::Request& request, const std::string& token) {
    const std::string given = request.get_header_value("Authorization");
    const std::string expected = "Bearer " + token;
    return !token.empty() && request.get_header_value_count("Authorization") == 1 &&
           given.size() == expected.size() && CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}

bool IsJson(const httplib::Request& request) {
    std::string type = request.get_header_value("Content-Type");
    return type.substr(0, type.find(';')) == "application/json";
}

void Mount(httplib::Server& server, bool post, const char* path, Switches& switches, const std::string& token,
           Action action) {
    auto handler = [&switches, token, post, action](const httplib::Request& request,
                                                    httplib::Response& response) {
        nlohmann::json reply;
        if (!IsLoopbackAddress(request.remote_addr)) {
            response.status = 403;
            reply = Envelope(kUnknownCall, "switches are set from this machine only", nullptr);
        } else if (!HoldsToken(request, token)) {
            response.status = 403;
            reply = Envelope(kUnknownCall, "the admin token is missing or wrong", nullptr);
        } else if (post && !request.body.empty() && !IsJson(request)) {
            response.status = 415;
            reply = Envelope(kMalformedBody, "the body must be application/json", nullptr);
        } else {
            try {
                reply = Success(action(switches, request));
            } catch (const ApiError& error) {
                reply = Envelope(error.code(), error.what(), nullptr);
            }
        }
        response.set_content(Dump(reply), "application/json;charset=UTF-8");
    };
    if (post)
        server.Post(path, handler);
    else
        server.Get(path, handler);
}

nlohmann::json Body(const httplib::Request& request) {
    nlohmann::json body =
        request.body.empty() ? nlohmann::json::object() : nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object()) throw ApiError(kMalformedBody, "the body is not a JSON object");
    return body;
}

} // namespace

bool IsLoopbackAddress(const std::string& address) {
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1) return false;
    if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

void MountAdmin(httplib::Server& server, Switches& switches, const std::string& token) {
    Mount(server, true, "/admin/switch", switches, token, [](Switches& s, const httplib::Request& request) {
        nlohmann::json body = Body(request);
        std::string path = Members(body).NonEmptyText("path", 4096);
        s.Set(path, FaultFromJson(body));
        return nlohmann::json(true);
    });
    Mount(server, true, "/admin/clear", switches, token, [](Switches& s, const httplib::Request& request) {
        nlohmann::json body = Body(request);
        if (auto path = Members(body).OptionalText("path", 4096))
            s.Clear(*path);
        else
            s.ClearAll();
        return nlohmann::json(true);
    });
    Mount(server, true, "/admin/largeIds", switches, token, [](Switches& s, const httplib::Request& request) {
        nlohmann::json body = Body(request);
        s.SetLargeIds(Flag(body, "on"));
        return nlohmann::json(true);
    });
    Mount(server, false, "/admin/switches", switches, token, [](Switches& s, const httplib::Request&) {
        nlohmann::json list = nlohmann::json::object();
        for (const auto& [path, fault] : s.List())
            list[path] = FaultToJson(fault);
        return nlohmann::json{{"largeIds", s.LargeIds()}, {"switches", list}};
    });
}

} // namespace webservice
