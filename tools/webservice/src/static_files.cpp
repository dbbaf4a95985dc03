#include "static_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace webservice {

std::optional<std::filesystem::path> ResolveUnder(const std::filesystem::path& root,
                                                  const std::string& url_path) {
    if (url_path.empty() || url_path.front() != '/' || url_path.find('\0') != std::string::npos ||
        url_path.find('\\') != std::string::npos)
        return std::nullopt;
    std::filesystem::path relative;
    size_t start = 1;
    while (start <= url_path.size()) {
        size_t slash = url_path.find('/', start);
        std::string segment =
            url_path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
        relative /= segment;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::error_code error;
    std::filesystem::path base = std::filesystem::canonical(root, error);
    if (error) return std::nullopt;
    std::filesystem::path file = std::filesystem::canonical(base / relative, error);
    if (error || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
    auto [mismatch, unused] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (mismatch != base.end()) return std::nullopt;
    return file;
}

std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot read " + file.string());
    return std::move(bytes).str();
}

std::string ContentTypeOf(const std::filesystem::path& file, const std::string& fallback) {
    std::string extension = file.extension().string();
    if (extension == ".html" || extension == ".htm") return "text/html; charset=utf-8";
    if (extension == ".ini" || extension == ".txt") return "text/plain; charset=utf-8";
    if (extension == ".sh") return "application/x-sh";
    if (extension == ".json") return "application/json";
    if (extension == ".zip") return "application/zip";
    return fallback;
}

} // namespace webservice
