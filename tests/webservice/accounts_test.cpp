#include <argon2.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "service_fixture.h"

namespace webservice_test {
namespace {

nlohmann::json Registration(const std::string& email, const std::string& password,
                            const std::string& dev = "DEV1") {
    return {{"checkCode", ""}, {"currentVersion", "1.0.4"}, {"devModel", "Torvy2"}, {"devUuid", dev},
            {"email", email},  {"upgradeLastTime", ""},     {"userPass", password}};
}

nlohmann::json Login(const std::string& email, const std::string& password,
                     const std::string& phone = "001A2B3C4D5E") {
    return {
        {"appVersion", "1.0.4.2"}, {"email", email},     {"phoneLocation", "127.0.0.1 Localhost"},
        {"phoneModel", "PC"},      {"phoneUuid", phone}, {"phoneVersion", "Debian GNU/Linux 12 (bookworm)"},
        {"userPass", password}};
}

std::vector<std::string> StoredHashes(const std::filesystem::path& database) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT pass_hash FROM accounts ORDER BY id", -1, &stmt, nullptr),
              SQLITE_OK);
    std::vector<std::string> hashes;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        hashes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return hashes;
}

using WebServiceAccountsTest = ServiceTest;

TEST_F(WebServiceAccountsTest, RegisteredAccountLogsInAndBindsTheComputerToIt) {
    EXPECT_EQ(Data("register", Registration("Ada@Example.org", "correct horse")), true);

    nlohmann::json login = Data("userLogin", Login("ada@example.org", "correct horse"));
    ASSERT_TRUE(login["result"].is_boolean());
    EXPECT_TRUE(login["result"].get<bool>());
    ASSERT_TRUE(login["userid"].is_number_integer());
    EXPECT_EQ(login["userid"], login["userId"]);
    EXPECT_GT(login["userId"].get<int64_t>(), 0);
    EXPECT_EQ(login["email"], "ada@example.org");

    // Records the computer stores from now on carry the account's id.
    nlohmann::json added = Data("addConfig", NewConfig("001A2B3C4D5E", "DEV1", "Mine"));
    EXPECT_EQ(added["userId"], login["userId"]);

    nlohmann::json refused = Data("userLogin", Login("ada@example.org", "wrong horse"));
    EXPECT_EQ(refused["result"], false);
    EXPECT_FALSE(refused.contains("userId"));
    EXPECT_FALSE(refused.contains("userid"));
}

TEST_F(WebServiceAccountsTest, StartUpLoginWithoutAddressIsAnsweredWithoutAResult) {
    nlohmann::json data = Data("userLogin", Login("", ""));
    EXPECT_EQ(data["result"], false);
    EXPECT_FALSE(data.contains("userId"));
}

TEST_F(WebServiceAccountsTest, DeviceRegistrationsNeedNoAccount) {
    EXPECT_EQ(Data("register", Registration("", "")), true);
    // The network library's form has no currentVersion and no upgradeLastTime.
    nlohmann::json short_form = Registration("", "");
    short_form.erase("currentVersion");
    short_form.erase("upgradeLastTime");
    EXPECT_EQ(Data("register", short_form), true);
}

TEST_F(WebServiceAccountsTest, RegistrationRefusesTakenAddressesAndIncompleteForms) {
    ASSERT_EQ(Data("register", Registration("bob@example.org", "first")), true);
    struct Case {
        const char* what;
        nlohmann::json body;
    };
    std::vector<Case> cases = {
        {"address taken, in other letter case", Registration("BOB@example.org", "second")},
        {"not an address", Registration("bob.example.org", "pw")},
        {"address without password", Registration("carol@example.org", "")},
        {"password without address", Registration("", "pw")},
        {"neither address nor controller", Registration("", "", "")},
    };
    for (const Case& c : cases) {
        nlohmann::json reply = Call("register", c.body);
        EXPECT_NE(reply.value("code", 0), 0) << c.what;
        EXPECT_TRUE(reply["msg"].is_string()) << c.what;
        EXPECT_TRUE(reply["data"].is_null()) << c.what;
    }
    EXPECT_EQ(StoredHashes(DatabasePath()).size(), 1u);
}

TEST_F(WebServiceAccountsTest, StoredPasswordIsNotRecoverableFromTheDatabaseFile) {
    const std::string password = "Tr0ub4dor&3-unique-marker";
    ASSERT_EQ(Data("register", Registration("dan@example.org", password)), true);
    ASSERT_EQ(Data("register", Registration("eve@example.org", password)), true);
    StopService();

    std::ifstream in(DatabasePath(), std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.find(password), std::string::npos);

    std::vector<std::string> hashes = StoredHashes(DatabasePath());
    ASSERT_EQ(hashes.size(), 2u);
    for (const std::string& hash : hashes) {
        EXPECT_EQ(hash.rfind("$argon2id$v=19$m=65536,t=3,p=1$", 0), 0u) << hash;
        // The salt field: 16 bytes in unpadded Base64 are 22 characters.
        size_t salt_start = hash.find('$', 30) + 1;
        size_t salt_end = hash.find('$', salt_start);
        EXPECT_EQ(salt_end - salt_start, 22u) << hash;
        EXPECT_EQ(argon2id_verify(hash.c_str(), password.data(), password.size()), ARGON2_OK);
    }
    EXPECT_NE(hashes[0], hashes[1]) << "each hash has its own salt";
}

TEST(WebServiceAccountsLogTest, RequestLogNamesPathsButNoBodyOrPassword) {
    testing_support::TempDir dir;
    std::mutex mutex;
    std::vector<std::string> lines;
    webservice::Options options = webservice::DefaultOptions();
    options.service_port = options.file_port = options.web_port = 0;
    options.database = dir / "db.sqlite3";
    options.log = [&](const std::string& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    };
    webservice::Server server(options);
    ASSERT_TRUE(server.Start());
    nlohmann::json body = Login("", "secret-in-the-body");
    HttpReply reply = PostJson(server.service_url() + "userLogin", body.dump());
    ASSERT_EQ(reply.status, 200);
    server.Stop();

    std::lock_guard lock(mutex);
    ASSERT_FALSE(lines.empty());
    bool named = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("secret-in-the-body"), std::string::npos) << line;
        named = named || line.find("/dev/userLogin") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

} // namespace
} // namespace webservice_test
