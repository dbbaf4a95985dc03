#include "zip_archive.h"

#include <unzip.h>

#include <algorithm>

#include "entry_name.h"
#include "win32/text.h"

namespace skinkit {

std::unique_ptr<ZipArchive> ZipArchive::Open(const std::string& path) {
    unzFile handle = unzOpen64(path.c_str());
    if (!handle) return nullptr;
    std::unique_ptr<ZipArchive> archive(new ZipArchive(handle));
    if (!archive->Index()) return nullptr;
    return archive;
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
        char name[1024];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK) return false;
        unz64_file_pos pos{};
        if (unzGetFilePos64(zip, &pos) != UNZ_OK) return false;
        const std::string normalised = NormaliseEntryName(platform::win32::Utf8ToWide(name));
        // Folder entries end in '/' and hold no data.
        const size_t length = std::char_traits<char>::length(name);
        const bool complete = info.size_filename < sizeof(name);
        if (complete && !normalised.empty() && length > 0 && name[length - 1] != '/') {
            const Position at{pos.pos_in_zip_directory, pos.num_of_file};
            m_exact.emplace(normalised, at);
            m_folded.emplace(FoldEntryName(normalised), at);
        }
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
