// The web service's JSON and multipart calls of the user-interface library's client.
#include "EasyCurl.h"
#include "HttpSettings.h"
#include "JsonBounds.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "web/JsonCreator.h"
#include "web/JsonParser.h"
#include "web/WebService.h"

namespace {

// Posts the body with the one header line; the reply when one arrived.
bool PostBody(const char* call, const std::string& body, const std::string& header, std::string& reply) {
    if (body.empty()) return false; // the builder refused the request's texts
    EasyCurlPost post;
    post.SetReplyLimit(json_bounds::ReplyLimitOf(call));
    std::string url = web_service::GetHosts().serviceUrl + call;
    if (!post.Post(url.c_str(), body.data(), body.size(), header.c_str())) return false;
    reply = post.GetResponse();
    if (reply.empty()) return false;
    LogPrintfA("stringJsonReturn: %s", common_http::MaskSecrets(reply));
    return true;
}

// The computer's identity is required by these calls: without it (no adapter) nothing is sent.
bool HasPhone(const std::string& phoneUuid, const char* call) {
    if (!phoneUuid.empty()) return true;
    LogPrintfA("%s not sent: no adapter address for phoneUuid", call);
    return false;
}

template <typename Record, typename Parser>
bool JsonCall(const char* call, const std::string& body, Record* pResult, Parser parser) {
    std::string reply;
    if (!pResult || !PostBody(call, body, "Content-Type:application/json", reply)) return false;
    return parser(std::move(reply), pResult);
}

bool DeleteCall(const char* call, long long id, stCommonResult* pResult,
                bool (*parser)(std::string, stCommonResult*)) {
    std::string boundary =
        CStaticPubFunc::GetRandomStringA(5, 20, 'a', 'z') + CStaticPubFunc::GetRandomStringA(5, 20, 'a', 'z');
    std::string reply;
    if (!pResult || !PostBody(call, web_service::MultipartIdBody(boundary, id),
                              "Content-Type: multipart/form-data; boundary=" + boundary, reply))
        return false;
    return parser(std::move(reply), pResult);
}

} // namespace

bool CWebService::GetFirmwareList(stStringPair request, stFirmwareListInfo* pResult, std::string&) {
    CScopeLog trace("CWebService::GetFirmwareList");
    return JsonCall("queryFirewareList", CJsonCreator::CreateJson_GetFirmwareList_PostParameter(request),
                    pResult, CJsonParser::ParseJson_GetFirmwareList_Result);
}

bool CWebService::UserLogin(stUserLoginParam request, stUserLoginResult* pResult, std::string&) {
    CScopeLog trace("CWebService::UserLogin");
    if (!HasPhone(request.phoneUuid, "UserLogin")) return false;
    return JsonCall("userLogin", CJsonCreator::CreateJson_UserLogin_PostParameter(request), pResult,
                    CJsonParser::ParseJson_UserLogin_Result);
}

bool CWebService::Regist(stRegistParam request, stCommonResult* pResult, std::string&) {
    CScopeLog trace("CWebService::Regist");
    return JsonCall("register", CJsonCreator::CreateJson_Regist_PostParameter(request), pResult,
                    CJsonParser::ParseJson_Regist_Result);
}

bool CWebService::GetConfigList(stGetConfigListParam request, stConfigListInfo* pResult, std::string&) {
    CScopeLog trace("CWebService::GetConfigList");
    if (!HasPhone(request.phoneUuid, "GetConfigList")) return false;
    return JsonCall("queryConfigList", CJsonCreator::CreateJson_GetConfigList_PostParameter(request), pResult,
                    CJsonParser::ParseJson_GetConfigList_Result);
}

bool CWebService::GetMacroList(stGetMacroListParam request, stMacroListInfo* pResult, std::string&) {
    CScopeLog trace("CWebService::GetMacroList");
    if (!HasPhone(request.phoneUuid, "GetMacroList")) return false;
    return JsonCall("queryMacroList", CJsonCreator::CreateJson_GetMacroList_PostParameter(request), pResult,
                    CJsonParser::ParseJson_GetMacroList_Result);
}

bool CWebService::RenameConfig(stIdTextParam request, stCommonResult* pResult, std::string&) {
    CScopeLog trace("CWebService::RenameConfig");
    return JsonCall("renameConfig", CJsonCreator::CreateJson_RenameConfig_PostParameter(request), pResult,
                    CJsonParser::ParseJson_RenameConfig_Result);
}

bool CWebService::DeleteConfig(long long id, stCommonResult* pResult, std::string&) {
    CScopeLog trace("CWebService::DeleteConfig");
    return DeleteCall("delConfig", id, pResult, CJsonParser::ParseJson_DeleteConfig_Result);
}

bool CWebService::AddConfig(stAddConfigParam request, stAddConfigResult* pResult, std::string&) {
    CScopeLog trace("CWebService::AddConfig");
    if (!HasPhone(request.phoneUuid, "AddConfig")) return false;
    return JsonCall("addConfig", CJsonCreator::CreateJson_AddConfig_PostParameter(request), pResult,
                    CJsonParser::ParseJson_AddConfig_Result);
}

bool CWebService::ChangeConfig(stIdTextParam request, stCommonResult* pResult, std::string&) {
    CScopeLog trace("CWebService::ChangeConfig");
    return JsonCall("changeConfig", CJsonCreator::CreateJson_ChangeConfig_PostParameter(request), pResult,
                    CJsonParser::ParseJson_ChangeConfig_Result);
}

bool CWebService::ShareConfig(stShareConfigParam request, stShareConfigResult* pResult, std::string&) {
    CScopeLog trace("CWebService::ShareConfig");
    if (!HasPhone(request.phoneUuid, "ShareConfig")) return false;
    return JsonCall("shareConfig", CJsonCreator::CreateJson_ShareConfig_PostParameter(request), pResult,
                    CJsonParser::ParseJson_ShareConfig_Result);
}

bool CWebService::ImportShareConfig(stImportShareConfigParam request, stImportShareConfigResult* pResult,
                                    std::string&) {
    CScopeLog trace("CWebService::ImportShareConfig");
    if (!HasPhone(request.phoneUuid, "ImportShareConfig")) return false;
    return JsonCall("importShareConfig", CJsonCreator::CreateJson_ImportShareConfig_PostParameter(request),
                    pResult, CJsonParser::ParseJson_ImportShareConfig_Result);
}

bool CWebService::DeleteMacro(long long id, stCommonResult* pResult, std::string&) {
    CScopeLog trace("CWebService::DeleteMacro");
    return DeleteCall("delMacro", id, pResult, CJsonParser::ParseJson_DeleteMacro_Result);
}

bool CWebService::AddMacro(stAddMacroParam request, stAddMacroResult* pResult, std::string&) {
    CScopeLog trace("CWebService::AddMacro");
    if (!HasPhone(request.phoneUuid, "AddMacro")) return false;
    return JsonCall("addMacro", CJsonCreator::CreateJson_AddMacro_PostParameter(request), pResult,
                    CJsonParser::ParseJson_AddMacro_Result);
}

bool CWebService::ChangeMacro(stChangeMacroParam request, stCommonResult* pResult, std::string&) {
    CScopeLog trace("CWebService::ChangeMacro");
    if (!HasPhone(request.phoneUuid, "ChangeMacro")) return false;
    return JsonCall("changeMacro", CJsonCreator::CreateJson_ChangeMacro_PostParameter(request), pResult,
                    CJsonParser::ParseJson_ChangeMacro_Result);
}
