#include "file_host.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

#include "digest.h"
#include "host_faults.h"
#include "static_files.h"
#include "webservice/switches.h"

namespace webservice {

namespace {

void ReplaceAll(std::string& text, const std::string& token, const std::string& value) {
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
}

} // namespace

DataManifest DataManifest::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    auto fail = [&](const std::string& what) { throw std::runtime_error(file.string() + ": " + what); };
    if (!json.is_object()) fail("not a JSON object");
    DataManifest manifest;
    if (json.contains("templates")) {
        if (!json["templates"].is_array()) fail("\"templates\" must be an array");
        for (const auto& path : json["templates"]) {
            if (!path.is_string()) fail("\"templates\" must hold texts");
            manifest.templates.insert(path.get<std::string>());
        }
    }
    if (json.contains("disposition")) {
        if (!json["disposition"].is_object()) fail("\"disposition\" must be an object");
        for (const auto& [path, style] : json["disposition"].items()) {
            if (style == "quoted")
                manifest.disposition[path] = Disposition::kQuoted;
            else if (style == "unquoted")
                manifest.disposition[path] = Disposition::kUnquoted;
            else
                fail("disposition of " + path + " must be \"quoted\" or \"unquoted\"");
        }
    }
    return manifest;
}

void MountFileHost(httplib::Server& server, const std::filesystem::path& root, const DataManifest& manifest,
                   const HostUrls& urls, Switches& switches) {
    server.Get(".*", [&, root, urls](const httplib::Request& request, httplib::Response& response) {
        std::optional<Fault> fault = switches.Take(request.path);
        if (fault && AnswerHostFault(switches, *fault, response, "application/octet-stream")) return;
        std::optional<std::filesystem::path> file = ResolveUnder(root, request.path);
        if (!file) {
            response.status = 404;
            response.set_content("Not Found", "text/plain");
            return;
        }
        std::string bytes = ReadWholeFile(*file);
        if (manifest.templates.count(request.path)) {
            ReplaceAll(bytes, "{{FILE_HOST}}", urls.file_host);
            ReplaceAll(bytes, "{{WEB_HOST}}", urls.web_host);
        }
        if (!fault || !fault->no_content_md5) response.set_header("Content-MD5", Base64(Md5(bytes)));
        auto style = manifest.disposition.find(request.path);
        if (style != manifest.disposition.end()) {
            std::string name = request.path.substr(request.path.rfind('/') + 1);
            response.set_header("Content-Disposition", style->second == DataManifest::Disposition::kQuoted
                                                           ? "attachment; filename=\"" + name + "\""
                                                           : "attachment; filename=" + name);
        }
        response.status = 200;
        response.set_content(std::move(bytes), ContentTypeOf(*file, "application/octet-stream"));
    });
}

} // namespace webservice
