#pragma once
// The symbols a shared library offers the dynamic linker, read from its ELF file.
#include <optional>
#include <set>
#include <string>

namespace exports_test {

// Names of the defined, global or weak, default- or protected-visible entries of the dynamic symbol
// table; nothing when the file is no 64-bit ELF file with one.
std::optional<std::set<std::string>> ExportedSymbols(const std::string& path);

} // namespace exports_test
