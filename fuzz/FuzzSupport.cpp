#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "win32/test.h"

namespace fuzz {

const std::filesystem::path& ScratchFolder() {
    // Never destroyed, so the exit handler that removes the folder can still read it.
    static const std::filesystem::path* folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvane-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        auto* made = new std::filesystem::path(pattern);
        std::filesystem::create_directories(*made / "bin");
        platform::test::SetProcessImagePath((*made / "bin" / "Korvane").wstring());
        // Left behind by a crash, for the logs; removed on an ordinary exit.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return made;
    }();
    return *folder;
}

std::filesystem::path WriteScratchFile(const std::string& name, std::span<const uint8_t> bytes) {
    const std::filesystem::path path = ScratchFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace fuzz
