#include "web/JsonParser.h"

#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>

#include "HttpSettings.h"
#include "JsonBounds.h"
#include "Log.h"
#include "StaticPubFunc.h"

using nlohmann::json;

namespace {

const json kNull;

// A member by key; null when missing or when the value is null. Any other non-object fails as the
// library's own key lookup does.
const json& Member(const json& value, const char* key) {
    if (value.is_null()) return kNull;
    if (!value.is_object())
        throw json::type_error::create(305, std::string("cannot read key ") + key, &value);
    auto found = value.find(key);
    return found == value.end() ? kNull : *found;
}

bool Present(const json& value, const char* key) {
    return !Member(value, key).is_null();
}

// Integer: numbers (floating ones cut toward zero) and booleans; a number outside 32 bits fails.
int Int(const json& value, const char* key) {
    return json_bounds::Integer<int>(Member(value, key), key);
}

// 64-bit integer: numbers only.
int64_t Int64(const json& value, const char* key) {
    return json_bounds::Integer<int64_t>(Member(value, key), key, false);
}

// An id read by the integer rule, kept in 64 bits.
int64_t Id(const json& value, const char* key) {
    return json_bounds::Integer<int64_t>(Member(value, key), key);
}

bool Bool(const json& value, const char* key) {
    return Member(value, key).get<bool>();
}

std::string Text(const json& value, const char* key) {
    return Member(value, key).get<std::string>();
}

// The elements of a list value: an array's; none for null; an empty object has none too; any other
// value is not a list.
const json& Elements(const json& value) {
    static const json kEmpty = json::array();
    if (value.is_null() || (value.is_object() && value.empty())) return kEmpty;
    if (!value.is_array()) throw json::type_error::create(302, "not a list", &value);
    return json_bounds::BoundedList(value);
}

// The envelope check on the text, trimmed in place: the parsed reply when the text names the three
// words and is an object with the keys "code", "msg" and "data". JSON errors and refused bounds are
// logged under the check's name.
bool CheckedReply(std::string& text, json& reply) {
    static const char kOperation[] = "CJsonParser::ParseJson_CheckData";
    CScopeLog trace(kOperation);
    LogPrintfA("stringJson: %s", common_http::MaskSecrets(text));
    if (CStaticPubFunc::TrimString(text).empty()) return false;
    for (const char* word : {"code", "msg", "data"})
        if (text.find(word) == std::string::npos) return false;
    try {
        reply = json_bounds::ParseBounded(text);
    } catch (const json::exception& error) {
        LogPrintfA("%s %d, nlohmann::json::exception, %s", kOperation, __LINE__, error.what());
        return false;
    }
    return reply.is_object() && reply.contains("code") && reply.contains("msg") && reply.contains("data");
}

// One result parser: the scope trace, the envelope, then the kind's reading of "data"; the JSON
// library's errors and exhausted memory end it with false and one log line.
template <typename Record, typename Read>
bool Parse(const char* operation, std::string text, Record* record, Read&& read) {
    CScopeLog trace(operation);
    LogPrintfA("stringJson: %s", common_http::MaskSecrets(text));
    if (!record) return false;
    try {
        json reply;
        if (!CheckedReply(text, reply)) return false;
        text.clear();
        text.shrink_to_fit();
        record->code = Int(reply, "code");
        record->msg = Text(reply, "msg");
        const json& code = Member(reply, "code");
        if (!code.is_number() || code != 0) return false;
        return read(Member(reply, "data"), *record);
    } catch (const json::exception& error) {
        LogPrintfA("%s %d, nlohmann::json::exception, %s", operation, __LINE__, error.what());
        return false;
    } catch (const std::bad_alloc&) {
        LogPrintfA("%s %d, out of memory", operation, __LINE__);
        return false;
    }
}

bool ReadBoolData(const json& data, stCommonResult& result) {
    result.data = data.get<bool>();
    return true;
}

void ReadAddConfig(const json& data, stAddConfigResult& result) {
    result.id = Int64(data, "id");
    result.phoneUuid = Text(data, "phoneUuid");
    result.userId = Int64(data, "userId");
    result.devUuid = Text(data, "devUuid");
    result.configName = Text(data, "configName");
    result.configJson = Text(data, "configJson");
    result.configType = Int(data, "configType");
    result.firmwareVersion = Text(data, "firmwareVersion");
    const json& activation = Member(data, "activation");
    if (activation.is_number() && activation == 1) result.activation = true;
}

std::wstring FromAnsi(const std::string& text) {
    return AnsiToUnicode(text);
}

} // namespace

bool CJsonParser::ParseJson_CheckData(std::string strJson) {
    json reply;
    try {
        return CheckedReply(strJson, reply);
    } catch (const std::bad_alloc&) {
        LogPrintfA("CJsonParser::ParseJson_CheckData %d, out of memory", __LINE__);
        return false;
    }
}

bool CJsonParser::ParseJson_GetFirmwareList_Result(std::string strJson, stFirmwareListInfo* pResult) {
    return Parse("CJsonParser::ParseJson_GetFirmwareList_Result", std::move(strJson), pResult,
                 [](const json& data, stFirmwareListInfo& result) {
                     result.vector_structFirmwareInfo.clear();
                     for (const json& element : Elements(data)) {
                         stFirmwareInfo entry;
                         entry.int_id = Id(element, "id");
                         entry.int_deviceId = Int(element, "deviceId");
                         const json& versions = Member(element, "versions");
                         if (versions.is_number()) {
                             entry.int_versions = json_bounds::Integer<int>(versions, "versions");
                             entry.string_versions = std::to_string(entry.int_versions);
                         } else if (versions.is_string()) {
                             entry.string_versions = versions.get<std::string>();
                             entry.int_versions = std::atoi(entry.string_versions.c_str());
                         }
                         LogPrintfA("structFirmwareInfoThis.string_versions(%s)", entry.string_versions);
                         entry.wstring_versions = FromAnsi(entry.string_versions);
                         entry.string_contentCn = Text(element, "contentCn");
                         entry.wstring_contentCn = Utf8ToUnicode(entry.string_contentCn);
                         entry.string_contentEn = Text(element, "contentEn");
                         entry.wstring_contentEn = Utf8ToUnicode(entry.string_contentEn);
                         entry.string_contentJp = Text(element, "contentJp");
                         entry.wstring_contentJp = Utf8ToUnicode(entry.string_contentJp);
                         entry.string_contentKr = Text(element, "contentKr");
                         entry.wstring_contentKr = Utf8ToUnicode(entry.string_contentKr);
                         entry.string_releaseDate = Text(element, "releaseDate");
                         entry.wstring_releaseDate = FromAnsi(entry.string_releaseDate);
                         entry.int64_createTime = Int64(element, "createTime");
                         entry.string_deviceName = Text(element, "deviceName");
                         if (Present(element, "testSerialNo"))
                             entry.string_testSerialNo = Text(element, "testSerialNo");
                         LogPrintfA("structFirmwareInfoThis.string_testSerialNo(%s)",
                                    entry.string_testSerialNo);
                         entry.wstring_testSerialNo = FromAnsi(entry.string_testSerialNo);
                         entry.bool_isPriv = Bool(element, "isPriv");
                         if (Present(element, "binUrl")) entry.string_binUrl = Text(element, "binUrl");
                         if (Present(element, "fotUrl")) entry.string_fotUrl = Text(element, "fotUrl");
                         if (Present(element, "ufw1Url")) entry.string_ufw1Url = Text(element, "ufw1Url");
                         if (Present(element, "ufw2Url")) entry.string_ufw2Url = Text(element, "ufw2Url");
                         result.vector_structFirmwareInfo.push_back(entry);
                     }
                     return true;
                 });
}

bool CJsonParser::ParseJson_UserLogin_Result(std::string strJson, stUserLoginResult* pResult) {
    return Parse("CJsonParser::ParseJson_UserLogin_Result", std::move(strJson), pResult,
                 [](const json& data, stUserLoginResult& result) {
                     const json& value = Member(data, "result");
                     if (value.is_boolean()) result.result = value.get<bool>();
                     if (Present(data, "userid")) result.userid = Id(data, "userid");
                     if (Present(data, "email")) result.email = Text(data, "email");
                     return true;
                 });
}

bool CJsonParser::ParseJson_Regist_Result(std::string strJson, stCommonResult* pResult) {
    return Parse("CJsonParser::ParseJson_Regist_Result", std::move(strJson), pResult, ReadBoolData);
}

bool CJsonParser::ParseJson_GetConfigList_Result(std::string strJson, stConfigListInfo* pResult) {
    return Parse("CJsonParser::ParseJson_GetConfigList_Result", std::move(strJson), pResult,
                 [](const json& data, stConfigListInfo& result) {
                     if (data.is_null()) return false;
                     result.pageNum = Int(data, "pageNum");
                     result.pageSize = Int(data, "pageSize");
                     result.totalRows = Int(data, "totalRows");
                     result.configList.clear();
                     for (const json& element : Elements(Member(data, "configList"))) {
                         stConfigInfo entry;
                         entry.id = Id(element, "id");
                         entry.userId = Id(element, "userId");
                         entry.phoneUuid = Text(element, "phoneUuid");
                         entry.devUuid = Text(element, "devUuid");
                         entry.configName = Utf8ToAnsi(Text(element, "configName"));
                         entry.configJson = Text(element, "configJson");
                         entry.configType = Int(element, "configType");
                         if (Present(element, "activation")) entry.activation = Int(element, "activation");
                         entry.firmwareVersion = Text(element, "firmwareVersion");
                         if (Present(element, "kvzrVersion")) {
                             entry.kvzrVersion = Text(element, "kvzrVersion");
                             CStaticPubFunc::TrimString(entry.kvzrVersion);
                             if (!entry.kvzrVersion.empty())
                                 entry.kvzrVersionNumber = std::atoi(entry.kvzrVersion.c_str());
                         }
                         result.configList.push_back(entry);
                     }
                     return true;
                 });
}

bool CJsonParser::ParseJson_GetMacroList_Result(std::string strJson, stMacroListInfo* pResult) {
    return Parse("CJsonParser::ParseJson_GetMacroList_Result", std::move(strJson), pResult,
                 [](const json& data, stMacroListInfo& result) {
                     result.pageNum = Int(data, "pageNum");
                     result.pageSize = Int(data, "pageSize");
                     result.totalRows = Int(data, "totalRows");
                     result.macroList.clear();
                     for (const json& element : Elements(Member(data, "macroList"))) {
                         stMacroInfo entry;
                         entry.id = Id(element, "id");
                         entry.inUse = Int(element, "inUse");
                         entry.macroName = Utf8ToAnsi(Text(element, "macroName"));
                         entry.macroJson = Text(element, "macroJson");
                         entry.runKey = Int(element, "runKey");
                         entry.runKeyName = Text(element, "runKeyName");
                         entry.isRepeat = Int(element, "isRepeat");
                         entry.repeatTime = Int(element, "repeatTime");
                         result.macroList.push_back(entry);
                     }
                     return true;
                 });
}

bool CJsonParser::ParseJson_RenameConfig_Result(std::string strJson, stCommonResult* pResult) {
    return Parse("CJsonParser::ParseJson_RenameConfig_Result", std::move(strJson), pResult, ReadBoolData);
}

bool CJsonParser::ParseJson_DeleteConfig_Result(std::string strJson, stCommonResult* pResult) {
    return Parse("CJsonParser::ParseJson_DeleteConfig_Result", std::move(strJson), pResult, ReadBoolData);
}

bool CJsonParser::ParseJson_AddConfig_Result(std::string strJson, stAddConfigResult* pResult) {
    return Parse("CJsonParser::ParseJson_AddConfig_Result", std::move(strJson), pResult,
                 [](const json& data, stAddConfigResult& result) {
                     ReadAddConfig(data, result);
                     return true;
                 });
}

bool CJsonParser::ParseJson_ChangeConfig_Result(std::string strJson, stCommonResult* pResult) {
    return Parse("CJsonParser::ParseJson_ChangeConfig_Result", std::move(strJson), pResult, ReadBoolData);
}

bool CJsonParser::ParseJson_ShareConfig_Result(std::string strJson, stShareConfigResult* pResult) {
    return Parse("CJsonParser::ParseJson_ShareConfig_Result", std::move(strJson), pResult,
                 [](const json& data, stShareConfigResult& result) {
                     result.shareCode = data.get<std::string>();
                     return true;
                 });
}

bool CJsonParser::ParseJson_ImportShareConfig_Result(std::string strJson,
                                                     stImportShareConfigResult* pResult) {
    return Parse("CJsonParser::ParseJson_ImportShareConfig_Result", std::move(strJson), pResult,
                 [](const json& data, stImportShareConfigResult& result) {
                     ReadAddConfig(data, result);
                     result.shareCode = Text(data, "shareCode");
                     result.dueTime = Int64(data, "dueTime");
                     result.downNum = Int(data, "downNum");
                     if (Present(data, "lastDownTime")) result.lastDownTime = Int64(data, "lastDownTime");
                     result.status = Int(data, "status");
                     result.deviceModel = Text(data, "deviceModel");
                     result.kvzrVersion = Text(data, "kvzrVersion");
                     if (!result.kvzrVersion.empty())
                         result.kvzrVersionNumber = std::atoi(result.kvzrVersion.c_str());
                     if (!result.configJson.empty()) {
                         json checks = json_bounds::ParseBounded(result.configJson);
                         if (checks.is_object() && checks.contains("crc")) result.crc = Int(checks, "crc");
                         if (checks.is_object() && checks.contains("len")) result.len = Int(checks, "len");
                     }
                     return true;
                 });
}

bool CJsonParser::ParseJson_DeleteMacro_Result(std::string strJson, stCommonResult* pResult) {
    return Parse("CJsonParser::ParseJson_DeleteMacro_Result", std::move(strJson), pResult, ReadBoolData);
}

bool CJsonParser::ParseJson_AddMacro_Result(std::string strJson, stAddMacroResult* pResult) {
    return Parse("CJsonParser::ParseJson_AddMacro_Result", std::move(strJson), pResult,
                 [](const json& data, stAddMacroResult& result) {
                     result.id = Int64(data, "id");
                     result.phoneUuid = Text(data, "phoneUuid");
                     result.userId = Int64(data, "userId");
                     result.devUuid = Text(data, "devUuid");
                     result.macroName = Text(data, "macroName");
                     result.macroJson = Text(data, "macroJson");
                     result.inUse = Int(data, "inUse");
                     result.runKey = Int(data, "runKey");
                     result.runKeyName = Text(data, "runKeyName");
                     result.isRepeat = Int(data, "isRepeat");
                     result.repeatTime = Int64(data, "repeatTime");
                     return true;
                 });
}

bool CJsonParser::ParseJson_ChangeMacro_Result(std::string strJson, stCommonResult* pResult) {
    return Parse("CJsonParser::ParseJson_ChangeMacro_Result", std::move(strJson), pResult, ReadBoolData);
}
