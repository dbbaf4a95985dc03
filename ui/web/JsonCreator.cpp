#include "web/JsonCreator.h"

#include <nlohmann/json.hpp>

#include "HttpSettings.h"
#include "Log.h"

namespace {

// The compact text of the body, logged with its secrets masked; empty for invalid UTF-8.
std::string Finish(const nlohmann::json& body) {
    std::string text;
    try {
        text = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::exception& error) {
        LogPrintfA("request refused, nlohmann::json::exception, %s", error.what());
        return std::string();
    }
    LogPrintfA("stringJson: %s", common_http::MaskSecrets(text));
    return text;
}

// The members a new configuration and a shared one both carry.
template <class ConfigParam> nlohmann::json ConfigBody(const ConfigParam& request) {
    return {{"configJson", request.configJson},
            {"configName", request.configName},
            {"configType", static_cast<int64_t>(request.configType)},
            {"devUuid", request.devUuid},
            {"firmwareVersion", request.firmwareVersion},
            {"kvzrVersion", request.kvzrVersion},
            {"phoneUuid", request.phoneUuid}};
}

// The members of a macro, new or changed.
template <class MacroParam> nlohmann::json MacroBody(const MacroParam& request) {
    return {{"devUuid", request.devUuid},
            {"inUse", static_cast<int64_t>(request.inUse)},
            {"isRepeat", static_cast<int64_t>(request.isRepeat)},
            {"macroJson", request.macroJson},
            {"macroName", request.macroName},
            {"phoneUuid", request.phoneUuid},
            {"repeatTime", request.repeatTime},
            {"runKey", static_cast<int64_t>(request.runKey)},
            {"runKeyName", request.runKeyName}};
}

} // namespace

std::string CJsonCreator::CreateJson_GetFirmwareList_PostParameter(stStringPair request) {
    CScopeLog trace("CJsonCreator::CreateJson_GetFirmwareList_PostParameter");
    return Finish({{"deviceName", request.strFirst}, {"versions", request.strSecond}});
}

std::string CJsonCreator::CreateJson_UserLogin_PostParameter(stUserLoginParam request) {
    CScopeLog trace("CJsonCreator::CreateJson_UserLogin_PostParameter");
    return Finish({{"appVersion", request.appVersion},
                   {"email", request.email},
                   {"phoneLocation", request.phoneLocation},
                   {"phoneModel", request.phoneModel},
                   {"phoneUuid", request.phoneUuid},
                   {"phoneVersion", request.phoneVersion},
                   {"userPass", request.userPass}});
}

std::string CJsonCreator::CreateJson_Regist_PostParameter(stRegistParam request) {
    CScopeLog trace("CJsonCreator::CreateJson_Regist_PostParameter");
    return Finish({{"checkCode", request.checkCode},
                   {"currentVersion", request.currentVersion},
                   {"devModel", request.devModel},
                   {"devUuid", request.devUuid},
                   {"email", request.email},
                   {"upgradeLastTime", request.upgradeLastTime},
                   {"userPass", request.userPass}});
}

std::string CJsonCreator::CreateJson_GetConfigList_PostParameter(stGetConfigListParam request) {
    CScopeLog trace("CJsonCreator::CreateJson_GetConfigList_PostParameter");
    return Finish({{"configType", static_cast<int64_t>(request.configType)},
                   {"devUuid", request.devUuid},
                   {"firmwareVersion", request.firmwareVersion},
                   {"pageNum", static_cast<int64_t>(request.pageNum)},
                   {"phoneUuid", request.phoneUuid},
                   {"userId", static_cast<int64_t>(request.userId)}});
}

std::string CJsonCreator::CreateJson_GetMacroList_PostParameter(stGetMacroListParam request) {
    CScopeLog trace("CJsonCreator::CreateJson_GetMacroList_PostParameter");
    return Finish({{"devUuid", request.devUuid},
                   {"pageNum", static_cast<int64_t>(request.pageNum)},
                   {"phoneUuid", request.phoneUuid},
                   {"userId", static_cast<int64_t>(request.userId)}});
}

std::string CJsonCreator::CreateJson_RenameConfig_PostParameter(stIdTextParam request) {
    CScopeLog trace("CJsonCreator::CreateJson_RenameConfig_PostParameter");
    return Finish({{"configName", request.text}, {"id", request.id}});
}

std::string CJsonCreator::CreateJson_AddConfig_PostParameter(stAddConfigParam request) {
    CScopeLog trace("CJsonCreator::CreateJson_AddConfig_PostParameter");
    return Finish(ConfigBody(request));
}

std::string CJsonCreator::CreateJson_ChangeConfig_PostParameter(stIdTextParam request) {
    CScopeLog trace("CJsonCreator::CreateJson_ChangeConfig_PostParameter");
    return Finish({{"configJson", request.text}, {"id", request.id}});
}

std::string CJsonCreator::CreateJson_ShareConfig_PostParameter(stShareConfigParam request) {
    CScopeLog trace("CJsonCreator::CreateJson_ShareConfig_PostParameter");
    nlohmann::json body = ConfigBody(request);
    body["deviceModel"] = request.deviceModel;
    return Finish(body);
}

std::string CJsonCreator::CreateJson_ImportShareConfig_PostParameter(stImportShareConfigParam request) {
    CScopeLog trace("CJsonCreator::CreateJson_ImportShareConfig_PostParameter");
    return Finish(
        {{"devUuid", request.devUuid}, {"phoneUuid", request.phoneUuid}, {"shareCode", request.shareCode}});
}

std::string CJsonCreator::CreateJson_AddMacro_PostParameter(stAddMacroParam request) {
    CScopeLog trace("CJsonCreator::CreateJson_AddMacro_PostParameter");
    return Finish(MacroBody(request));
}

std::string CJsonCreator::CreateJson_ChangeMacro_PostParameter(stChangeMacroParam request) {
    CScopeLog trace("CJsonCreator::CreateJson_ChangeMacro_PostParameter");
    nlohmann::json body = MacroBody(request);
    body["id"] = request.id;
    return Finish(body);
}
