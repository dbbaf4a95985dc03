#include <sqlite3.h>

#include "md5.h"
#include "service_fixture.h"

namespace webservice_test {
namespace {

using WebServiceWebHostTest = ServiceTest;

TEST_F(WebServiceWebHostTest, PagesAreServedWhateverTheQueryAndUnderBothHostNames) {
    struct Case {
        std::string url;
        std::string text;
    };
    std::string international = WebUrl("/support/controller/pc-tool-Mendrel");
    international.replace(international.find("127.0.0.1"), 9, "localhost");
    std::vector<Case> cases = {
        {WebUrl("/HTML/Analysis/Quelvar.html?Version=1.0.4.2&UIType=Common"), "Quelvar"},
        {WebUrl("/HTML/Analysis/Morvessa.html?Version=1.0.4.2&UIType=Modern&ThemeMode=Dark"), "Morvessa"},
        {WebUrl("/support/controller/pc-tool-Mendrel"), "repair tool"},
        {international, "repair tool"},
        {WebUrl("/support/tutorial/firmware-upgrade.html?model=Prill%20Dongle&lang=jp"), "tutorial"},
    };
    for (const Case& c : cases) {
        HttpReply reply = Get(c.url);
        EXPECT_EQ(reply.status, 200) << c.url;
        EXPECT_EQ(reply.Header("content-type").rfind("text/html", 0), 0u) << c.url;
        EXPECT_NE(reply.body.find(c.text), std::string::npos) << c.url;
    }
    EXPECT_EQ(Get(WebUrl("/HTML/Analysis/Nobody.html")).status, 404);
}

TEST_F(WebServiceWebHostTest, IpLookupPageHoldsTheMarkerTheAddressAndTheLocation) {
    HttpReply reply = Get(WebUrl("/ipinfo"));
    ASSERT_EQ(reply.status, 200);
    const std::string marker = "\xC4\xFA\xB5\xC4IP\xB5\xD8\xD6\xB7\xD0\xC5\xCF\xA2: ";
    ASSERT_EQ(marker.size(), 16u);
    ASSERT_EQ(reply.body.rfind(marker, 0), 0u);
    // The user-interface library's reading: between the first ": " and "<br>", split at blanks.
    size_t start = reply.body.find(": ") + 2;
    size_t end = reply.body.find("<br>", start);
    ASSERT_NE(end, std::string::npos);
    std::string between = reply.body.substr(start, end - start);
    size_t blank = between.find(' ');
    ASSERT_NE(blank, std::string::npos);
    EXPECT_EQ(between.substr(0, blank), "127.0.0.1");
    EXPECT_FALSE(between.substr(blank + 1).empty());
}

TEST_F(WebServiceWebHostTest, CrashReportIsAcceptedAndKept) {
    const std::string zip =
        std::string("PK\x03\x04", 4) + std::string(5000, '\x5a') + std::string("\0\x01\x02", 3);
    const std::string boundary = "------------------------d74496d66958873e";
    HttpRequest request;
    request.url = WebUrl("/wsYantrel.asmx/CrashRpt");
    request.method = "POST";
    request.headers = {"Content-Type: multipart/form-data; boundary=" + boundary};
    request.body = "--" + boundary +
                   "\r\nContent-Disposition: form-data; name=\"crashrpt\"; filename=\"report.zip\"\r\n"
                   "Content-Type: application/zip\r\n\r\n" +
                   zip + "\r\n--" + boundary + "--\r\n";
    HttpReply reply = Perform(request);
    EXPECT_EQ(reply.status, 200);
    StopService();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(DatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT field_name, file_name, size, md5, body FROM crash_reports", -1,
                                 &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "crashrpt");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)), "report.zip");
    EXPECT_EQ(sqlite3_column_int64(stmt, 2), static_cast<int64_t>(zip.size()));
    EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)), Md5HexUpper(zip));
    std::string body(static_cast<const char*>(sqlite3_column_blob(stmt, 4)),
                     static_cast<size_t>(sqlite3_column_bytes(stmt, 4)));
    EXPECT_EQ(body, zip);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

} // namespace
} // namespace webservice_test
