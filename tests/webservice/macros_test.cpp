#include "service_fixture.h"

namespace webservice_test {
namespace {

constexpr const char* kPhone = "001A2B3C4D5E";
constexpr const char* kDev = "0123456789ABCDEF";

using WebServiceMacrosTest = ServiceTest;

void ExpectMacroRecord(const nlohmann::json& record) {
    for (const char* key : {"id", "userId", "inUse", "runKey", "isRepeat", "repeatTime"})
        EXPECT_TRUE(record[key].is_number_integer()) << key;
    for (const char* key : {"phoneUuid", "devUuid", "macroName", "macroJson", "runKeyName"})
        EXPECT_TRUE(record[key].is_string()) << key;
}

TEST_F(WebServiceMacrosTest, AddedMacroIsListedChangedAndDeleted) {
    nlohmann::json request = NewMacro(kPhone, kDev, "連射");
    request["repeatTime"] = int64_t{5000000000}; // beyond 32 bits, kept whole
    nlohmann::json added = Data("addMacro", request);
    ExpectMacroRecord(added);
    EXPECT_EQ(added["macroName"], "連射");
    EXPECT_EQ(added["repeatTime"], int64_t{5000000000});
    EXPECT_EQ(added["runKey"], 23);
    EXPECT_EQ(added["runKeyName"], "M1");
    int64_t id = added["id"];

    nlohmann::json list = Data("queryMacroList", MacroListRequest(kPhone, kDev));
    EXPECT_EQ(list["totalRows"], 1);
    EXPECT_TRUE(list["pageSize"].is_number_integer());
    ASSERT_EQ(list["macroList"].size(), 1u);
    ExpectMacroRecord(list["macroList"][0]);
    EXPECT_EQ(list["macroList"][0], added);

    nlohmann::json change = NewMacro(kPhone, kDev, "Burst");
    change["id"] = id;
    change["inUse"] = 1;
    change["runKey"] = 24;
    change["runKeyName"] = "M2";
    change["isRepeat"] = 1;
    change["repeatTime"] = 250;
    EXPECT_EQ(Data("changeMacro", change), true);
    nlohmann::json changed = Data("queryMacroList", MacroListRequest(kPhone, kDev))["macroList"][0];
    EXPECT_EQ(changed["macroName"], "Burst");
    EXPECT_EQ(changed["inUse"], 1);
    EXPECT_EQ(changed["runKey"], 24);
    EXPECT_EQ(changed["runKeyName"], "M2");
    EXPECT_EQ(changed["isRepeat"], 1);
    EXPECT_EQ(changed["repeatTime"], 250);

    // The network library's change names no computer and no controller.
    change.erase("phoneUuid");
    change.erase("devUuid");
    change["macroName"] = "From the network library";
    EXPECT_EQ(Data("changeMacro", change), true);
    EXPECT_EQ(Data("queryMacroList", MacroListRequest(kPhone, kDev))["macroList"][0]["macroName"],
              "From the network library");

    EXPECT_EQ(DeleteById("delMacro", std::to_string(id)).value("data", nlohmann::json()), true);
    EXPECT_EQ(Data("queryMacroList", MacroListRequest(kPhone, kDev))["totalRows"], 0);
}

TEST_F(WebServiceMacrosTest, ChangeNamingOnlyOneOfComputerAndControllerIsRefused) {
    nlohmann::json added = Data("addMacro", NewMacro(kPhone, kDev, "Half"));
    nlohmann::json change = NewMacro(kPhone, kDev, "Changed");
    change["id"] = added["id"];
    change.erase("devUuid");
    EXPECT_NE(Call("changeMacro", change).value("code", 0), 0);
    EXPECT_EQ(Data("queryMacroList", MacroListRequest(kPhone, kDev))["macroList"][0]["macroName"], "Half");
}

} // namespace
} // namespace webservice_test
