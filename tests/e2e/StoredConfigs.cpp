#include "StoredConfigs.h"

#include <sqlite3.h>

#include <functional>

namespace e2e {
namespace {

// Runs the query and hands each row to `row`; false when the database or the query fails.
bool Query(const std::filesystem::path& database, const char* sql,
           const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // The service may be writing: wait for its lock rather than fail.
    sqlite3_busy_timeout(db, 60000);
    sqlite3_stmt* statement = nullptr;
    bool done = false;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        int step;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW)
            row(statement);
        done = step == SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return done;
}

std::string Text(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

} // namespace

std::optional<std::vector<StoredConfig>> ReadStoredConfigs(const std::filesystem::path& database) {
    std::vector<StoredConfig> configs;
    if (!Query(database,
               "SELECT config_name, config_json, firmware_version, kvzr_version FROM configs ORDER BY id",
               [&](sqlite3_stmt* s) { configs.push_back({Text(s, 0), Text(s, 1), Text(s, 2), Text(s, 3)}); }))
        return std::nullopt;
    return configs;
}

std::optional<std::vector<StoredMacro>> ReadStoredMacros(const std::filesystem::path& database) {
    std::vector<StoredMacro> macros;
    if (!Query(database,
               "SELECT macro_name, macro_json, in_use, run_key, is_repeat, repeat_time FROM macros ORDER BY id",
               [&](sqlite3_stmt* s) {
                   macros.push_back({Text(s, 0), Text(s, 1), sqlite3_column_int(s, 2), sqlite3_column_int(s, 3),
                                     sqlite3_column_int(s, 4), sqlite3_column_int(s, 5)});
               }))
        return std::nullopt;
    return macros;
}

} // namespace e2e
