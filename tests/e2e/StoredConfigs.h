#pragma once
// The configurations and macros the stand-in web service keeps, read from its database as the service
// wrote them.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct StoredConfig {
    std::string name, json, firmwareVersion, kvzrVersion;
};

struct StoredMacro {
    std::string name, json;
    int inUse = 0, runKey = 0, isRepeat = 0, repeatTime = 0;
};

// Every stored configuration, oldest first; nothing when the database cannot be read.
std::optional<std::vector<StoredConfig>> ReadStoredConfigs(const std::filesystem::path& database);
// Every stored macro, oldest first; nothing when the database cannot be read.
std::optional<std::vector<StoredMacro>> ReadStoredMacros(const std::filesystem::path& database);

} // namespace e2e
