// The request bodies: members in key order, compact, every member present, UTF-8 kept, and the
// records' defaults.
#include <gtest/gtest.h>

#include <functional>

#include "web/JsonCreator.h"

TEST(RequestRecords, DefaultsOfANewRecord) {
    stAddMacroParam add;
    EXPECT_EQ(add.runKey, 23);
    EXPECT_EQ(add.repeatTime, 100);
    EXPECT_EQ(add.runKeyName, "M1");
    stChangeMacroParam change;
    EXPECT_EQ(change.runKey, 1);
    EXPECT_EQ(change.repeatTime, 100);
    EXPECT_EQ(change.runKeyName, "");
    stUserLoginParam login;
    EXPECT_EQ(login.phoneModel, "PC");
    EXPECT_EQ(login.appVersion, "1.0.4.2");
    stGetConfigListParam list;
    EXPECT_EQ(list.pageNum, 1);
    EXPECT_EQ(list.configType, 1);
    EXPECT_EQ(list.userId, -1);
}

TEST(RequestRecords, ACopySharesNoText) {
    stShareConfigParam first;
    first.configJson = std::string(200, 'x');
    stShareConfigParam copy = first;
    copy.configJson[0] = 'y';
    EXPECT_EQ(first.configJson[0], 'x');
    EXPECT_NE(first.configJson.data(), copy.configJson.data());
}

TEST(RequestBodies, EveryKindWritesItsMembersInKeyOrder) {
    struct Case {
        const char* what;
        std::function<std::string()> build;
        const char* body;
    };
    stGetConfigListParam list;
    list.phoneUuid = "A1";
    list.devUuid = "B2";
    list.firmwareVersion = "3.0.1";
    stUserLoginParam login;
    login.phoneUuid = "001A2B3C4D5E";
    login.phoneLocation = "上海";
    stAddConfigParam add{"P", "D", 1, "竞速", "[1]", "1.0.4", "53", 53};
    stShareConfigParam share{"P", "D", 3, "n", "{}", "1.0.4", "TORVY2", "55"};
    stAddMacroParam macro;
    macro.repeatTime = 5000000000LL;
    stChangeMacroParam change;
    change.id = 4294967296LL;
    const Case cases[] = {
        {"firmware list",
         [] {
             return CJsonCreator::CreateJson_GetFirmwareList_PostParameter({"TORVY2", "1.0.4"});
         },
         R"({"deviceName":"TORVY2","versions":"1.0.4"})"},
        {"login", [&] { return CJsonCreator::CreateJson_UserLogin_PostParameter(login); },
         R"({"appVersion":"1.0.4.2","email":"","phoneLocation":"上海","phoneModel":"PC","phoneUuid":"001A2B3C4D5E","phoneVersion":"","userPass":""})"},
        {"registration",
         [] {
             return CJsonCreator::CreateJson_Regist_PostParameter({"D", "M", "e", "p", "c", "1.0", "t"});
         },
         R"({"checkCode":"c","currentVersion":"1.0","devModel":"M","devUuid":"D","email":"e","upgradeLastTime":"t","userPass":"p"})"},
        {"config list", [&] { return CJsonCreator::CreateJson_GetConfigList_PostParameter(list); },
         R"({"configType":1,"devUuid":"B2","firmwareVersion":"3.0.1","pageNum":1,"phoneUuid":"A1","userId":-1})"},
        {"macro list",
         [] {
             return CJsonCreator::CreateJson_GetMacroList_PostParameter({"P", "D", 2, 9});
         },
         R"({"devUuid":"D","pageNum":2,"phoneUuid":"P","userId":9})"},
        {"rename",
         [] {
             return CJsonCreator::CreateJson_RenameConfig_PostParameter({7, "new"});
         },
         R"({"configName":"new","id":7})"},
        {"change",
         [] {
             return CJsonCreator::CreateJson_ChangeConfig_PostParameter({7, "{\"a\":\"b\"}\n"});
         },
         R"({"configJson":"{\"a\":\"b\"}\n","id":7})"},
        {"add config", [&] { return CJsonCreator::CreateJson_AddConfig_PostParameter(add); },
         R"({"configJson":"[1]","configName":"竞速","configType":1,"devUuid":"D","firmwareVersion":"1.0.4","kvzrVersion":"53","phoneUuid":"P"})"},
        {"share", [&] { return CJsonCreator::CreateJson_ShareConfig_PostParameter(share); },
         R"({"configJson":"{}","configName":"n","configType":3,"devUuid":"D","deviceModel":"TORVY2","firmwareVersion":"1.0.4","kvzrVersion":"55","phoneUuid":"P"})"},
        {"import",
         [] {
             return CJsonCreator::CreateJson_ImportShareConfig_PostParameter({"P", "D", "CODE"});
         },
         R"({"devUuid":"D","phoneUuid":"P","shareCode":"CODE"})"},
        {"add macro", [&] { return CJsonCreator::CreateJson_AddMacro_PostParameter(macro); },
         R"({"devUuid":"","inUse":0,"isRepeat":0,"macroJson":"","macroName":"","phoneUuid":"","repeatTime":5000000000,"runKey":23,"runKeyName":"M1"})"},
        {"change macro", [&] { return CJsonCreator::CreateJson_ChangeMacro_PostParameter(change); },
         R"({"devUuid":"","id":4294967296,"inUse":0,"isRepeat":0,"macroJson":"","macroName":"","phoneUuid":"","repeatTime":100,"runKey":1,"runKeyName":""})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.build(), c.body) << c.what;
}

TEST(RequestBodies, ControlCharactersAreEscapedAndInvalidUtf8IsRefused) {
    EXPECT_EQ(CJsonCreator::CreateJson_RenameConfig_PostParameter({1, "a\x01"
                                                                      "b/\x7F\t"}),
              "{\"configName\":\"a\\u0001b/\x7F\\t\",\"id\":1}");
    EXPECT_EQ(CJsonCreator::CreateJson_RenameConfig_PostParameter({1, "bad\xFF"}), "");
}
