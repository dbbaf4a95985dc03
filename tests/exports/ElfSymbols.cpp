#include "ElfSymbols.h"

#include <cstring>
#include <elf.h>
#include <fstream>
#include <iterator>
#include <vector>

namespace exports_test {
namespace {

template <typename T> bool ReadAt(const std::vector<char>& file, size_t offset, T& out) {
    if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
    std::memcpy(&out, file.data() + offset, sizeof(T));
    return true;
}

} // namespace

std::optional<std::set<std::string>> ExportedSymbols(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Elf64_Ehdr header;
    if (!ReadAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr))
        return std::nullopt;
    auto section = [&](size_t index, Elf64_Shdr& out) {
        return index < header.e_shnum && ReadAt(file, header.e_shoff + index * sizeof(Elf64_Shdr), out);
    };
    for (size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr symbols, strings;
        if (!section(i, symbols) || symbols.sh_type != SHT_DYNSYM) continue;
        if (!section(symbols.sh_link, strings) || strings.sh_offset > file.size() ||
            file.size() - strings.sh_offset < strings.sh_size)
            return std::nullopt;
        std::set<std::string> names;
        for (size_t at = 0; at + sizeof(Elf64_Sym) <= symbols.sh_size; at += sizeof(Elf64_Sym)) {
            Elf64_Sym s;
            if (!ReadAt(file, symbols.sh_offset + at, s)) return std::nullopt;
            const unsigned bind = ELF64_ST_BIND(s.st_info), visibility = ELF64_ST_VISIBILITY(s.st_other);
            if (s.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK) ||
                (visibility != STV_DEFAULT && visibility != STV_PROTECTED) || s.st_name >= strings.sh_size)
                continue;
            const char* name = file.data() + strings.sh_offset + s.st_name;
            names.emplace(name, strnlen(name, strings.sh_size - s.st_name));
        }
        return names;
    }
    return std::nullopt;
}

} // namespace exports_test
