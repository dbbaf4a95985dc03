#include "zip_archive.h"

#include <unzip.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "entry_name.h"
#include "win32/text.h"

namespace skinkit {
namespace {

constexpr uint32_t kEndSignature = 0x06054b50, kEntrySignature = 0x02014b50, kZip64LocatorSignature = 0x07064b50;
constexpr size_t kEndSize = 22, kEntrySize = 46, kZip64LocatorSize = 20;
constexpr size_t kLongestName = 1023; // longer names are not indexed, as the walk's buffer leaves them

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool ReadAtOffset(std::ifstream& file, uint64_t offset, std::vector<uint8_t>& out) {
    file.seekg(static_cast<std::streamoff>(offset));
    return file && file.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

} // namespace

std::unique_ptr<ZipArchive> ZipArchive::Open(const std::string& path) {
    unzFile handle = unzOpen64(path.c_str());
    if (!handle) return nullptr;
    std::unique_ptr<ZipArchive> archive(new ZipArchive(handle));
    if (archive->IndexDirectory(path)) return archive;
    archive->m_exact.clear();
    archive->m_folded.clear();
    if (!archive->Index()) return nullptr;
    return archive;
}

void ZipArchive::Add(const char* name, size_t nameLength, uint64_t fullNameLength, const Position& at) {
    // Folder entries end in '/' and hold no data; a name is what comes before its first NUL.
    const size_t length = strnlen(name, nameLength);
    if (fullNameLength > kLongestName || length == 0 || name[length - 1] == '/') return;
    const std::string normalised = NormaliseEntryName(platform::win32::Utf8ToWide(std::string(name, length)));
    if (normalised.empty()) return;
    m_exact.emplace(normalised, at);
    m_folded.emplace(FoldEntryName(normalised), at);
}

bool ZipArchive::IndexDirectory(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file.seekg(0, std::ios::end)) return false;
    const uint64_t size = static_cast<uint64_t>(file.tellg());
    if (size < kEndSize) return false;
    // The end record sits in the last 64 KiB and 22 bytes (its comment is at most 65535 bytes long).
    std::vector<uint8_t> tail(static_cast<size_t>(std::min<uint64_t>(size, kEndSize + 0xFFFF)));
    const uint64_t tailStart = size - tail.size();
    if (!ReadAtOffset(file, tailStart, tail)) return false;
    size_t at = tail.size() - kEndSize + 1;
    do {
        --at;
    } while (at > 0 && U32(&tail[at]) != kEndSignature);
    if (U32(&tail[at]) != kEndSignature) return false;
    const uint8_t* end = &tail[at];
    // Zip64 archives and archives on several disks are left to the walk.
    if (at >= kZip64LocatorSize && U32(&tail[at - kZip64LocatorSize]) == kZip64LocatorSignature) return false;
    const uint16_t entries = U16(end + 10);
    const uint32_t directorySize = U32(end + 12), directoryOffset = U32(end + 16);
    if (U16(end + 4) != 0 || U16(end + 6) != 0 || U16(end + 8) != entries || entries == 0xFFFF ||
        directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF)
        return false;
    // Bytes before the archive (a self-extracting stub) shift every offset it records.
    const uint64_t endOffset = tailStart + at;
    if (endOffset < uint64_t(directoryOffset) + directorySize) return false;
    const uint64_t before = endOffset - (uint64_t(directoryOffset) + directorySize);
    std::vector<uint8_t> directory(directorySize);
    if (!ReadAtOffset(file, before + directoryOffset, directory)) return false;
    size_t p = 0;
    for (uint16_t number = 0; number < entries; ++number) {
        if (directory.size() - p < kEntrySize || U32(&directory[p]) != kEntrySignature) return false;
        const size_t nameLength = U16(&directory[p + 28]);
        const size_t record = kEntrySize + nameLength + U16(&directory[p + 30]) + U16(&directory[p + 32]);
        if (directory.size() - p < record) return false;
        Add(reinterpret_cast<const char*>(&directory[p + kEntrySize]), nameLength, nameLength,
            Position{directoryOffset + p, number});
        p += record;
    }
    return true;
}

ZipArchive::~ZipArchive() {
    unzClose(static_cast<unzFile>(m_handle));
}

bool ZipArchive::Index() {
    unzFile zip = static_cast<unzFile>(m_handle);
    int rc = unzGoToFirstFile(zip);
    if (rc == UNZ_END_OF_LIST_OF_FILE) return true;
    while (rc == UNZ_OK) {
        unz_file_info64 info{};
        char name[kLongestName + 1];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK) return false;
        unz64_file_pos pos{};
        if (unzGetFilePos64(zip, &pos) != UNZ_OK) return false;
        Add(name, std::min<size_t>(info.size_filename, kLongestName), info.size_filename,
            Position{pos.pos_in_zip_directory, pos.num_of_file});
        rc = unzGoToNextFile(zip);
    }
    return rc == UNZ_END_OF_LIST_OF_FILE;
}

bool ZipArchive::Read(std::string_view name, std::vector<uint8_t>& out) {
    auto exact = m_exact.find(std::string(name));
    if (exact != m_exact.end()) return ReadAt(exact->second, out);
    auto folded = m_folded.find(FoldEntryName(name));
    if (folded != m_folded.end()) return ReadAt(folded->second, out);
    return false;
}

bool ZipArchive::ReadAt(const Position& at, std::vector<uint8_t>& out) {
    unzFile zip = static_cast<unzFile>(m_handle);
    unz64_file_pos pos{at.directoryOffset, at.fileNumber};
    if (unzGoToFilePos64(zip, &pos) != UNZ_OK) return false;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    const uint64_t claimed = info.uncompressed_size;
    if (claimed > kMaxEntryBytes) return false;
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    std::vector<uint8_t> data;
    // A claim is only a hint: reserve a little and grow with what really arrives.
    data.reserve(static_cast<size_t>(std::min<uint64_t>(claimed, 1u << 20)));
    unsigned char buffer[16384];
    int got = 0;
    bool overrun = false;
    while ((got = unzReadCurrentFile(zip, buffer, sizeof(buffer))) > 0) {
        if (data.size() + static_cast<size_t>(got) > claimed) {
            overrun = true;
            break;
        }
        data.insert(data.end(), buffer, buffer + got);
    }
    // Closing checks the CRC of a fully read entry; a damaged entry counts as absent.
    const int closed = unzCloseCurrentFile(zip);
    if (overrun || got < 0 || closed != UNZ_OK || data.size() != claimed) return false;
    out = std::move(data);
    return true;
}

} // namespace skinkit
