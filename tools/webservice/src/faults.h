#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>

namespace webservice {

// Every scalar inside `data` (or `data` itself) turned into another JSON type: a text into the number of
// its bytes, a number into its decimal text, a boolean into 0 or 1, null into false. Arrays and objects
// keep their shape, so the fault sits where a reader takes a value.
void MakeWrongTypes(nlohmann::json& data);

// Every text inside `data` padded with 'W' to at least `length` bytes.
void MakeOverlong(nlohmann::json& data, size_t length);

} // namespace webservice
