#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "context.h"
#include "members.h"
#include "store.h"

namespace webservice {

// "/dev/register": a device registration (no e-mail address) or a new account (with one).
nlohmann::json Register(Context& context, const Members& request);
// "/dev/userLogin": checks the password; a success binds the computer (phoneUuid) to the account.
nlohmann::json Login(Context& context, const Members& request);

// The account the computer last logged in to, 0 for none: the user id of the records it stores.
int64_t UserOfPhone(Store::Tx& tx, const std::string& phone_uuid);

} // namespace webservice
