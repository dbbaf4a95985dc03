#pragma once
// The configurations the stand-in web service keeps, read from its database as the service wrote them.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct StoredConfig {
    std::string name, json, firmwareVersion, kvzrVersion;
};

// Every stored configuration, oldest first; nothing when the database cannot be read.
std::optional<std::vector<StoredConfig>> ReadStoredConfigs(const std::filesystem::path& database);

} // namespace e2e
