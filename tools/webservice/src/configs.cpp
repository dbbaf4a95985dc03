#include "configs.h"

#include "accounts.h"
#include "digest.h"
#include "envelope.h"
#include "store.h"
#include "webservice/switches.h"

namespace webservice {

namespace {

using namespace limits;

struct Scope {
    std::string phone_uuid;
    std::string dev_uuid;
};

Scope ReadScope(const Members& request) {
    return {request.NonEmptyText("phoneUuid", kUuid), request.NonEmptyText("devUuid", kUuid)};
}

int32_t PageNum(const Members& request) {
    int32_t page = request.Int("pageNum");
    if (page < 1) throw ApiError(kBadValue, "member \"pageNum\" must be 1 or more");
    return page;
}

// userId -1 (or null, or absent) lists every record of the scope; another value only that user's.
std::optional<int64_t> UserFilter(const Members& request) {
    std::optional<int64_t> user = request.OptionalInt64("userId");
    if (user && *user < 0) return std::nullopt;
    return user;
}

constexpr const char* kConfigColumns = "id, user_id, phone_uuid, dev_uuid, config_name, config_json, "
                                       "config_type, firmware_version, kvzr_version";

nlohmann::json ConfigRecord(const Statement& row) {
    return {{"id", row.Int(0)},         {"userId", row.Int(1)},           {"phoneUuid", row.Text(2)},
            {"devUuid", row.Text(3)},   {"configName", row.Text(4)},      {"configJson", row.Text(5)},
            {"configType", row.Int(6)}, {"firmwareVersion", row.Text(7)}, {"kvzrVersion", row.Text(8)}};
}

std::string NewShareCode() {
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789"; // 32 letters, none easily confused
    std::string bytes = RandomBytes(8);
    std::string code;
    for (unsigned char c : bytes)
        code += alphabet[c & 31];
    return code;
}

// Codes are typed by people: blanks around them and lower-case letters are forgiven.
std::string NormalShareCode(std::string code) {
    size_t first = code.find_first_not_of(" \t\r\n");
    size_t last = code.find_last_not_of(" \t\r\n");
    code = first == std::string::npos ? std::string() : code.substr(first, last - first + 1);
    for (char& c : code)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return code;
}

void RequireFound(Store::Tx& tx, int64_t id) {
    if (tx.Changes() == 0) throw ApiError(kUnknownRecord, "no configuration with id " + std::to_string(id));
}

} // namespace

nlohmann::json QueryConfigList(Context& context, const Members& request) {
    int32_t config_type = request.Int("configType");
    Scope scope = ReadScope(request);
    std::string firmware_version = request.Text("firmwareVersion", kShortText);
    int32_t page = PageNum(request);
    std::optional<int64_t> user = UserFilter(request);

    return context.store.Transaction([&](Store::Tx& tx) {
        // An empty version, or no user filter, matches every record of the scope.
        const char* where = " FROM configs WHERE phone_uuid = ?1 AND dev_uuid = ?2 AND config_type = ?3"
                            " AND (?4 = '' OR firmware_version = ?4) AND (?5 < 0 OR user_id = ?5)";
        Statement count = tx.Prepare(std::string("SELECT COUNT(*)") + where);
        count.Bind(1, scope.phone_uuid).Bind(2, scope.dev_uuid).Bind(3, int64_t{config_type});
        count.Bind(4, firmware_version).Bind(5, user.value_or(-1));
        count.Step();
        int64_t total = count.Int(0);

        Statement rows = tx.Prepare(std::string("SELECT ") + kConfigColumns + where +
                                    " ORDER BY seq, id LIMIT ?6 OFFSET ?7");
        rows.Bind(1, scope.phone_uuid).Bind(2, scope.dev_uuid).Bind(3, int64_t{config_type});
        rows.Bind(4, firmware_version).Bind(5, user.value_or(-1));
        rows.Bind(6, int64_t{kPageSize}).Bind(7, int64_t{page - 1} * kPageSize);
        nlohmann::json list = nlohmann::json::array();
        while (rows.Step())
            list.push_back(ConfigRecord(rows));
        return nlohmann::json{
            {"pageNum", page}, {"pageSize", kPageSize}, {"totalRows", total}, {"configList", list}};
    });
}

nlohmann::json AddConfig(Context& context, const Members& request) {
    std::string config_json = request.JsonText("configJson", kJson);
    std::string config_name = request.Text("configName", kName);
    int32_t config_type = request.Int("configType");
    Scope scope = ReadScope(request);
    std::string firmware_version = request.Text("firmwareVersion", kShortText);
    // The network library's add carries no protocol version.
    std::string kvzr_version = request.OptionalText("kvzrVersion", kShortText).value_or("");
    if (config_type < 1) throw ApiError(kBadValue, "member \"configType\" must be 1 or more");
    bool large_ids = context.switches.LargeIds();

    return context.store.Transaction([&](Store::Tx& tx) {
        Statement count = tx.Prepare("SELECT COUNT(*) FROM configs WHERE phone_uuid = ?1 AND dev_uuid = ?2");
        count.Bind(1, scope.phone_uuid).Bind(2, scope.dev_uuid);
        count.Step();
        if (count.Int(0) >= kRecordsPerScope) throw ApiError(kLimitReached, "too many stored configurations");

        int64_t id = tx.NewId(large_ids);
        int64_t user = UserOfPhone(tx, scope.phone_uuid);
        Statement insert = tx.Prepare(
            "INSERT INTO configs(id, user_id, phone_uuid, dev_uuid, config_name, config_json, config_type,"
            " firmware_version, kvzr_version, created, seq) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
            "?11)");
        insert.Bind(1, id)
            .Bind(2, user)
            .Bind(3, scope.phone_uuid)
            .Bind(4, scope.dev_uuid)
            .Bind(5, config_name);
        insert.Bind(6, config_json)
            .Bind(7, int64_t{config_type})
            .Bind(8, firmware_version)
            .Bind(9, kvzr_version);
        insert.Bind(10, NowMs()).Bind(11, tx.NextSequence()).Run();

        Statement read = tx.Prepare(std::string("SELECT ") + kConfigColumns + " FROM configs WHERE id = ?1");
        read.Bind(1, id).Step();
        return ConfigRecord(read);
    });
}

nlohmann::json ChangeConfig(Context& context, const Members& request) {
    std::string config_json = request.JsonText("configJson", kJson);
    int64_t id = request.Int64("id");
    context.store.Transaction([&](Store::Tx& tx) {
        Statement update = tx.Prepare("UPDATE configs SET config_json = ?1 WHERE id = ?2");
        update.Bind(1, config_json).Bind(2, id).Run();
        RequireFound(tx, id);
    });
    return true;
}

nlohmann::json RenameConfig(Context& context, const Members& request) {
    std::string config_name = request.Text("configName", kName);
    int64_t id = request.Int64("id");
    context.store.Transaction([&](Store::Tx& tx) {
        Statement update = tx.Prepare("UPDATE configs SET config_name = ?1 WHERE id = ?2");
        update.Bind(1, config_name).Bind(2, id).Run();
        RequireFound(tx, id);
    });
    return true;
}

nlohmann::json DeleteConfig(Context& context, int64_t id) {
    context.store.Transaction([&](Store::Tx& tx) {
        Statement remove = tx.Prepare("DELETE FROM configs WHERE id = ?1");
        remove.Bind(1, id).Run();
        RequireFound(tx, id);
    });
    return true;
}

nlohmann::json ShareConfig(Context& context, const Members& request) {
    std::string config_json = request.JsonText("configJson", kJson);
    std::string config_name = request.Text("configName", kName);
    int32_t config_type = request.Int("configType");
    Scope scope = ReadScope(request);
    std::string device_model = request.Text("deviceModel", kShortText);
    std::string firmware_version = request.Text("firmwareVersion", kShortText);
    std::string kvzr_version = request.Text("kvzrVersion", kShortText);
    if (config_type != 1 && config_type != 3)
        throw ApiError(kBadValue, "member \"configType\" must be 1 (configuration) or 3 (macro)");
    bool large_ids = context.switches.LargeIds();

    return context.store.Transaction([&](Store::Tx& tx) {
        int64_t now = NowMs();
        Statement expired = tx.Prepare("DELETE FROM shares WHERE due_time < ?1");
        expired.Bind(1, now).Run();
        Statement count = tx.Prepare("SELECT COUNT(*) FROM shares WHERE phone_uuid = ?1 AND dev_uuid = ?2");
        count.Bind(1, scope.phone_uuid).Bind(2, scope.dev_uuid);
        count.Step();
        if (count.Int(0) >= kRecordsPerScope) throw ApiError(kLimitReached, "too many shared configurations");

        std::string code;
        for (int attempt = 0; code.empty(); ++attempt) {
            if (attempt == 8) throw ApiError(kInternal, "no free share code");
            std::string candidate = NewShareCode();
            Statement taken = tx.Prepare("SELECT 1 FROM shares WHERE share_code = ?1");
            taken.Bind(1, candidate);
            if (!taken.Step()) code = candidate;
        }
        Statement insert = tx.Prepare(
            "INSERT INTO shares(id, share_code, user_id, phone_uuid, dev_uuid, config_name, config_json,"
            " config_type, firmware_version, kvzr_version, device_model, due_time, down_num, last_down_time,"
            " status, created) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, 0, 0, 1, ?13)");
        insert.Bind(1, tx.NewId(large_ids)).Bind(2, code).Bind(3, UserOfPhone(tx, scope.phone_uuid));
        insert.Bind(4, scope.phone_uuid).Bind(5, scope.dev_uuid).Bind(6, config_name).Bind(7, config_json);
        insert.Bind(8, int64_t{config_type})
            .Bind(9, firmware_version)
            .Bind(10, kvzr_version)
            .Bind(11, device_model);
        insert.Bind(12, now + kShareLifetimeMs).Bind(13, now).Run();
        return nlohmann::json(code);
    });
}

nlohmann::json ImportShareConfig(Context& context, const Members& request) {
    // The reply names the importer's own pair and user, never the sharer's: with those, the sharer's
    // records could be listed.
    Scope importer = ReadScope(request);
    std::string code = NormalShareCode(request.Text("shareCode", kShortText));

    return context.store.Transaction([&](Store::Tx& tx) {
        int64_t now = NowMs();
        Statement find = tx.Prepare(
            "SELECT id, config_name, config_json, config_type, firmware_version, kvzr_version, device_model,"
            " due_time, down_num, status FROM shares WHERE share_code = ?1");
        find.Bind(1, code);
        if (code.empty() || !find.Step())
            throw ApiError(kUnknownRecord, "no shared configuration with that code");
        if (find.Int(7) < now) throw ApiError(kExpired, "the share code has expired");
        int64_t id = find.Int(0);
        int64_t down_num = find.Int(8) + 1;
        nlohmann::json data{{"id", id},
                            {"userId", UserOfPhone(tx, importer.phone_uuid)},
                            {"phoneUuid", importer.phone_uuid},
                            {"devUuid", importer.dev_uuid},
                            {"configName", find.Text(1)},
                            {"configJson", find.Text(2)},
                            {"configType", find.Int(3)},
                            {"firmwareVersion", find.Text(4)},
                            {"kvzrVersion", find.Text(5)},
                            {"deviceModel", find.Text(6)},
                            {"shareCode", code},
                            {"dueTime", find.Int(7)},
                            {"downNum", down_num},
                            {"lastDownTime", now},
                            {"status", find.Int(9)}};
        Statement count = tx.Prepare("UPDATE shares SET down_num = ?1, last_down_time = ?2 WHERE id = ?3");
        count.Bind(1, down_num).Bind(2, now).Bind(3, id).Run();
        return data;
    });
}

} // namespace webservice
