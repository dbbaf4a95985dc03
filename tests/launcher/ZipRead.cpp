#include "ZipRead.h"

#include <unzip.h>

#include <fstream>
#include <iterator>

#include "TempDir.h"

namespace launcher_test {

std::map<std::string, std::string> ReadZip(const std::string& path) {
    std::map<std::string, std::string> entries;
    unzFile zip = unzOpen64(path.c_str());
    if (!zip) return entries;
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
        char name[512] = {};
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        std::string bytes(info.uncompressed_size, '\0');
        if (unzOpenCurrentFile(zip) != UNZ_OK) break;
        int n =
            bytes.empty() ? 0 : unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
        unzCloseCurrentFile(zip);
        if (n < 0) break;
        entries[name] = bytes;
    }
    unzClose(zip);
    return entries;
}

std::map<std::string, std::string> ReadZipBytes(const std::string& bytes) {
    testing_support::TempDir dir;
    dir.Write("report.zip", bytes);
    return ReadZip((dir / "report.zip").string());
}

} // namespace launcher_test
