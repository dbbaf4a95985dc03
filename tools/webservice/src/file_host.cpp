#include "file_host.h"

#include <fcntl.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "digest.h"
#include "file_digests.h"
#include "host_faults.h"
#include "static_files.h"
#include "webservice/switches.h"

namespace webservice {

namespace {

void ReplaceAll(std::string& text, const std::string& token, const std::string& value) {
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
}

// Closes the file when the last reader of the reply lets go of it.
struct FileDescriptor {
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    ~FileDescriptor() {
        if (fd >= 0) close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int fd;
};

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
    auto digests = std::make_shared<FileDigests>();
    server.Get(".*", [&, root, urls, digests](const httplib::Request& request, httplib::Response& response) {
        std::optional<Fault> fault = switches.Take(request.path);
        if (fault && AnswerHostFault(switches, *fault, response, "application/octet-stream")) return;
        std::optional<std::filesystem::path> file = ResolveUnder(root, request.path);
        auto fd = std::make_shared<FileDescriptor>(
            file ? open(file->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1);
        struct stat info {};
        if (fd->fd < 0 || fstat(fd->fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            response.status = 404;
            response.set_content("Not Found", "text/plain");
            return;
        }
        bool with_md5 = !fault || !fault->no_content_md5;
        // A digest that the bytes will not match, for clients' refusal paths.
        const bool wrong_md5 = fault && fault->wrong_content_md5;
        auto style = manifest.disposition.find(request.path);
        if (style != manifest.disposition.end()) {
            std::string name = request.path.substr(request.path.rfind('/') + 1);
            response.set_header("Content-Disposition", style->second == DataManifest::Disposition::kQuoted
                                                           ? "attachment; filename=\"" + name + "\""
                                                           : "attachment; filename=" + name);
        }
        response.status = 200;
        std::string type = ContentTypeOf(*file, "application/octet-stream");
        if (manifest.templates.count(request.path)) {
            // Templates are small texts, filled in for each request.
            std::string bytes = ReadWholeFile(*file);
            ReplaceAll(bytes, "{{FILE_HOST}}", urls.file_host);
            ReplaceAll(bytes, "{{WEB_HOST}}", urls.web_host);
            if (with_md5) response.set_header("Content-MD5", Base64(Md5(wrong_md5 ? bytes + "!" : bytes)));
            response.set_content(std::move(bytes), type);
            return;
        }
        // Other files are streamed from the descriptor their digest was taken from.
        if (with_md5)
            response.set_header("Content-MD5", wrong_md5 ? Base64(Md5(request.path))
                                                         : Base64(digests->Of(file->string(), fd->fd, info)));
        auto size = static_cast<size_t>(info.st_size);
        response.set_content_provider(
            size, type, [fd, size](size_t offset, size_t length, httplib::DataSink& sink) {
                char buffer[64 * 1024];
                size_t wanted = std::min(length, sizeof buffer);
                ssize_t got = pread(fd->fd, buffer, wanted, static_cast<off_t>(offset));
                // A file cut short while it is sent ends the connection rather than the promised length.
                return got > 0 && offset + static_cast<size_t>(got) <= size &&
                       sink.write(buffer, static_cast<size_t>(got));
            });
    });
}

} // namespace webservice
