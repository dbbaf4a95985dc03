#include "web_host.h"

#include <httplib.h>

#include "digest.h"
#include "host_faults.h"
#include "static_files.h"
#include "store.h"
#include "webservice/switches.h"

namespace webservice {

namespace {

// "您的IP地址信息: " in code page 936, as the readers of the page expect it.
constexpr char kGbkMarker[] = "\xC4\xFA\xB5\xC4IP\xB5\xD8\xD6\xB7\xD0\xC5\xCF\xA2: ";

// Answers the request when a switch takes it over; false when it goes on normally.
bool Switched(Switches& switches, const httplib::Request& request, httplib::Response& response) {
    std::optional<Fault> fault = switches.Take(request.path);
    return fault && AnswerHostFault(switches, *fault, response, "text/html");
}

struct Report {
    std::string field;
    std::string file_name;
    std::string content_type;
    std::string bytes;
};

void Keep(Store& store, const std::string& remote, const std::vector<Report>& reports) {
    store.Transaction([&](Store::Tx& tx) {
        for (const Report& report : reports) {
            Statement insert = tx.Prepare("INSERT INTO crash_reports(received, remote_addr, field_name, "
                                          "file_name, content_type, size, md5,"
                                          " body) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
            insert.Bind(1, NowMs()).Bind(2, remote).Bind(3, report.field).Bind(4, report.file_name);
            insert.Bind(5, report.content_type).Bind(6, static_cast<int64_t>(report.bytes.size()));
            insert.Bind(7, HexUpper(Md5(report.bytes))).BindBlob(8, report.bytes).Run();
        }
    });
}

} // namespace

std::string IpLookupPage(const std::string& address) {
    return kGbkMarker + address + " Localhost Loopback<br>";
}

void MountWebHost(httplib::Server& server, const std::filesystem::path& root, Store& store,
                  Switches& switches, size_t max_report_bytes) {
    server.Get("/ipinfo", [&switches](const httplib::Request& request, httplib::Response& response) {
        if (Switched(switches, request, response)) return;
        response.set_content(IpLookupPage(request.remote_addr), "text/html; charset=GBK");
    });

    server.Post("/wsYantrel.asmx/CrashRpt",
                [&, max_report_bytes](const httplib::Request& request, httplib::Response& response) {
                    if (Switched(switches, request, response)) return;
                    std::vector<Report> reports;
                    size_t total = request.body.size();
                    for (const auto& [field, part] : request.files) {
                        reports.push_back({field, part.filename, part.content_type, part.content});
                        total += part.content.size();
                    }
                    if (reports.empty() && !request.body.empty())
                        reports.push_back({"", "", request.get_header_value("Content-Type"), request.body});
                    if (reports.empty()) {
                        response.status = 400;
                        response.set_content("empty report", "text/plain");
                        return;
                    }
                    if (total > max_report_bytes) {
                        response.status = 413;
                        response.set_content("report too large", "text/plain");
                        return;
                    }
                    Keep(store, request.remote_addr, reports);
                    response.set_content("OK", "text/plain");
                });

    server.Get(".*", [&switches, root](const httplib::Request& request, httplib::Response& response) {
        if (Switched(switches, request, response)) return;
        std::optional<std::filesystem::path> file = ResolveUnder(root, request.path);
        if (!file) {
            response.status = 404;
            response.set_content("<html><body><h1>Not Found</h1></body></html>", "text/html");
            return;
        }
        response.set_content(ReadWholeFile(*file), ContentTypeOf(*file, "text/html; charset=utf-8"));
    });
}

} // namespace webservice
