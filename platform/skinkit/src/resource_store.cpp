#include "resource_store.h"

#include <dirent.h>

#include <algorithm>
#include <functional>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "entry_name.h"
#include "win32/errors.h"
#include "win32/text.h"
#include "zip_archive.h"

namespace skinkit {
namespace {

// Entries of `folder` matching `segment`: the exact name first, then the others that match without
// regard to case, in name order.
std::vector<std::string> Candidates(const std::string& folder, const std::string& segment) {
    std::vector<std::string> exact, folded;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return {};
    const std::string wanted = FoldEntryName(segment);
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (name == segment) exact.push_back(name);
        else if (FoldEntryName(name) == wanted) folded.push_back(name);
    }
    closedir(dir);
    std::sort(folded.begin(), folded.end());
    exact.insert(exact.end(), folded.begin(), folded.end());
    return exact;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

ResourceStore& ResourceStore::Get() {
    static ResourceStore store;
    return store;
}

ResourceStore::ResourceStore() = default;
ResourceStore::~ResourceStore() = default;

void ResourceStore::SetType(int type) {
    if (type != kFolder && type != kZip) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
    }
    if (type != m_type) ++m_generation;
    m_type = type;
}

void ResourceStore::SetPath(std::wstring_view folder) {
    std::wstring path(folder);
    for (wchar_t& c : path)
        if (c == L'\\') c = L'/';
    if (!path.empty()) {
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
        if (!ec) path = absolute.wstring();
        if (path.back() != L'/') path += L'/';
    }
    if (path != m_path) ++m_generation;
    m_path = path;
}

bool ResourceStore::SetZip(std::wstring_view name, bool cached) {
    const std::string path = platform::win32::WideToUtf8(m_path) + NormaliseEntryName(name);
    if (cached && m_zip && m_zipCached && path == m_zipPath) return true;
    ++m_generation;
    m_zip.reset();
    m_zipPath = path;
    m_zipCached = cached;
    if (!cached) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return true;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    m_zip = ZipArchive::Open(path);
    if (!m_zip) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> ResourceStore::Read(std::wstring_view name) {
    const std::string entry = NormaliseEntryName(name);
    if (entry.empty()) return std::nullopt;
    std::vector<uint8_t> data;
    if (m_type == kZip) {
        if (m_zip) {
            if (m_zip->Read(entry, data)) return data;
        } else if (!m_zipCached && !m_zipPath.empty()) {
            std::unique_ptr<ZipArchive> once = ZipArchive::Open(m_zipPath);
            if (once && once->Read(entry, data)) return data;
        }
        return std::nullopt;
    }
    return ReadFolder(entry);
}

std::optional<std::vector<uint8_t>> ResourceStore::ReadFolder(const std::string& name) const {
    // A plain folder is real disk: names that climb out of it are refused.
    if (m_path.empty() || HasParentSegment(name)) return std::nullopt;
    std::string root = platform::win32::WideToUtf8(m_path);
    root.pop_back();
    std::vector<std::string> segments;
    for (size_t i = 0; i <= name.size();) {
        size_t end = name.find('/', i);
        if (end == std::string::npos) end = name.size();
        segments.push_back(name.substr(i, end - i));
        i = end + 1;
    }
    // Depth first over the matching spellings of each segment, exact ones first.
    std::vector<uint8_t> data;
    std::function<bool(const std::string&, size_t)> walk = [&](const std::string& folder, size_t index) {
        for (const std::string& match : Candidates(folder, segments[index])) {
            const std::string path = folder + '/' + match;
            if (index + 1 == segments.size() ? ReadWholeFile(path, data) : walk(path, index + 1)) return true;
        }
        return false;
    };
    if (walk(root, 0)) return data;
    return std::nullopt;
}

} // namespace skinkit
