#include "StoredConfigs.h"

#include <sqlite3.h>

namespace e2e {

std::optional<std::vector<StoredConfig>> ReadStoredConfigs(const std::filesystem::path& database) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    // The service may be writing: wait for its lock rather than fail.
    sqlite3_busy_timeout(db, 60000);
    sqlite3_stmt* statement = nullptr;
    std::optional<std::vector<StoredConfig>> configs;
    if (sqlite3_prepare_v2(db,
                           "SELECT config_name, config_json, firmware_version, kvzr_version FROM configs "
                           "ORDER BY id",
                           -1, &statement, nullptr) == SQLITE_OK) {
        configs.emplace();
        const auto column = [&](int i) {
            const unsigned char* text = sqlite3_column_text(statement, i);
            return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
        };
        int step;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW)
            configs->push_back({column(0), column(1), column(2), column(3)});
        if (step != SQLITE_DONE) configs.reset();
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return configs;
}

} // namespace e2e
