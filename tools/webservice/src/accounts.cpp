#include "accounts.h"

#include <algorithm>

#include "envelope.h"
#include "password.h"
#include "webservice/switches.h"

namespace webservice {

namespace {

// Addresses are compared without regard to the case of ASCII letters.
std::string EmailKey(std::string email) {
    std::transform(email.begin(), email.end(), email.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return email;
}

bool LooksLikeEmail(const std::string& email) {
    size_t at = email.find('@');
    if (at == 0 || at == std::string::npos || at + 1 == email.size() ||
        email.find('@', at + 1) != std::string::npos)
        return false;
    return std::none_of(email.begin(), email.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; });
}

bool EmailTaken(Store::Tx& tx, const std::string& email) {
    Statement find = tx.Prepare("SELECT 1 FROM accounts WHERE email = ?1");
    find.Bind(1, email);
    return find.Step();
}

} // namespace

int64_t UserOfPhone(Store::Tx& tx, const std::string& phone_uuid) {
    Statement find = tx.Prepare("SELECT user_id FROM phones WHERE phone_uuid = ?1");
    find.Bind(1, phone_uuid);
    return find.Step() ? find.Int(0) : 0;
}

nlohmann::json Register(Context& context, const Members& request) {
    using namespace limits;
    std::string email = EmailKey(request.Text("email", kEmail));
    std::string password = request.Text("userPass", kPassword);
    std::string dev_uuid = request.Text("devUuid", kUuid);
    std::string dev_model = request.Text("devModel", kShortText);
    request.Text("checkCode", kShortText); // no mail is sent here, so any code is taken
    std::string current_version = request.OptionalText("currentVersion", kShortText).value_or("");
    std::string upgrade_last_time = request.OptionalText("upgradeLastTime", kShortText).value_or("");

    if (email.empty()) {
        if (!password.empty())
            throw ApiError(kBadValue, "member \"userPass\" given without an e-mail address");
        if (dev_uuid.empty()) throw ApiError(kBadValue, "member \"devUuid\" is empty");
    } else {
        if (!LooksLikeEmail(email)) throw ApiError(kBadValue, "member \"email\" is not an e-mail address");
        if (password.empty()) throw ApiError(kBadValue, "member \"userPass\" is empty");
        bool taken = context.store.Transaction([&](Store::Tx& tx) { return EmailTaken(tx, email); });
        if (taken) throw ApiError(kConflict, "the e-mail address is already registered");
    }
    // Hashing takes a while and runs outside the store's lock.
    std::string hash = email.empty() ? std::string() : context.passwords.Hash(password, context.peer);
    bool large_ids = context.switches.LargeIds();

    context.store.Transaction([&](Store::Tx& tx) {
        int64_t now = NowMs();
        if (!dev_uuid.empty()) {
            Statement device = tx.Prepare(
                "INSERT INTO devices(dev_uuid, dev_model, current_version, upgrade_last_time, last_seen)"
                " VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(dev_uuid) DO UPDATE SET dev_model = "
                "excluded.dev_model,"
                " current_version = excluded.current_version, upgrade_last_time = excluded.upgrade_last_time,"
                " last_seen = excluded.last_seen");
            device.Bind(1, dev_uuid)
                .Bind(2, dev_model)
                .Bind(3, current_version)
                .Bind(4, upgrade_last_time)
                .Bind(5, now);
            device.Run();
        }
        if (email.empty()) return;
        if (EmailTaken(tx, email)) throw ApiError(kConflict, "the e-mail address is already registered");
        Statement account = tx.Prepare(
            "INSERT INTO accounts(id, email, pass_hash, dev_uuid, created) VALUES (?1, ?2, ?3, ?4, ?5)");
        account.Bind(1, tx.NewId(large_ids)).Bind(2, email).Bind(3, hash).Bind(4, dev_uuid).Bind(5, now);
        account.Run();
    });
    return true;
}

nlohmann::json Login(Context& context, const Members& request) {
    using namespace limits;
    std::string app_version = request.Text("appVersion", kShortText);
    std::string email = EmailKey(request.Text("email", kEmail));
    std::string phone_location = request.Text("phoneLocation", kLongText);
    std::string phone_model = request.Text("phoneModel", kShortText);
    std::string phone_uuid = request.Text("phoneUuid", kUuid);
    std::string phone_version = request.Text("phoneVersion", kLongText);
    std::string password = request.Text("userPass", kPassword);

    struct Account {
        int64_t id = 0;
        std::string hash;
    };
    // Nothing is written before the password is verified: a failed login leaves every record as it was.
    Account account = context.store.Transaction([&](Store::Tx& tx) {
        Account found;
        if (email.empty()) return found;
        Statement find = tx.Prepare("SELECT id, pass_hash FROM accounts WHERE email = ?1");
        find.Bind(1, email);
        if (find.Step()) {
            found.id = find.Int(0);
            found.hash = find.Text(1);
        }
        return found;
    });

    nlohmann::json refused{{"result", false}, {"email", email}};
    if (email.empty()) {
        // The start-up login of the program carries no address: there is nothing to check, so it may
        // make the record of a phone not seen before, and changes none that exists.
        if (!phone_uuid.empty()) {
            context.store.Transaction([&](Store::Tx& tx) {
                Statement phone = tx.Prepare(
                    "INSERT INTO phones(phone_uuid, user_id, phone_model, phone_version, app_version,"
                    " phone_location, last_seen) VALUES (?1, 0, ?2, ?3, ?4, ?5, ?6)"
                    " ON CONFLICT(phone_uuid) DO NOTHING");
                phone.Bind(1, phone_uuid).Bind(2, phone_model).Bind(3, phone_version).Bind(4, app_version);
                phone.Bind(5, phone_location).Bind(6, NowMs()).Run();
            });
        }
        return refused;
    }
    if (account.id == 0) {
        context.passwords.VerifyNothing(password, context.peer);
        return refused;
    }
    if (!context.passwords.Verify(account.hash, password, context.peer)) return refused;

    if (!phone_uuid.empty()) {
        context.store.Transaction([&](Store::Tx& tx) {
            Statement phone = tx.Prepare(
                "INSERT INTO phones(phone_uuid, user_id, phone_model, phone_version, app_version,"
                " phone_location, last_seen) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(phone_uuid)"
                " DO UPDATE SET user_id = excluded.user_id, phone_model = excluded.phone_model,"
                " phone_version = excluded.phone_version, app_version = excluded.app_version,"
                " phone_location = excluded.phone_location, last_seen = excluded.last_seen");
            phone.Bind(1, phone_uuid).Bind(2, account.id).Bind(3, phone_model).Bind(4, phone_version);
            phone.Bind(5, app_version).Bind(6, phone_location).Bind(7, NowMs()).Run();
        });
    }
    return {{"result", true}, {"userid", account.id}, {"userId", account.id}, {"email", email}};
}

} // namespace webservice
