#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "md5.h"
#include "service_fixture.h"

namespace webservice_test {
namespace {

constexpr const char* kPhone = "001A2B3C4D5E";
constexpr const char* kDev = "0123456789ABCDEF";

nlohmann::json Login(const std::string& email, const std::string& password, const std::string& model) {
    return {{"appVersion", "1.0.4.2"}, {"email", email},      {"phoneLocation", "here"},
            {"phoneModel", model},     {"phoneUuid", kPhone}, {"phoneVersion", "12"},
            {"userPass", password}};
}

nlohmann::json Registration(const std::string& email, const std::string& password) {
    return {{"checkCode", ""},
            {"devModel", "Torvy2"},
            {"devUuid", kDev},
            {"email", email},
            {"userPass", password}};
}

// The phone's row as the store holds it: its user and model.
std::pair<int64_t, std::string> PhoneRow(const std::filesystem::path& database) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT user_id, phone_model FROM phones WHERE phone_uuid = ?1", -1,
                                 &stmt, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(stmt, 1, kPhone, -1, SQLITE_STATIC);
    std::pair<int64_t, std::string> row{-1, ""};
    if (sqlite3_step(stmt) == SQLITE_ROW)
        row = {sqlite3_column_int64(stmt, 0), reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))};
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return row;
}

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

using WebServicePrivacyTest = ServiceTest;

TEST_F(WebServicePrivacyTest, LoginsThatFailChangeNothingOfThePhone) {
    ASSERT_EQ(Data("register", Registration("ann@example.org", "ann's")), true);
    ASSERT_EQ(Data("register", Registration("bob@example.org", "bob's")), true);
    nlohmann::json ann = Data("userLogin", Login("ann@example.org", "ann's", "Ann's PC"));
    ASSERT_EQ(ann["result"], true);
    const auto bound = PhoneRow(DatabasePath());
    ASSERT_EQ(bound, std::make_pair(ann["userId"].get<int64_t>(), std::string("Ann's PC")));

    struct Case {
        const char* what;
        nlohmann::json login;
    };
    std::vector<Case> cases = {
        {"another account's wrong password", Login("bob@example.org", "guess", "Mallory's PC")},
        {"this account's wrong password", Login("ann@example.org", "guess", "Mallory's PC")},
        {"an unknown account", Login("eve@example.org", "guess", "Mallory's PC")},
        {"the start-up login without an address", Login("", "", "Mallory's PC")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Data("userLogin", c.login)["result"], false) << c.what;
        EXPECT_EQ(PhoneRow(DatabasePath()), bound) << c.what;
    }
    // The records the phone stores still belong to its own account.
    EXPECT_EQ(Data("addConfig", NewConfig(kPhone, kDev, "Ann's"))["userId"], ann["userId"]);

    // A verified login of another account binds the phone to it.
    nlohmann::json bob = Data("userLogin", Login("bob@example.org", "bob's", "Bob's PC"));
    ASSERT_EQ(bob["result"], true);
    EXPECT_EQ(PhoneRow(DatabasePath()),
              std::make_pair(bob["userId"].get<int64_t>(), std::string("Bob's PC")));
}

TEST(WebServiceStoreFileModeTest, StoreFileAndTheFoldersMadeForItArePrivateToTheUser) {
    testing_support::TempDir dir;
    webservice::Options options = webservice::DefaultOptions();
    options.service_port = options.file_port = options.web_port = 0;
    options.database = dir / "state/service/service.sqlite3";
    {
        webservice::Server server(options);
        ASSERT_TRUE(server.Start());
        HttpReply reply =
            PostJson(server.service_url() + "register", Registration("cy@example.org", "p").dump());
        EXPECT_EQ(nlohmann::json::parse(reply.body, nullptr, false).value("code", -1), 0);
    }
    EXPECT_EQ(ModeOf(dir / "state"), 0700u);
    EXPECT_EQ(ModeOf(dir / "state/service"), 0700u);
    EXPECT_EQ(ModeOf(options.database), 0600u);
    for (const auto& entry : std::filesystem::directory_iterator(dir / "state/service"))
        EXPECT_EQ(ModeOf(entry.path()) & 0077, 0u) << entry.path();
}

// A file left open to others by an earlier version or by hand, and the journal beside it.
TEST(WebServiceStoreFileModeTest, ExistingStoreFileOpenToOthersIsMadePrivateWhenOpened) {
    testing_support::TempDir dir;
    webservice::Options options = webservice::DefaultOptions();
    options.service_port = options.file_port = options.web_port = 0;
    options.database = dir / "service.sqlite3";
    {
        webservice::Server server(options);
        ASSERT_TRUE(server.Start());
    }
    ASSERT_EQ(chmod(options.database.c_str(), 0644), 0);
    dir.Write("service.sqlite3-journal", "");
    ASSERT_EQ(chmod((dir / "service.sqlite3-journal").c_str(), 0664), 0);
    webservice::Server server(options);
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(ModeOf(options.database), 0600u);
    EXPECT_EQ(ModeOf(dir / "service.sqlite3-journal"), 0600u);
}

class WebServiceCrashQuotaTest : public ServiceTest {
protected:
    void SetUp() override {
        m_configure = [](webservice::Options& options) {
            options.max_crash_report_bytes = 6000;
            options.max_crash_reports = 3;
            options.max_crash_storage_bytes = 10000;
        };
        StartService();
    }

    long Report(size_t bytes) {
        const std::string boundary = "------------------------4b6fc3a1d2e5f607";
        HttpRequest request;
        request.url = WebUrl("/wsYantrel.asmx/CrashRpt");
        request.method = "POST";
        request.headers = {"Content-Type: multipart/form-data; boundary=" + boundary};
        request.body = "--" + boundary +
                       "\r\nContent-Disposition: form-data; name=\"crashrpt\"; filename=\"r.zip\"\r\n"
                       "Content-Type: application/zip\r\n\r\n" +
                       std::string(bytes, 'z') + "\r\n--" + boundary + "--\r\n";
        return Perform(request).status;
    }
};

TEST_F(WebServiceCrashQuotaTest, CrashReportsAreBoundInSizeNumberAndStorage) {
    EXPECT_EQ(Report(6001), 413) << "over the size of one report";
    EXPECT_EQ(Report(4000), 200);
    EXPECT_EQ(Report(4000), 200);
    EXPECT_EQ(Report(4000), 507) << "over the storage of all reports";
    EXPECT_EQ(Report(100), 200);
    EXPECT_EQ(Report(100), 507) << "over the number of reports";
}

// Reports stored earlier, `age_days` ago, straight into the database.
void StoreOldReports(const std::filesystem::path& database, int count, int age_days) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(db, 10000);
    int64_t received = (std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()) -
                        std::chrono::hours(24 * age_days))
                           .count();
    for (int i = 0; i < count; ++i) {
        std::string sql = "INSERT INTO crash_reports(received, remote_addr, field_name, file_name, content_type,"
                          " size, md5, body) VALUES (" +
                          std::to_string(received) + ", '127.0.0.1', 'crashrpt', 'old.zip', 'application/zip',"
                          " 100, '', zeroblob(100))";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
}

int ReportsKept(const std::filesystem::path& database) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM crash_reports", -1, &stmt, nullptr);
    int count = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
}

// Reports past their lifetime (thirty days) give their room to new ones; younger ones keep it.
TEST_F(WebServiceCrashQuotaTest, CrashReportsPastTheirLifetimeMakeRoomForNewOnes) {
    struct Case {
        int age_days;
        long status;
        int kept_after;
    };
    for (const Case& c : {Case{29, 507, 3}, Case{31, 200, 1}}) {
        StopService();
        std::filesystem::remove(DatabasePath());
        StartService();
        StoreOldReports(DatabasePath(), 3, c.age_days);
        EXPECT_EQ(Report(100), c.status) << c.age_days << " days old";
        EXPECT_EQ(ReportsKept(DatabasePath()), c.kept_after) << c.age_days << " days old";
    }
}

TEST(WebServiceDigestTest, ChangedFileIsServedWithTheDigestOfItsNewBytes) {
    testing_support::TempDir dir;
    webservice::Options options = webservice::DefaultOptions();
    std::filesystem::copy(options.data_dir, dir / "data", std::filesystem::copy_options::recursive);
    options.data_dir = dir / "data";
    options.service_port = options.file_port = options.web_port = 0;
    options.database = dir / "db.sqlite3";
    webservice::Server server(options);
    ASSERT_TRUE(server.Start());
    const std::string path = "/Firmware/NV4D/NV4D_V1.0.0.bin";
    const std::filesystem::path file = dir / ("data/files" + path);
    std::vector<std::string> versions = {"first bytes", "the second, longer bytes", "third bytes"};
    for (const std::string& bytes : versions) {
        std::filesystem::remove(file); // a new file, as an upload would place it
        std::ofstream(file, std::ios::binary) << bytes;
        for (int i = 0; i < 2; ++i) {
            HttpReply reply = Get(server.file_host_url() + path);
            EXPECT_EQ(reply.body, bytes);
            EXPECT_EQ(reply.Header("content-md5"), Md5Base64(bytes));
        }
    }
}

} // namespace
} // namespace webservice_test
