#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>

#include "context.h"
#include "members.h"

namespace webservice {

// Stored macros belong to the pair (phoneUuid, devUuid) that added them, as configurations do. A change
// that names the pair changes only that pair's macro; the network library's change names no pair and
// reaches the macro by id, as does the delete.
nlohmann::json QueryMacroList(Context& context, const Members& request);
nlohmann::json AddMacro(Context& context, const Members& request);
nlohmann::json ChangeMacro(Context& context, const Members& request);
nlohmann::json DeleteMacro(Context& context, int64_t id);

} // namespace webservice
