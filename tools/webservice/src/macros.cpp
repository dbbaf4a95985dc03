#include "macros.h"

#include "accounts.h"
#include "configs.h"
#include "envelope.h"
#include "store.h"
#include "webservice/switches.h"

namespace webservice {

namespace {

using namespace limits;

constexpr const char* kMacroColumns =
    "id, user_id, phone_uuid, dev_uuid, macro_name, macro_json, in_use, run_key, run_key_name, is_repeat,"
    " repeat_time";

nlohmann::json MacroRecord(const Statement& row) {
    return {{"id", row.Int(0)},       {"userId", row.Int(1)},     {"phoneUuid", row.Text(2)},
            {"devUuid", row.Text(3)}, {"macroName", row.Text(4)}, {"macroJson", row.Text(5)},
            {"inUse", row.Int(6)},    {"runKey", row.Int(7)},     {"runKeyName", row.Text(8)},
            {"isRepeat", row.Int(9)}, {"repeatTime", row.Int(10)}};
}

struct MacroFields {
    std::string macro_json;
    std::string macro_name;
    std::string run_key_name;
    int32_t in_use;
    int32_t is_repeat;
    int32_t run_key;
    int64_t repeat_time;
};

// The numbers as the clients make them: a flag, a trigger mode 0 to 3, a key-mask bit number or -1
// for no key, and a loop time in milliseconds.
constexpr int64_t kMaxRepeatTimeMs = 9007199254740991; // 2^53 - 1: exact in every JSON reader

template <class T> T InRange(const char* name, T value, T low, T high) {
    if (value < low || value > high)
        throw ApiError(kBadValue, std::string("member \"") + name + "\" must be from " + std::to_string(low) +
                                      " to " + std::to_string(high));
    return value;
}

MacroFields ReadFields(const Members& request) {
    return {request.JsonText("macroJson", kJson),
            request.Text("macroName", kName),
            request.Text("runKeyName", kShortText),
            InRange("inUse", request.Int("inUse"), 0, 1),
            InRange("isRepeat", request.Int("isRepeat"), 0, 3),
            InRange("runKey", request.Int("runKey"), -1, 31),
            InRange("repeatTime", request.Int64("repeatTime"), int64_t{0}, kMaxRepeatTimeMs)};
}

} // namespace

nlohmann::json QueryMacroList(Context& context, const Members& request) {
    std::string phone_uuid = request.NonEmptyText("phoneUuid", kUuid);
    std::string dev_uuid = request.NonEmptyText("devUuid", kUuid);
    int32_t page = request.Int("pageNum");
    if (page < 1) throw ApiError(kBadValue, "member \"pageNum\" must be 1 or more");
    std::optional<int64_t> user = request.OptionalInt64("userId");
    int64_t user_filter = user && *user >= 0 ? *user : -1;

    return context.store.Transaction([&](Store::Tx& tx) {
        const char* where =
            " FROM macros WHERE phone_uuid = ?1 AND dev_uuid = ?2 AND (?3 < 0 OR user_id = ?3)";
        Statement count = tx.Prepare(std::string("SELECT COUNT(*)") + where);
        count.Bind(1, phone_uuid).Bind(2, dev_uuid).Bind(3, user_filter);
        count.Step();
        int64_t total = count.Int(0);

        Statement rows = tx.Prepare(std::string("SELECT ") + kMacroColumns + where +
                                    " ORDER BY seq, id LIMIT ?4 OFFSET ?5");
        rows.Bind(1, phone_uuid).Bind(2, dev_uuid).Bind(3, user_filter);
        rows.Bind(4, int64_t{kPageSize}).Bind(5, int64_t{page - 1} * kPageSize);
        nlohmann::json list = nlohmann::json::array();
        while (rows.Step())
            list.push_back(MacroRecord(rows));
        return nlohmann::json{
            {"pageNum", page}, {"pageSize", kPageSize}, {"totalRows", total}, {"macroList", list}};
    });
}

nlohmann::json AddMacro(Context& context, const Members& request) {
    std::string phone_uuid = request.NonEmptyText("phoneUuid", kUuid);
    std::string dev_uuid = request.NonEmptyText("devUuid", kUuid);
    MacroFields fields = ReadFields(request);
    bool large_ids = context.switches.LargeIds();

    return context.store.Transaction([&](Store::Tx& tx) {
        Statement count = tx.Prepare("SELECT COUNT(*) FROM macros WHERE phone_uuid = ?1 AND dev_uuid = ?2");
        count.Bind(1, phone_uuid).Bind(2, dev_uuid);
        count.Step();
        if (count.Int(0) >= kRecordsPerScope) throw ApiError(kLimitReached, "too many stored macros");

        int64_t id = tx.NewId(large_ids);
        Statement insert = tx.Prepare(
            "INSERT INTO macros(id, user_id, phone_uuid, dev_uuid, macro_name, macro_json, in_use, run_key,"
            " run_key_name, is_repeat, repeat_time, created, seq) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9,"
            " ?10, ?11, ?12, ?13)");
        insert.Bind(1, id).Bind(2, UserOfPhone(tx, phone_uuid)).Bind(3, phone_uuid).Bind(4, dev_uuid);
        insert.Bind(5, fields.macro_name).Bind(6, fields.macro_json).Bind(7, int64_t{fields.in_use});
        insert.Bind(8, int64_t{fields.run_key})
            .Bind(9, fields.run_key_name)
            .Bind(10, int64_t{fields.is_repeat});
        insert.Bind(11, fields.repeat_time).Bind(12, NowMs()).Bind(13, tx.NextSequence()).Run();

        Statement read = tx.Prepare(std::string("SELECT ") + kMacroColumns + " FROM macros WHERE id = ?1");
        read.Bind(1, id).Step();
        return MacroRecord(read);
    });
}

nlohmann::json ChangeMacro(Context& context, const Members& request) {
    int64_t id = request.Int64("id");
    MacroFields fields = ReadFields(request);
    std::optional<std::string> phone_uuid = request.OptionalText("phoneUuid", kUuid);
    std::optional<std::string> dev_uuid = request.OptionalText("devUuid", kUuid);
    if (phone_uuid.has_value() != dev_uuid.has_value())
        throw ApiError(kMissingMember, "members \"phoneUuid\" and \"devUuid\" come together or not at all");
    bool scoped = phone_uuid.has_value();

    context.store.Transaction([&](Store::Tx& tx) {
        Statement update = tx.Prepare("UPDATE macros SET macro_json = ?1, macro_name = ?2, run_key_name = "
                                      "?3, in_use = ?4, is_repeat = ?5,"
                                      " run_key = ?6, repeat_time = ?7 WHERE id = ?8 AND (?9 = 0 OR "
                                      "(phone_uuid = ?10 AND dev_uuid = ?11))");
        update.Bind(1, fields.macro_json).Bind(2, fields.macro_name).Bind(3, fields.run_key_name);
        update.Bind(4, int64_t{fields.in_use})
            .Bind(5, int64_t{fields.is_repeat})
            .Bind(6, int64_t{fields.run_key});
        update.Bind(7, fields.repeat_time).Bind(8, id).Bind(9, int64_t{scoped});
        update.Bind(10, phone_uuid.value_or("")).Bind(11, dev_uuid.value_or("")).Run();
        if (tx.Changes() == 0)
            throw ApiError(kUnknownRecord, "no macro with id " + std::to_string(id) + " here");
    });
    return true;
}

nlohmann::json DeleteMacro(Context& context, int64_t id) {
    context.store.Transaction([&](Store::Tx& tx) {
        Statement remove = tx.Prepare("DELETE FROM macros WHERE id = ?1");
        remove.Bind(1, id).Run();
        if (tx.Changes() == 0) throw ApiError(kUnknownRecord, "no macro with id " + std::to_string(id));
    });
    return true;
}

} // namespace webservice
