// The replies: the envelope, each kind's reading of "data", and what a bad reply leaves.
#include <gtest/gtest.h>

#include "web/JsonParser.h"

namespace {

std::string Envelope(const std::string& data, const std::string& code = "0") {
    return R"({"code":)" + code + R"(,"msg":"ok","data":)" + data + "}";
}

} // namespace

TEST(ReplyEnvelope, OnlyAnObjectWithCodeZeroIsASuccess) {
    struct Case {
        std::string reply;
        bool result;
        int code;
        const char* msg;
    };
    const Case cases[] = {
        {" \r\n" + Envelope("true") + "\r\n ", true, 0, "ok"},
        {Envelope("true", "0.0"), true, 0, "ok"},
        {Envelope("true", "1"), false, 1, "ok"},
        {Envelope("true", "false"), false, 0, "ok"},
        {Envelope("true", "\"0\""), false, -7, "old"},
        {R"({"code":0,"data":true,"x":"msg"})", false, -7, "old"},
        {Envelope("true") + " // note", false, -7, "old"},
        {Envelope("true") + "{}", false, -7, "old"},
        {R"({"code":0,"msg":5,"data":true})", false, 0, "old"},
        {"", false, -7, "old"},
        {"<html>code msg data</html>", false, -7, "old"},
    };
    for (const Case& c : cases) {
        stCommonResult result;
        result.code = -7;
        result.msg = "old";
        EXPECT_EQ(CJsonParser::ParseJson_Regist_Result(c.reply, &result), c.result) << c.reply;
        EXPECT_EQ(result.code, c.code) << c.reply;
        EXPECT_EQ(result.msg, c.msg) << c.reply;
    }
}

TEST(ReplyData, BooleanAndTextKinds) {
    struct Case {
        const char* data;
        bool result;
        bool value;
    };
    const Case cases[] = {
        {"true", true, true}, {"false", true, false}, {"null", false, false}, {"1", false, false}};
    for (const Case& c : cases) {
        stCommonResult result;
        EXPECT_EQ(CJsonParser::ParseJson_DeleteConfig_Result(Envelope(c.data), &result), c.result) << c.data;
        EXPECT_EQ(result.data, c.value) << c.data;
        EXPECT_EQ(CJsonParser::ParseJson_ChangeMacro_Result(Envelope(c.data), &result), c.result) << c.data;
    }
    stShareConfigResult share;
    EXPECT_TRUE(CJsonParser::ParseJson_ShareConfig_Result(Envelope(R"("AB12")"), &share));
    EXPECT_EQ(share.shareCode, "AB12");
    EXPECT_FALSE(CJsonParser::ParseJson_ShareConfig_Result(Envelope("12"), &share));
}

TEST(ReplyData, LoginKeepsWhatTheReplyDoesNotSay) {
    stUserLoginResult login;
    ASSERT_TRUE(CJsonParser::ParseJson_UserLogin_Result(
        Envelope(R"({"result":true,"userid":4294967297,"email":"a@b.c"})"), &login));
    EXPECT_TRUE(login.result);
    EXPECT_EQ(login.userid, 4294967297LL);
    EXPECT_EQ(login.email, "a@b.c");
    EXPECT_TRUE(CJsonParser::ParseJson_UserLogin_Result(Envelope(R"({"result":1})"), &login));
    EXPECT_TRUE(login.result) << "a number is not a boolean: kept";
    EXPECT_TRUE(CJsonParser::ParseJson_UserLogin_Result(Envelope("null"), &login));
    EXPECT_EQ(login.email, "a@b.c");
    EXPECT_FALSE(CJsonParser::ParseJson_UserLogin_Result(Envelope("[1]"), &login));
}

TEST(ReplyData, FirmwareListEntries) {
    const std::string entry =
        R"({"id":1,"deviceId":2,"versions":%V,"contentCn":"修复","contentEn":"e","contentJp":"j","contentKr":"k",)"
        R"("releaseDate":"2024-01-01","createTime":1725235200000,"deviceName":"TORVY2","isPriv":%P,"binUrl":null,)"
        R"("fotUrl":"https://h/a.fot"})";
    auto make = [&](const std::string& versions, const std::string& isPriv) {
        std::string text = entry;
        text.replace(text.find("%V"), 2, versions);
        text.replace(text.find("%P"), 2, isPriv);
        return text;
    };
    stFirmwareListInfo list;
    ASSERT_TRUE(CJsonParser::ParseJson_GetFirmwareList_Result(Envelope("[" + make("103", "false") + "," +
                                                                       make("\"1.0.3\"", "true") + "," +
                                                                       make("null", "false") + "]"),
                                                              &list));
    ASSERT_EQ(list.vector_structFirmwareInfo.size(), 3u);
    const stFirmwareInfo& first = list.vector_structFirmwareInfo[0];
    EXPECT_EQ(first.int_versions, 103);
    EXPECT_EQ(first.string_versions, "103");
    EXPECT_EQ(first.wstring_versions, L"103");
    EXPECT_EQ(first.wstring_contentCn, L"修复");
    EXPECT_EQ(first.int64_createTime, 1725235200000LL);
    EXPECT_EQ(first.string_binUrl, "");
    EXPECT_EQ(first.string_fotUrl, "https://h/a.fot");
    EXPECT_EQ(list.vector_structFirmwareInfo[1].int_versions, 1);
    EXPECT_EQ(list.vector_structFirmwareInfo[1].string_versions, "1.0.3");
    EXPECT_TRUE(list.vector_structFirmwareInfo[1].bool_isPriv);
    EXPECT_EQ(list.vector_structFirmwareInfo[2].string_versions, "");

    for (const char* empty : {"[]", "null", "{}"}) {
        EXPECT_TRUE(CJsonParser::ParseJson_GetFirmwareList_Result(Envelope(empty), &list)) << empty;
        EXPECT_TRUE(list.vector_structFirmwareInfo.empty());
    }
    for (const char* bad : {R"({"a":1})", R"("x")", "3"})
        EXPECT_FALSE(CJsonParser::ParseJson_GetFirmwareList_Result(Envelope(bad), &list)) << bad;
    // An entry whose isPriv is 0 fails; the entries before it stay.
    EXPECT_FALSE(CJsonParser::ParseJson_GetFirmwareList_Result(
        Envelope("[" + make("1", "false") + "," + make("2", "0") + "]"), &list));
    EXPECT_EQ(list.vector_structFirmwareInfo.size(), 1u);
}

TEST(ReplyData, ConfigurationListWithVersionsAndLargeIds) {
    const std::string data =
        R"({"pageNum":1,"pageSize":20,"totalRows":3,"configList":[)"
        R"({"id":4294967297,"userId":5,"phoneUuid":"P","devUuid":"D","configName":"竞速","configJson":"[1]","configType":1,"firmwareVersion":"1.0.4","kvzrVersion":"  54\r\n","activation":1},)"
        R"({"id":2,"userId":5,"phoneUuid":"P","devUuid":"D","configName":"b","configJson":"[2]","configType":1,"firmwareVersion":"1.0.4"},)"
        R"({"id":3,"userId":5,"phoneUuid":"P","devUuid":"D","configName":"c","configJson":"[3]","configType":1,"firmwareVersion":"1.0.4","kvzrVersion":""}]})";
    stConfigListInfo list;
    ASSERT_TRUE(CJsonParser::ParseJson_GetConfigList_Result(Envelope(data), &list));
    ASSERT_EQ(list.configList.size(), 3u);
    EXPECT_EQ(list.configList[0].id, 4294967297LL);
    EXPECT_EQ(list.configList[0].configName, "竞速");
    EXPECT_EQ(list.configList[0].kvzrVersion, "54");
    EXPECT_EQ(list.configList[0].kvzrVersionNumber, 54);
    EXPECT_EQ(list.configList[0].activation, 1);
    EXPECT_EQ(list.configList[1].kvzrVersion, "0");
    EXPECT_EQ(list.configList[1].kvzrVersionNumber, 0);
    EXPECT_EQ(list.configList[2].kvzrVersion, "");
    EXPECT_EQ(list.totalRows, 3);

    EXPECT_FALSE(CJsonParser::ParseJson_GetConfigList_Result(Envelope("null"), &list));
    EXPECT_EQ(list.configList.size(), 3u);
    EXPECT_FALSE(CJsonParser::ParseJson_GetConfigList_Result(Envelope(data, "1"), &list));
    EXPECT_EQ(list.configList.size(), 3u) << "an error code leaves the list";
    EXPECT_TRUE(CJsonParser::ParseJson_GetConfigList_Result(
        Envelope(R"({"pageNum":1,"pageSize":20,"totalRows":0})"), &list));
    EXPECT_TRUE(list.configList.empty());
}

TEST(ReplyData, MacroListNeedsItsData) {
    stMacroListInfo list;
    ASSERT_TRUE(CJsonParser::ParseJson_GetMacroList_Result(
        Envelope(
            R"({"pageNum":1,"pageSize":20,"totalRows":1,"macroList":[{"id":8589934593,"inUse":1,"macroName":"连招","macroJson":"{}","runKey":23,"runKeyName":"M1","isRepeat":0,"repeatTime":100}]})"),
        &list));
    ASSERT_EQ(list.macroList.size(), 1u);
    EXPECT_EQ(list.macroList[0].id, 8589934593LL);
    EXPECT_EQ(list.macroList[0].macroName, "连招");
    EXPECT_EQ(list.macroList[0].runKey, 23);
    EXPECT_FALSE(CJsonParser::ParseJson_GetMacroList_Result(Envelope("null"), &list));
}

TEST(ReplyData, AddAndImportReadTheirRecords) {
    const std::string config =
        R"("id":4294967296,"phoneUuid":"P","userId":7,"devUuid":"D","configName":"名","configJson":"{\"crc\":4660,\"len\":240}","configType":1,"firmwareVersion":"1.0.4")";
    struct Activation {
        const char* value;
        bool active;
    };
    for (const Activation& a :
         {Activation{"1", true}, Activation{"1.0", true}, Activation{"true", false},
          Activation{"\"1\"", false}, Activation{"2", false}, Activation{"null", false}}) {
        stAddConfigResult add;
        ASSERT_TRUE(CJsonParser::ParseJson_AddConfig_Result(
            Envelope("{" + config + R"(,"activation":)" + a.value + "}"), &add))
            << a.value;
        EXPECT_EQ(add.activation, a.active) << a.value;
        EXPECT_EQ(add.id, 4294967296LL);
        EXPECT_EQ(add.configName, "名");
    }
    const std::string share =
        R"(,"shareCode":"S1","dueTime":1900000000000,"downNum":3,"status":1,"deviceModel":"TORVY2")";
    stImportShareConfigResult import;
    ASSERT_TRUE(CJsonParser::ParseJson_ImportShareConfig_Result(
        Envelope("{" + config + share + R"(,"kvzrVersion":"55"})"), &import));
    EXPECT_EQ(import.crc, 4660);
    EXPECT_EQ(import.len, 240);
    EXPECT_EQ(import.kvzrVersionNumber, 55);
    EXPECT_EQ(import.dueTime, 1900000000000LL);
    stImportShareConfigResult fresh;
    ASSERT_TRUE(CJsonParser::ParseJson_ImportShareConfig_Result(
        Envelope("{" + config + share + R"(,"kvzrVersion":""})"), &fresh));
    EXPECT_EQ(fresh.kvzrVersionNumber, 53);
    stImportShareConfigResult missing;
    EXPECT_FALSE(
        CJsonParser::ParseJson_ImportShareConfig_Result(Envelope("{" + config + share + "}"), &missing));
    EXPECT_EQ(missing.deviceModel, "TORVY2") << "filled up to the failing member";

    stAddMacroResult macro;
    ASSERT_TRUE(CJsonParser::ParseJson_AddMacro_Result(
        Envelope(
            R"({"id":9,"phoneUuid":"P","userId":7,"devUuid":"D","macroName":"m","macroJson":"{}","inUse":0,"runKey":23,"runKeyName":"M1","isRepeat":1,"repeatTime":5000000000})"),
        &macro));
    EXPECT_EQ(macro.repeatTime, 5000000000LL);
    EXPECT_EQ(macro.runKey, 23);
}

namespace {

std::string Nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

std::string Repeated(const std::string& element, size_t count) {
    std::string list = "[";
    for (size_t i = 0; i < count; ++i) list += (i ? "," : "") + element;
    return list + "]";
}

const char kMacro[] =
    R"({"pageNum":1,"pageSize":20,"totalRows":1,"macroList":[{"id":%ID,"inUse":1,"macroName":"m","macroJson":"{}","runKey":%KEY,"runKeyName":"M1","isRepeat":0,"repeatTime":100}]})";

std::string Macro(const std::string& id, const std::string& runKey) {
    std::string text = kMacro;
    text.replace(text.find("%ID"), 3, id);
    text.replace(text.find("%KEY"), 4, runKey);
    return text;
}

} // namespace

// Replies beyond a bound fail as any broken reply does, before anything is built from them.
TEST(ReplyBounds, NestingAndListLengthAreBoundedBeforeParsing) {
    struct Case {
        const char* what;
        std::string reply;
        bool check; // the envelope check's answer
    };
    const Case cases[] = {
        {"ninety thousand levels (the crash at start)", Envelope(Nested(90000)), false},
        {"one level beyond the bound", Envelope(Nested(64)), false},
        {"the deepest accepted", Envelope(Nested(63)), true},
        {"a bracket inside a text does not count", Envelope("\"" + std::string(90000, '[') + "\""), true},
        {"an escaped quote does not end the text", Envelope("\"\\\"" + std::string(90000, '{') + "\""), true},
        {"three hundred kilobytes of empty entries", Envelope(Repeated("{}", 100000)), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CJsonParser::ParseJson_CheckData(c.reply), c.check) << c.what;
        stUserLoginResult login;
        login.code = -7;
        EXPECT_EQ(CJsonParser::ParseJson_UserLogin_Result(c.reply, &login), false) << c.what;
        if (!c.check) EXPECT_EQ(login.code, -7) << c.what << ": the record is not touched";
    }
    stFirmwareListInfo list;
    EXPECT_FALSE(CJsonParser::ParseJson_GetFirmwareList_Result(Envelope(Repeated("{}", 257)), &list));
    EXPECT_TRUE(list.vector_structFirmwareInfo.empty()) << "refused before the first entry";
    EXPECT_TRUE(CJsonParser::ParseJson_GetFirmwareList_Result(Envelope(Repeated("null", 0)), &list));
    stImportShareConfigResult import;
    const std::string deepChecks = "\"" + Nested(90000) + "\"";
    EXPECT_FALSE(CJsonParser::ParseJson_ImportShareConfig_Result(
        Envelope(R"({"id":1,"phoneUuid":"P","userId":7,"devUuid":"D","configName":"n","configJson":)" + deepChecks +
                 R"(,"configType":1,"firmwareVersion":"1","shareCode":"S","dueTime":1,"downNum":1,"status":1,)"
                 R"("deviceModel":"M","kvzrVersion":"55"})"),
        &import))
        << "the configuration text inside the reply is bounded too";
}

TEST(ReplyBounds, NumbersOutsideTheirFieldAreRefusedNeverCast) {
    struct Case {
        const char* id;
        const char* runKey;
        bool result;
    };
    const Case cases[] = {
        {"1", "2147483647", true},
        {"1", "-2147483648", true},
        {"1", "2147483647.9", true},
        {"1", "2147483648", false},
        {"1", "-2147483649", false},
        {"1", "1e300", false},
        {"1", "-1e300", false},
        {"1", "4294967319", false},
        {"9223372036854775807", "1", true},
        {"9223372036854775808", "1", false},
        {"9.3e18", "1", false},
        {"-9.3e18", "1", false},
    };
    for (const Case& c : cases) {
        stMacroListInfo list;
        EXPECT_EQ(CJsonParser::ParseJson_GetMacroList_Result(Envelope(Macro(c.id, c.runKey)), &list), c.result)
            << c.id << " " << c.runKey;
    }
    stCommonResult code;
    EXPECT_FALSE(CJsonParser::ParseJson_Regist_Result(Envelope("true", "1e300"), &code));
    stFirmwareListInfo firmware;
    EXPECT_FALSE(CJsonParser::ParseJson_GetFirmwareList_Result(
        Envelope(R"([{"id":1,"deviceId":2,"versions":1e300}])"), &firmware));
    stImportShareConfigResult import;
    EXPECT_FALSE(CJsonParser::ParseJson_ImportShareConfig_Result(
        Envelope(R"({"id":1,"phoneUuid":"P","userId":7,"devUuid":"D","configName":"n",)"
                 R"("configJson":"{\"crc\":1e300,\"len\":240}","configType":1,"firmwareVersion":"1","shareCode":"S",)"
                 R"("dueTime":1,"downNum":1,"status":1,"deviceModel":"M","kvzrVersion":"55"})"),
        &import));
}
