#pragma once
// A zip archive opened once: the central directory is read into a name index at open (in one read,
// or entry by entry for zip64 archives), entries are read on demand from the open handle. Nothing is
// extracted to disk.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace skinkit {

class ZipArchive {
public:
    // Largest entry the kit reads: the archive is a file anyone may replace, so neither the size an
    // entry claims nor what it inflates to is believed beyond this.
    static constexpr uint64_t kMaxEntryBytes = 64u << 20;

    // Null when the file is missing or is not a readable zip.
    static std::unique_ptr<ZipArchive> Open(const std::string& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Entry by normalised name: exact first, then without regard to case. False when absent, damaged,
    // larger than kMaxEntryBytes, or not of the size it claims.
    bool Read(std::string_view name, std::vector<uint8_t>& out);
    size_t EntryCount() const { return m_exact.size(); }

private:
    struct Position {
        uint64_t directoryOffset;
        uint64_t fileNumber;
    };
    explicit ZipArchive(void* handle) : m_handle(handle) {}
    // The whole central directory in one read; false for what it leaves to Index.
    bool IndexDirectory(const std::string& path);
    // Entry by entry through minizip.
    bool Index();
    void Add(const char* name, size_t nameLength, uint64_t fullNameLength, const Position& at);
    bool ReadAt(const Position& at, std::vector<uint8_t>& out);

    void* m_handle;
    std::unordered_map<std::string, Position> m_exact;
    std::unordered_map<std::string, Position> m_folded;
};

} // namespace skinkit
