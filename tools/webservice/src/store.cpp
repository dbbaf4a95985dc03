#include "store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "digest.h"

namespace webservice {

namespace {

constexpr int kSchemaVersion = 2;

// Every table of the service. Ids come from the sequence in `meta`, shared by all kinds of record.
constexpr const char* kSchema[] = {
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
    "CREATE TABLE accounts(id INTEGER PRIMARY KEY, email TEXT NOT NULL UNIQUE, pass_hash TEXT NOT NULL,"
    " dev_uuid TEXT NOT NULL, created INTEGER NOT NULL)",
    "CREATE TABLE devices(dev_uuid TEXT PRIMARY KEY, dev_model TEXT NOT NULL, current_version TEXT NOT NULL,"
    " upgrade_last_time TEXT NOT NULL, last_seen INTEGER NOT NULL)",
    "CREATE TABLE phones(phone_uuid TEXT PRIMARY KEY, user_id INTEGER NOT NULL, phone_model TEXT NOT NULL,"
    " phone_version TEXT NOT NULL, app_version TEXT NOT NULL, phone_location TEXT NOT NULL,"
    " last_seen INTEGER NOT NULL)",
    "CREATE TABLE configs(id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, phone_uuid TEXT NOT NULL,"
    " dev_uuid TEXT NOT NULL, config_name TEXT NOT NULL, config_json TEXT NOT NULL,"
    " config_type INTEGER NOT NULL, firmware_version TEXT NOT NULL, kvzr_version TEXT NOT NULL,"
    " created INTEGER NOT NULL)",
    "CREATE INDEX configs_scope ON configs(phone_uuid, dev_uuid)",
    "CREATE TABLE macros(id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, phone_uuid TEXT NOT NULL,"
    " dev_uuid TEXT NOT NULL, macro_name TEXT NOT NULL, macro_json TEXT NOT NULL, in_use INTEGER NOT NULL,"
    " run_key INTEGER NOT NULL, run_key_name TEXT NOT NULL, is_repeat INTEGER NOT NULL,"
    " repeat_time INTEGER NOT NULL, created INTEGER NOT NULL)",
    "CREATE INDEX macros_scope ON macros(phone_uuid, dev_uuid)",
    "CREATE TABLE shares(id INTEGER PRIMARY KEY, share_code TEXT NOT NULL UNIQUE, user_id INTEGER NOT NULL,"
    " phone_uuid TEXT NOT NULL, dev_uuid TEXT NOT NULL, config_name TEXT NOT NULL, config_json TEXT NOT NULL,"
    " config_type INTEGER NOT NULL, firmware_version TEXT NOT NULL, kvzr_version TEXT NOT NULL,"
    " device_model TEXT NOT NULL, due_time INTEGER NOT NULL, down_num INTEGER NOT NULL,"
    " last_down_time INTEGER NOT NULL, status INTEGER NOT NULL, created INTEGER NOT NULL)",
    "CREATE INDEX shares_scope ON shares(phone_uuid, dev_uuid)",
    "CREATE TABLE crash_reports(id INTEGER PRIMARY KEY, received INTEGER NOT NULL, remote_addr TEXT NOT NULL,"
    " field_name TEXT NOT NULL, file_name TEXT NOT NULL, content_type TEXT NOT NULL, size INTEGER NOT NULL,"
    " md5 TEXT NOT NULL, body BLOB NOT NULL)",
};

// Version 2 issues random ids. Every id issued since is kept in `issued_ids`, so none is issued twice;
// those of version 1 came from the sequences `next_id` and `next_large_id`, which stay where they ended.
// Lists keep the order records were stored in through `seq`, from the counter `next_seq`.
constexpr const char* kUpgradeTo2[] = {
    "CREATE TABLE issued_ids(id INTEGER PRIMARY KEY)",
    "ALTER TABLE configs ADD COLUMN seq INTEGER NOT NULL DEFAULT 0",
    "UPDATE configs SET seq = id",
    "ALTER TABLE macros ADD COLUMN seq INTEGER NOT NULL DEFAULT 0",
    "UPDATE macros SET seq = id",
    "INSERT INTO meta(key, value) SELECT 'next_seq', value FROM meta WHERE key = 'next_id'",
};

[[noreturn]] void Fail(sqlite3* db, const char* what) {
    throw StoreError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

} // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : m_db(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
        Fail(db, "prepare");
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

Statement& Statement::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK) Fail(m_db, "bind");
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    if (sqlite3_bind_text64(m_stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
        SQLITE_OK)
        Fail(m_db, "bind");
    return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
    if (sqlite3_bind_blob64(m_stmt, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK)
        Fail(m_db, "bind");
    return *this;
}

bool Statement::Step() {
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    if (rc == SQLITE_FULL) throw StoreFull(std::string("step: ") + sqlite3_errmsg(m_db));
    Fail(m_db, "step");
}

void Statement::Reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void Statement::Run() {
    while (Step()) {
    }
}

int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

std::string Statement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(m_stmt, column);
    int size = sqlite3_column_bytes(m_stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {

// An existing file open to others is made private to the user, and so are journals left beside it.
void Tighten(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::string name = file.string() + suffix;
        int fd = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            if (*suffix == '\0' && errno != ENOENT)
                throw StoreError("cannot open " + name + ": " + std::strerror(errno));
            continue;
        }
        struct stat status {};
        bool loose = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 077) != 0;
        bool tightened = !loose || fchmod(fd, 0600) == 0;
        int error = errno;
        close(fd);
        if (!tightened) throw StoreError("cannot make " + name + " private: " + std::strerror(error));
    }
}

// The store holds password hashes and users' records: its folder, when made here, and the file itself
// are created private to the user. SQLite gives its journal the mode of the file.
void CreatePrivately(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::exists(folder, error)) {
        std::vector<std::filesystem::path> missing;
        for (std::filesystem::path at = folder; !at.empty() && !std::filesystem::exists(at, error);
             at = at.parent_path()) {
            missing.push_back(at);
            if (at == at.parent_path()) break;
        }
        for (auto it = missing.rbegin(); it != missing.rend(); ++it)
            if (mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
                throw StoreError("cannot create " + it->string() + ": " + std::strerror(errno));
    }
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        fchmod(fd, 0600); // whatever the umask
        close(fd);
    } else if (errno != EEXIST) {
        throw StoreError("cannot create " + file.string() + ": " + std::strerror(errno));
    }
    Tighten(file);
}

} // namespace

Store::Store(const std::filesystem::path& file, size_t max_bytes) {
    CreatePrivately(file);
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        std::string reason = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw StoreError("cannot open " + file.string() + ": " + reason);
    }
    try {
        sqlite3_busy_timeout(m_db, 5000);
        Exec("PRAGMA secure_delete = ON");
        CreateSchema();
        // A quota below the file's size keeps it at its size: deletions make room again.
        Statement page_size(m_db, "PRAGMA page_size");
        int64_t page_bytes = page_size.Step() ? page_size.Int(0) : 4096;
        Exec("PRAGMA max_page_count = " + std::to_string(std::max<int64_t>(1, static_cast<int64_t>(max_bytes) / page_bytes)));
    } catch (...) {
        sqlite3_close(m_db);
        throw;
    }
}

Store::~Store() {
    sqlite3_close(m_db);
}

void Store::Exec(std::string_view sql) {
    Statement(m_db, sql).Run();
}

void Store::Rollback() noexcept {
    if (sqlite3_get_autocommit(m_db)) return;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, "ROLLBACK", -1, &stmt, nullptr) == SQLITE_OK) sqlite3_step(stmt);
    sqlite3_finalize(stmt);
}

void Store::CreateSchema() {
    Statement version(m_db, "PRAGMA user_version");
    int64_t current = version.Step() ? version.Int(0) : 0;
    if (current == kSchemaVersion) return;
    if (current < 0 || current > kSchemaVersion)
        throw StoreError("database has schema version " + std::to_string(current));
    Exec("BEGIN IMMEDIATE");
    try {
        if (current == 0) {
            for (const char* sql : kSchema)
                Exec(sql);
            Statement seed(m_db, "INSERT INTO meta(key, value) VALUES (?1, ?2)");
            seed.Bind(1, std::string_view("next_id")).Bind(2, int64_t{1}).Run();
            Statement seed_large(m_db, "INSERT INTO meta(key, value) VALUES (?1, ?2)");
            seed_large.Bind(1, std::string_view("next_large_id")).Bind(2, kFirstLargeId).Run();
        }
        for (const char* sql : kUpgradeTo2)
            Exec(sql);
        Exec("PRAGMA user_version = 2");
        Exec("COMMIT");
    } catch (...) {
        Rollback();
        throw;
    }
}

int64_t Store::Tx::NewId(bool large) {
    // Random, so an id cannot be guessed from another; never issued before, for any kind of record.
    const uint64_t first = large ? static_cast<uint64_t>(kFirstLargeId) : 1;
    const uint64_t last = large ? static_cast<uint64_t>(kMaxLargeId) : static_cast<uint64_t>(kMaxSmallId);
    Statement taken = Prepare("SELECT EXISTS(SELECT 1 FROM issued_ids WHERE id = ?1)"
                              " OR ?1 < (SELECT value FROM meta WHERE key = 'next_id')"
                              " OR (?1 >= ?2 AND ?1 < (SELECT value FROM meta WHERE key = 'next_large_id'))");
    for (int attempt = 0; attempt < 64; ++attempt) {
        uint64_t random = 0;
        std::string bytes = RandomBytes(sizeof random);
        std::memcpy(&random, bytes.data(), sizeof random);
        auto id = static_cast<int64_t>(first + random % (last - first + 1));
        taken.Reset();
        taken.Bind(1, id).Bind(2, kFirstLargeId);
        if (taken.Step() && taken.Int(0) == 0) {
            Statement keep = Prepare("INSERT INTO issued_ids(id) VALUES (?1)");
            keep.Bind(1, id).Run();
            return id;
        }
    }
    throw StoreError("no free id");
}

int64_t Store::Tx::NextSequence() {
    Statement read(m_db, "SELECT value FROM meta WHERE key = 'next_seq'");
    if (!read.Step()) throw StoreError("sequence missing");
    int64_t value = read.Int(0);
    Statement write(m_db, "UPDATE meta SET value = ?1 WHERE key = 'next_seq'");
    write.Bind(1, value + 1).Run();
    return value;
}

int Store::Tx::Changes() const {
    return sqlite3_changes(m_db);
}

} // namespace webservice
