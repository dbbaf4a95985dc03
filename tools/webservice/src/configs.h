#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>

#include "context.h"
#include "members.h"

namespace webservice {

// Stored configurations belong to the pair (phoneUuid, devUuid) that added them. The calls that carry
// the pair see and touch only that pair's records; the calls that carry only an id (rename, change,
// delete) reach the configuration of that id and no record of another kind, as the clients send them.
nlohmann::json QueryConfigList(Context& context, const Members& request);
nlohmann::json AddConfig(Context& context, const Members& request);
nlohmann::json ChangeConfig(Context& context, const Members& request);
nlohmann::json RenameConfig(Context& context, const Members& request);
nlohmann::json DeleteConfig(Context& context, int64_t id);

// Shares are snapshots under a random code, valid for a week; importing one returns the snapshot and
// counts the download, and stores nothing for the importer (the client adds what it imports).
nlohmann::json ShareConfig(Context& context, const Members& request);
nlohmann::json ImportShareConfig(Context& context, const Members& request);

constexpr int kPageSize = 20;
constexpr int64_t kShareLifetimeMs = 7LL * 24 * 3600 * 1000;

} // namespace webservice
