#pragma once
// Where skin files come from: the zip archive beside the program, or a plain folder. Process-wide,
// set up once by the program before any window is built.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skinkit {

class ZipArchive;

class ResourceStore {
public:
    enum Type { kFolder = 1, kZip = 2 };

    static ResourceStore& Get();

    void SetType(int type);
    int GetType() const { return m_type; }
    // Stored with '/' separators and a trailing '/'; a relative path is made absolute now.
    void SetPath(std::wstring_view folder);
    const std::wstring& GetPath() const { return m_path; }
    // Opens path + name. Cached: once, kept open (a second call for the same file keeps the open
    // handle); not cached: opened for each read. False when it cannot be read (everything then absent).
    bool SetZip(std::wstring_view name, bool cached);

    // The bytes of a skin file by the name the skin or the program gives; nullopt when absent.
    std::optional<std::vector<uint8_t>> Read(std::wstring_view name);
    // Bumped whenever the source of files changes, so that caches of decoded files drop.
    uint64_t Generation() const { return m_generation; }

private:
    ResourceStore();
    ~ResourceStore();
    std::optional<std::vector<uint8_t>> ReadFolder(const std::string& name) const;

    int m_type = kFolder;
    std::wstring m_path;
    std::string m_zipPath;
    bool m_zipCached = true;
    std::unique_ptr<ZipArchive> m_zip;
    uint64_t m_generation = 1;
};

} // namespace skinkit
