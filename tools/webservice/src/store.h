#pragma once
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "webservice/options.h"

struct sqlite3;
struct sqlite3_stmt;

namespace webservice {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The database reached its quota (or the disk is full): nothing of the transaction was kept.
class StoreFull : public StoreError {
public:
    using StoreError::StoreError;
};

// One prepared statement; values only ever enter SQL through Bind.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, std::string_view text);
    Statement& BindBlob(int index, std::string_view bytes);
    void Reset(); // for another run with new values
    bool Step();  // true while a row is available
    void Run();   // runs a statement that yields no rows
    int64_t Int(int column) const;
    std::string Text(int column) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

constexpr int64_t kMaxSmallId = 2147483647;       // 2^31 - 1
constexpr int64_t kFirstLargeId = 4294967297;     // 2^32 + 1
constexpr int64_t kMaxLargeId = 9007199254740991; // 2^53 - 1: exact in every JSON reader

// Milliseconds since the epoch, the unit of every time the service stores and sends.
int64_t NowMs();

// The service's single SQLite file. One connection; every access is one transaction under one lock.
// The file grows to `max_bytes` at most; a transaction that needs more throws StoreFull.
class Store {
public:
    explicit Store(const std::filesystem::path& file, size_t max_bytes = Options().max_database_bytes);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    class Tx {
    public:
        Statement Prepare(std::string_view sql) { return Statement(m_db, sql); }
        // A new random id, used by no record of any kind, so an id names one record of one kind.
        // Below 2^31 unless `large`, then from 2^32 + 1 to 2^53 - 1.
        int64_t NewId(bool large);
        // The next number of the store's one counter: the order records were stored in.
        int64_t NextSequence();
        int Changes() const;

    private:
        friend class Store;
        explicit Tx(sqlite3* db) : m_db(db) {}
        sqlite3* m_db;
    };

    // Runs fn(Tx&) in one transaction: committed when fn returns, rolled back when it throws.
    template <class Fn> auto Transaction(Fn&& fn) -> std::invoke_result_t<Fn, Tx&> {
        std::lock_guard lock(m_mutex);
        Tx tx(m_db);
        Exec("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Fn, Tx&>>) {
                fn(tx);
                Exec("COMMIT");
            } else {
                auto result = fn(tx);
                Exec("COMMIT");
                return result;
            }
        } catch (...) {
            Rollback();
            throw;
        }
    }

private:
    void Exec(std::string_view sql);
    void Rollback() noexcept;
    void CreateSchema();

    std::mutex m_mutex;
    sqlite3* m_db = nullptr;
};

} // namespace webservice
