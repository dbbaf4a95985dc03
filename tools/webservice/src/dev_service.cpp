#include "dev_service.h"

#include <httplib.h>

#include <charconv>
#include <optional>
#include <string_view>

#include "accounts.h"
#include "configs.h"
#include "envelope.h"
#include "faults.h"
#include "firmware.h"
#include "macros.h"
#include "members.h"
#include "store.h"
#include "webservice/switches.h"

namespace webservice {

namespace {

using JsonCall = nlohmann::json (*)(Context&, const Members&);
using FormCall = nlohmann::json (*)(Context&, int64_t);

struct Route {
    std::string_view name;
    JsonCall json = nullptr;
    FormCall form = nullptr;
};

constexpr Route kRoutes[] = {
    {"queryFirewareList", QueryFirmwareList},
    {"userLogin", Login},
    {"register", Register},
    {"queryConfigList", QueryConfigList},
    {"queryMacroList", QueryMacroList},
    {"renameConfig", RenameConfig},
    {"delConfig", nullptr, DeleteConfig},
    {"addConfig", AddConfig},
    {"changeConfig", ChangeConfig},
    {"shareConfig", ShareConfig},
    {"importShareConfig", ImportShareConfig},
    {"delMacro", nullptr, DeleteMacro},
    {"addMacro", AddMacro},
    {"changeMacro", ChangeMacro},
};

constexpr const char* kJsonType = "application/json;charset=UTF-8";

const Route* FindRoute(std::string_view path) {
    constexpr std::string_view prefix = "/dev/";
    if (path.substr(0, prefix.size()) != prefix) return nullptr;
    std::string_view name = path.substr(prefix.size());
    for (const Route& route : kRoutes)
        if (route.name == name) return &route;
    return nullptr;
}

// The form field "id": a signed decimal of the whole 64-bit range, nothing else.
int64_t FormId(const httplib::Request& request) {
    if (!request.is_multipart_form_data())
        throw ApiError(kMalformedBody, "expected a multipart form with the field \"id\"");
    if (!request.has_file("id")) throw ApiError(kMissingMember, "form field \"id\" is missing");
    std::string text = request.get_file_value("id").content;
    int64_t id = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, id);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw ApiError(kBadValue, "form field \"id\" is not a 64-bit decimal number");
    return id;
}

// The media type of the request, lower case, without parameters or blanks.
std::string MediaType(const httplib::Request& request) {
    std::string type = request.get_header_value("Content-Type");
    type = type.substr(0, type.find(';'));
    std::string out;
    for (char c : type)
        if (c != ' ' && c != '\t') out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

nlohmann::json Serve(Context& shared, const Route& route, const httplib::Request& request,
                     size_t max_bytes) {
    Context context = shared;
    context.peer = request.remote_addr;
    try {
        if (request.body.size() > max_bytes)
            throw ApiError(kTooLarge, "the body is larger than " + std::to_string(max_bytes) + " bytes");
        if (route.form) return Success(route.form(context, FormId(request)));
        // What the clients send; a web page's form or text post is not taken for a call.
        if (MediaType(request) != "application/json")
            throw ApiError(kMalformedBody, "the body must be application/json");
        nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
        if (body.is_discarded()) throw ApiError(kMalformedBody, "the body is not JSON");
        if (!body.is_object()) throw ApiError(kMalformedBody, "the body is not a JSON object");
        return Success(route.json(context, Members(body)));
    } catch (const ApiError& error) {
        return Envelope(error.code(), error.what(), nullptr);
    } catch (const StoreFull&) {
        return Envelope(kStorageFull, "the service's storage is full", nullptr);
    } catch (const StoreError&) {
        return Envelope(kInternal, "storage failure", nullptr);
    } catch (const std::exception&) {
        return Envelope(kInternal, "internal failure", nullptr);
    }
}

void Answer(httplib::Response& response, const nlohmann::json& reply) {
    response.status = 200;
    response.set_content(Dump(reply), kJsonType);
}

void Handle(Context& context, size_t max_bytes, const httplib::Request& request,
            httplib::Response& response) {
    std::optional<Fault> fault = context.switches.Take(request.path);
    if (!fault) {
        Answer(response, DevServiceReply(context, request, max_bytes));
        return;
    }

    response.set_header(kFaultHeader, "1");
    if (fault->delay.count() > 0 && !context.switches.Delay(fault->delay)) {
        response.status = 503; // shutting down
        return;
    }
    response.status = fault->http_500 ? 500 : 200;
    if (fault->empty_body) return;
    if (fault->non_json) {
        response.set_content("<html><body><h1>Service Unavailable</h1></body></html>", "text/html");
        return;
    }
    if (fault->body) {
        response.set_content(*fault->body, kJsonType);
        return;
    }
    nlohmann::json reply;
    if (fault->code != 0) {
        reply = Envelope(fault->code, fault->msg, nullptr);
    } else {
        reply = DevServiceReply(context, request, max_bytes);
        if (reply["code"] == 0) {
            nlohmann::json& data = reply["data"];
            if (fault->null_data) data = nullptr;
            if (fault->wrong_types) MakeWrongTypes(data);
            if (fault->overlong > 0) MakeOverlong(data, fault->overlong);
        }
    }
    response.set_content(Dump(reply), kJsonType);
}

} // namespace

nlohmann::json DevServiceReply(Context& context, const httplib::Request& request, size_t max_request_bytes) {
    const Route* route = FindRoute(request.path);
    return route ? Serve(context, *route, request, max_request_bytes)
                 : Envelope(kUnknownCall, "no such call", nullptr);
}

void MountDevService(httplib::Server& server, Context& context, size_t max_request_bytes) {
    server.Post("/dev/.*",
                [&context, max_request_bytes](const httplib::Request& request, httplib::Response& response) {
                    Handle(context, max_request_bytes, request, response);
                });
    server.Get("/dev/.*", [](const httplib::Request&, httplib::Response& response) {
        Answer(response, Envelope(kUnknownCall, "every call is a POST", nullptr));
    });
}

} // namespace webservice
