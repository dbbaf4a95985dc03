// Macros kept on the web service: list, add, change and delete.
#include "Exchange.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "Wevrin.h"

bool CWevrin::QueryMacroList(const stNetMacroListParam* pParam, stNetMacroList** ppList) {
    CScopeLog trace("CWevrin::QueryMacroList");
    if (!pParam || !ppList) return false;
    nlohmann::json body = {{"devUuid", pParam->devUuid},
                           {"pageNum", pParam->pageNum},
                           {"phoneUuid", pParam->phoneUuid},
                           {"userId", wevrin::UserIdMember(pParam->userId)}};
    std::optional<nlohmann::json> data = wevrin::PostJson("queryMacroList", body);
    if (!data) return false;
    return wevrin::ReadReply("CWevrin::QueryMacroList", [&] {
        auto list = std::make_unique<stNetMacroList>();
        list->pageNum = wevrin::IntMember(*data, "pageNum");
        list->pageSize = wevrin::IntMember(*data, "pageSize");
        list->totalRows = wevrin::IntMember(*data, "totalRows");
        for (const nlohmann::json& element : json_bounds::BoundedList(data->at("macroList"))) {
            stNetMacroInfo item;
            item.id = wevrin::Int64Member(element, "id");
            item.userId = wevrin::Int64Member(element, "userId");
            item.inUse = wevrin::IntMember(element, "inUse");
            item.runKey = wevrin::IntMember(element, "runKey");
            item.isRepeat = wevrin::IntMember(element, "isRepeat");
            item.repeatTime = wevrin::IntMember(element, "repeatTime");
            item.phoneUuid = element.at("phoneUuid").get<std::string>();
            item.devUuid = element.at("devUuid").get<std::string>();
            item.runKeyName = element.at("runKeyName").get<std::string>();
            item.macroName = Utf8ToAnsi(element.at("macroName").get<std::string>());
            item.macroJson = element.at("macroJson").get<std::string>();
            list->items.push_back(std::move(item));
        }
        m_pMacroList = std::move(list);
        *ppList = m_pMacroList.get();
        return true;
    });
}

bool CWevrin::AddMacro(const stNetAddMacroParam* pParam, int64_t* pId) {
    if (!pParam || !pId) return false;
    nlohmann::json body = {{"devUuid", pParam->devUuid},       {"inUse", pParam->inUse},
                           {"isRepeat", pParam->isRepeat},     {"macroJson", pParam->macroJson},
                           {"macroName", pParam->macroName},   {"phoneUuid", pParam->phoneUuid},
                           {"repeatTime", pParam->repeatTime}, {"runKey", pParam->runKey},
                           {"runKeyName", pParam->runKeyName}};
    std::optional<nlohmann::json> data = wevrin::PostJson("addMacro", body);
    if (!data) return false;
    return wevrin::ReadReply("CWevrin::AddMacro", [&] {
        *pId = wevrin::Int64Member(*data, "id");
        return true;
    });
}

bool CWevrin::ChangeMacro(const stNetChangeMacroParam* pParam) {
    if (!pParam) return false;
    nlohmann::json body = {{"id", pParam->id},
                           {"inUse", pParam->inUse},
                           {"isRepeat", pParam->isRepeat},
                           {"macroJson", pParam->macroJson},
                           {"macroName", pParam->macroName},
                           {"repeatTime", pParam->repeatTime},
                           {"runKey", pParam->runKey},
                           {"runKeyName", pParam->runKeyName}};
    return wevrin::DataIsTrue("CWevrin::ChangeMacro", wevrin::PostJson("changeMacro", body));
}

bool CWevrin::DeleteMacro(int64_t id) {
    return wevrin::DataIsTrue("CWevrin::DeleteMacro",
                              wevrin::PostForm("delMacro", {{"id", std::to_string(id)}}));
}
