// Skin archives: any bytes opened as the zip archive, every entry its central directory names read
// through the kit's index (exact name and case-folded), then the archive used as the skin: its layouts
// built (includes resolved inside it) and its pictures decoded.
#include <unzip.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "skinkit/skinkit.h"
#include "win32/text.h"
#include "zip_archive.h"

namespace {

// The entry names as minizip lists them, at most a few hundred.
std::vector<std::string> EntryNames(const std::string& path) {
    std::vector<std::string> names;
    unzFile zip = unzOpen64(path.c_str());
    if (!zip) return names;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK && names.size() < 256; rc = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK) break;
        names.emplace_back(name, strnlen(name, sizeof(name)));
    }
    unzClose(zip);
    return names;
}

// The archive as the program's skin. The kit keeps an archive it has opened, so every input gets a
// file name of its own.
void UseAsSkin(const std::vector<std::string>& names) {
    static int serial = 0;
    const std::string previous = "skin" + std::to_string(serial) + ".dll";
    std::filesystem::remove(fuzz::ScratchFolder() / previous);
    const std::string name = "skin" + std::to_string(++serial) + ".dll";
    std::filesystem::copy_file(fuzz::ScratchFolder() / "skin.zip", fuzz::ScratchFolder() / name);
    DuiLib::CPaintManagerUI::SetResourceType(2);
    DuiLib::CPaintManagerUI::SetResourcePath(fuzz::ScratchFolder().wstring().c_str());
    if (!DuiLib::CPaintManagerUI::SetResourceZip(platform::win32::Utf8ToWide(name).c_str())) return;
    DuiLib::CPaintManagerUI pm;
    int used = 0;
    for (const std::string& entry : names) {
        if (++used > 16) break;
        const std::wstring wide = platform::win32::Utf8ToWide(entry);
        if (entry.size() > 4 && entry.compare(entry.size() - 4, 4, ".xml") == 0) {
            DuiLib::CDialogBuilder builder;
            delete builder.Create(wide.c_str(), nullptr, nullptr, &pm);
        } else {
            pm.GetImageEx(wide.c_str());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("skin.zip", {data, size}).string();
    auto archive = skinkit::ZipArchive::Open(path);
    if (!archive) return 0;
    const std::vector<std::string> names = EntryNames(path);
    std::vector<uint8_t> bytes;
    for (std::string name : names) {
        archive->Read(name, bytes);
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        archive->Read(name, bytes);
    }
    archive->Read("missing.xml", bytes);
    archive.reset();
    UseAsSkin(names);
    return 0;
}
