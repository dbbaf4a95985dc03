#include <fstream>
#include <set>

#include "md5.h"
#include "service_fixture.h"

namespace webservice_test {
namespace {

using WebServiceFirmwareTest = ServiceTest;

nlohmann::json ListRequest(const std::string& model, const std::string& versions) {
    return {{"deviceName", model}, {"versions", versions}};
}

std::set<std::string> CatalogueModels() {
    std::ifstream in(webservice::DefaultOptions().data_dir / "firmware.json");
    std::set<std::string> models;
    for (const auto& entry : nlohmann::json::parse(in))
        models.insert(entry["deviceName"].get<std::string>());
    return models;
}

// What the firmware downloader appends to every address.
std::string CacheBusting(const std::string& url) {
    return url + "?qwzrt=2025-01-10_10_36_01_123";
}

TEST_F(WebServiceFirmwareTest, ListGivesEveryVersionOfAModelOldestFirstWithAddressesOnThisFileHost) {
    nlohmann::json list = Data("queryFirewareList", ListRequest("TORVY2", ""));
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["versions"], "1.0.3");
    EXPECT_EQ(list[1]["versions"], "1.0.4");
    for (const nlohmann::json& entry : list) {
        for (const char* key : {"id", "deviceId", "createTime"})
            EXPECT_TRUE(entry[key].is_number_integer()) << key;
        for (const char* key :
             {"releaseDate", "contentCn", "contentEn", "contentJp", "contentKr", "deviceName"})
            EXPECT_TRUE(entry[key].is_string()) << key;
        EXPECT_TRUE(entry["isPriv"].is_boolean());
    }
    EXPECT_TRUE(list[0]["binUrl"].is_null());
    EXPECT_EQ(list[1]["binUrl"], FileUrl("/Firmware/TORVY2/TORVY2_V1.0.4.bin"));
    EXPECT_EQ(list[1]["fotUrl"], FileUrl("/Firmware/TORVY2/TORVY2_V1.0.4.fot"));
}

TEST_F(WebServiceFirmwareTest, ListSelectsOneVersionWhenAsked) {
    nlohmann::json one = Data("queryFirewareList", ListRequest("TORVY2", "1.0.4"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]["id"], 1009);
    EXPECT_TRUE(Data("queryFirewareList", ListRequest("NoSuchModel", "")).empty());
    EXPECT_TRUE(Data("queryFirewareList", ListRequest("TORVY2", "9.9.9")).empty());

    // The network library's body, spaced as its format writes it; a numeric version matches its text.
    nlohmann::json numeric = Data("queryFirewareList", ListRequest("KW35", "101"));
    nlohmann::json spaced =
        CallText("queryFirewareList", R"({"deviceName": "KW35", "versions": "101"})")["data"];
    EXPECT_EQ(numeric, spaced);
    ASSERT_EQ(numeric.size(), 1u);
    EXPECT_EQ(numeric[0]["versions"], 101);

    nlohmann::json test_build = Data("queryFirewareList", ListRequest("Solvex", "3.0.2"));
    ASSERT_EQ(test_build.size(), 1u);
    EXPECT_EQ(test_build[0]["isPriv"], true);
    EXPECT_EQ(test_build[0]["testSerialNo"], "SOLVEX-T0001");
}

TEST_F(WebServiceFirmwareTest, HeaderRequestOfEveryFirmwareFileGivesSizeAndMd5OfItsBytes) {
    size_t files = 0;
    for (const std::string& model : CatalogueModels()) {
        for (const nlohmann::json& entry : Data("queryFirewareList", ListRequest(model, ""))) {
            for (const char* key : {"binUrl", "fotUrl", "ufw1Url", "ufw2Url"}) {
                if (!entry.contains(key) || entry[key].is_null()) continue;
                std::string url = CacheBusting(entry[key].get<std::string>());
                HttpReply bytes = Get(url);
                ASSERT_EQ(bytes.status, 200) << url;
                EXPECT_FALSE(bytes.body.empty()) << url;
                EXPECT_EQ(bytes.Header("content-md5"), Md5Base64(bytes.body)) << url;
                // The downloader's GET without body, and a plain HEAD.
                for (bool custom_get : {true, false}) {
                    HttpRequest head;
                    head.url = url;
                    head.no_body = custom_get;
                    head.method = custom_get ? "GET" : "HEAD";
                    HttpReply headers = Perform(head);
                    ASSERT_EQ(headers.result, CURLE_OK) << url;
                    EXPECT_EQ(headers.status, 200) << url;
                    EXPECT_TRUE(headers.body.empty()) << url;
                    EXPECT_EQ(headers.Header("content-length"), std::to_string(bytes.body.size())) << url;
                    EXPECT_EQ(headers.Header("content-md5"), Md5Base64(bytes.body)) << url;
                }
                ++files;
            }
        }
    }
    EXPECT_GE(files, 20u);
}

TEST_F(WebServiceFirmwareTest, ContentDispositionComesQuotedUnquotedOrNotAtAll) {
    struct Case {
        std::string path;
        std::string disposition; // empty: no header
    };
    std::vector<Case> cases = {
        {"/Firmware/Ambriel2-Pro/Ambriel2-Pro_V1.0.3.bin",
         "attachment; filename=\"Ambriel2-Pro_V1.0.3.bin\""},
        {"/Firmware/PRILL/PRILL_V1.0.1.bin", "attachment; filename=PRILL_V1.0.1.bin"},
        {"/Firmware/NV4D/NV4D_V1.0.0.bin", ""},
    };
    for (const Case& c : cases) {
        HttpRequest request;
        request.url = CacheBusting(FileUrl(c.path));
        request.no_body = true;
        HttpReply reply = Perform(request);
        EXPECT_EQ(reply.status, 200) << c.path;
        EXPECT_EQ(reply.Has("content-disposition"), !c.disposition.empty()) << c.path;
        EXPECT_EQ(reply.Header("content-disposition"), c.disposition) << c.path;
    }
}

TEST_F(WebServiceFirmwareTest, EscapedAddressesOfEitherCaseNameTheDecodedFile) {
    HttpReply upper = Get(FileUrl("/Firmware/TOLK/TOLK_V1.2.0%5Fchip2.ufw"));
    HttpReply lower = Get(FileUrl("/Firmware/TOLK/TOLK_V1.2.0%5fchip1.ufw"));
    HttpReply plain = Get(FileUrl("/Firmware/TOLK/TOLK_V1.2.0_chip1.ufw"));
    EXPECT_EQ(upper.status, 200);
    EXPECT_NE(upper.body.find("file: TOLK_V1.2.0_chip2.ufw"), std::string::npos);
    EXPECT_EQ(lower.status, 200);
    EXPECT_EQ(lower.body, plain.body);
}

TEST_F(WebServiceFirmwareTest, FileHostKeepsTheCaseOfPathsAndStaysInsideItsFolder) {
    struct Case {
        const char* path;
        long status;
    };
    std::vector<Case> cases = {
        {"/Support/PC_app/Quelvar_LastVersionNo.zip", 200},
        {"/Support/PC_APP/Morvessa_LastVersionNo.zip", 200},
        {"/Support/PC_APP/Quelvar_LastVersionNo.zip", 404},
        {"/Support/PC_app/Morvessa_LastVersionNo.zip", 404},
        {"/support/pc_app/Quelvar_LastVersionNo.zip", 404},
        {"/Firmware/../manifest.json", 404},
        {"/Firmware/%2e%2e/manifest.json", 404},
        {"/../web/HTML/Analysis/Quelvar.html", 404},
        {"/Firmware/TORVY2", 404},
        {"/Firmware//TORVY2/TORVY2_V1.0.4.bin", 404},
    };
    for (const Case& c : cases) {
        HttpRequest request;
        request.url = FileUrl(c.path);
        request.path_as_is = true;
        EXPECT_EQ(Perform(request).status, c.status) << c.path;
    }
}

// Every model's upgrade finds the files it needs: the upgrade-disk modes and the receivers write only
// a UFW image of sub-type 1, the wireless receiver of the near-link kind an FOT image, the others a
// controller firmware file.
TEST_F(WebServiceFirmwareTest, EveryModelHasAVersionWithTheFilesItsUpgradeNeeds) {
    struct Case {
        const char* model;
        const char* key;
    } cases[] = {
        {"Ambriel2-Pro", "ufw1Url"}, {"Ambriel2-Pro", "binUrl"}, {"Ambriel2-SE", "ufw1Url"},
        {"Ambriel2-SE", "binUrl"},   {"FENK", "ufw1Url"},        {"Fenk-H", "ufw1Url"},
        {"TORVY2", "ufw1Url"},       {"TORVY2", "binUrl"},       {"TOLK", "ufw1Url"},
        {"Solvex", "ufw1Url"},       {"KW35", "ufw1Url"},        {"T217", "ufw1Url"},
        {"HJ94", "ufw1Url"},         {"HJ83", "fotUrl"},         {"NV4D", "binUrl"},
        {"Prill Dongle", "binUrl"},  {"PRILL", "binUrl"},
    };
    for (const auto& c : cases) {
        bool found = false;
        for (const nlohmann::json& entry : Data("queryFirewareList", ListRequest(c.model, "")))
            found |= entry.contains(c.key) && entry[c.key].is_string() &&
                     Get(CacheBusting(entry[c.key].get<std::string>())).status == 200;
        EXPECT_TRUE(found) << c.model << " has no " << c.key;
    }
}

} // namespace
} // namespace webservice_test
