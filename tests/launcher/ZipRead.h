#pragma once
#include <map>
#include <string>

namespace launcher_test {

// Every entry of the zip by name, with its bytes; empty when the file is no zip.
std::map<std::string, std::string> ReadZip(const std::string& path);
// The same for zip bytes held in memory.
std::map<std::string, std::string> ReadZipBytes(const std::string& bytes);

} // namespace launcher_test
