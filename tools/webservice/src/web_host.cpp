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

// Keeps the reports unless the quota is used up; false then, and nothing is kept. Reports past their
// lifetime make room first.
bool Keep(Store& store, const CrashReportQuota& quota, const std::string& remote,
          const std::vector<Report>& reports, size_t bytes) {
    store.Transaction([&](Store::Tx& tx) {
        Statement expire = tx.Prepare("DELETE FROM crash_reports WHERE received < ?1");
        expire.Bind(1, NowMs() - quota.lifetime.count()).Run();
    });
    return store.Transaction([&](Store::Tx& tx) {
        Statement used = tx.Prepare("SELECT COUNT(*), COALESCE(SUM(size), 0) FROM crash_reports");
        used.Step();
        if (used.Int(0) + static_cast<int64_t>(reports.size()) > quota.reports ||
            static_cast<size_t>(used.Int(1)) + bytes > quota.storage_bytes)
            return false;
        for (const Report& report : reports) {
            Statement insert = tx.Prepare("INSERT INTO crash_reports(received, remote_addr, field_name, "
                                          "file_name, content_type, size, md5,"
                                          " body) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
            insert.Bind(1, NowMs()).Bind(2, remote).Bind(3, report.field).Bind(4, report.file_name);
            insert.Bind(5, report.content_type).Bind(6, static_cast<int64_t>(report.bytes.size()));
            insert.Bind(7, HexUpper(Md5(report.bytes))).BindBlob(8, report.bytes).Run();
        }
        return true;
    });
}

} // namespace

std::string IpLookupPage(const std::string& address) {
    return kGbkMarker + address + " Localhost Loopback<br>";
}

void MountWebHost(httplib::Server& server, const std::filesystem::path& root, Store& store,
                  Switches& switches, CrashReportQuota quota) {
    server.Get("/ipinfo", [&switches](const httplib::Request& request, httplib::Response& response) {
        if (Switched(switches, request, response)) return;
        response.set_content(IpLookupPage(request.remote_addr), "text/html; charset=GBK");
    });

    server.Post("/wsYantrel.asmx/CrashRpt",
                [&, quota](const httplib::Request& request, httplib::Response& response) {
                    if (Switched(switches, request, response)) return;
                    // The crash reporter posts a multipart form; other bodies are not taken for a report.
                    if (!request.is_multipart_form_data()) {
                        response.status = 415;
                        response.set_content("a report is a multipart form", "text/plain");
                        return;
                    }
                    std::vector<Report> reports;
                    size_t total = 0;
                    for (const auto& [field, part] : request.files) {
                        reports.push_back({field, part.filename, part.content_type, part.content});
                        total += part.content.size();
                    }
                    if (reports.empty()) {
                        response.status = 400;
                        response.set_content("empty report", "text/plain");
                        return;
                    }
                    if (total > quota.report_bytes) {
                        response.status = 413;
                        response.set_content("report too large", "text/plain");
                        return;
                    }
                    bool kept = false;
                    try {
                        kept = Keep(store, quota, request.remote_addr, reports, total);
                    } catch (const StoreFull&) {
                        kept = false; // the database's quota: no room, as for the reports' own
                    }
                    if (!kept) {
                        response.status = 507;
                        response.set_content("no room for more reports", "text/plain");
                        return;
                    }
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
