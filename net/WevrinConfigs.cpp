// Configurations kept on the web service: import and share by share code, list, add, change, rename
// and delete.
#include "Exchange.h"
#include "Log.h"
#include "NetText.h"
#include "StaticPubFunc.h"
#include "Wevrin.h"

namespace {

template <size_t N> bool Fits(const std::string& text, const char (&)[N]) {
    return text.size() < N;
}

// The checksum member of a configuration text: an integer keeps its low 16 bits, a floating value is
// cut toward zero first (one beyond 64 bits is refused), a boolean gives 0 or 1.
uint16_t CrcOf(const nlohmann::json& value) {
    if (value.is_number_unsigned()) return static_cast<uint16_t>(value.get<uint64_t>());
    return static_cast<uint16_t>(json_bounds::Integer<int64_t>(value, "crc"));
}

} // namespace

bool CWevrin::Import(const char* pszOperation, const stNetImportParam* pParam, stNetSharedConfig* pConfig,
                     std::string& configText, bool bReadChecks) {
    if (!pParam || !pConfig) return false;
    nlohmann::json body = {
        {"devUuid", pParam->devUuid}, {"phoneUuid", pParam->phoneUuid}, {"shareCode", pParam->shareCode}};
    std::optional<nlohmann::json> data = wevrin::PostJson("importShareConfig", body);
    if (!data) return false;
    return wevrin::ReadReply(pszOperation, [&] {
        pConfig->configType = wevrin::IntMember(*data, "configType");
        if (pConfig->configType != 1) {
            LogPrintfA("configType(%d) is not a configuration", pConfig->configType);
            return false;
        }
        std::string phoneUuid = data->at("phoneUuid").get<std::string>();
        std::string devUuid = data->at("devUuid").get<std::string>();
        std::string configName = Utf8ToAnsi(data->at("configName").get<std::string>());
        std::string firmwareVersion = data->at("firmwareVersion").get<std::string>();
        std::string deviceModel = data->at("deviceModel").get<std::string>();
        std::string kvzrVersion = data->at("kvzrVersion").get<std::string>();
        std::string configJson = data->at("configJson").get<std::string>();
        // A text cut to its field would name another device or configuration: refuse instead.
        if (!Fits(phoneUuid, pConfig->phoneUuid) || !Fits(devUuid, pConfig->devUuid) ||
            !Fits(configName, pConfig->configName) || !Fits(firmwareVersion, pConfig->firmwareVersion) ||
            !Fits(deviceModel, pConfig->deviceModel) || !Fits(kvzrVersion, pConfig->kvzrVersion)) {
            LogPrintfA("a text of the shared configuration does not fit its field");
            return false;
        }
        wevrin::CopyToField(pConfig->phoneUuid, sizeof(pConfig->phoneUuid), phoneUuid);
        wevrin::CopyToField(pConfig->devUuid, sizeof(pConfig->devUuid), devUuid);
        wevrin::CopyToField(pConfig->configName, sizeof(pConfig->configName), configName);
        wevrin::CopyToField(pConfig->firmwareVersion, sizeof(pConfig->firmwareVersion), firmwareVersion);
        wevrin::CopyToField(pConfig->deviceModel, sizeof(pConfig->deviceModel), deviceModel);
        wevrin::CopyToField(pConfig->kvzrVersion, sizeof(pConfig->kvzrVersion), kvzrVersion);
        configText = std::move(configJson);
        pConfig->configJson = configText.c_str();
        if (!bReadChecks) return true;
        std::string trimmed = configText;
        if (CStaticPubFunc::TrimString(trimmed).empty()) return false;
        nlohmann::json checks = json_bounds::ParseBounded(configText);
        pConfig->crc = CrcOf(checks.at("crc"));
        pConfig->len = wevrin::IntMember(checks, "len");
        return true;
    });
}

bool CWevrin::ImportBaseProfile(const stNetImportParam* pParam, stNetSharedConfig* pConfig) {
    CScopeLog trace("CWevrin::ImportBaseProfile");
    return Import("CWevrin::ImportBaseProfile", pParam, pConfig, m_strImportedConfig, true);
}

bool CWevrin::ImportBaseProfileInfo(const stNetImportParam* pParam, stNetSharedConfig* pConfig) {
    return Import("CWevrin::ImportBaseProfileInfo", pParam, pConfig, m_strImportedConfigInfo, false);
}

bool CWevrin::ShareBaseProfile(const stNetSharedConfig* pConfig, const char** ppShareCode) {
    CScopeLog trace("CWevrin::ShareBaseProfile");
    if (!pConfig || !ppShareCode) return false;
    nlohmann::json body = {{"configJson", pConfig->configJson ? pConfig->configJson : ""},
                           {"configName", pConfig->configName},
                           {"configType", pConfig->configType},
                           {"devUuid", pConfig->devUuid},
                           {"deviceModel", pConfig->deviceModel},
                           {"firmwareVersion", pConfig->firmwareVersion},
                           {"kvzrVersion", pConfig->kvzrVersion},
                           {"phoneUuid", pConfig->phoneUuid}};
    std::optional<nlohmann::json> data = wevrin::PostJson("shareConfig", body);
    if (!data) return false;
    return wevrin::ReadReply("CWevrin::ShareBaseProfile", [&] {
        m_strShareCode = data->get<std::string>();
        *ppShareCode = m_strShareCode.c_str();
        return true;
    });
}

bool CWevrin::ShareBaseProfileEx(const stNetSharedConfig* pConfig, const char** ppShareCode) {
    return ShareBaseProfile(pConfig, ppShareCode);
}

bool CWevrin::QueryConfigList(const stNetConfigListParam* pParam, stNetConfigList** ppList) {
    CScopeLog trace("CWevrin::QueryConfigList");
    LogPrintfA("从WebService获取配置列表");
    if (!pParam || !ppList) return false;
    nlohmann::json body = {{"configType", pParam->configType},
                           {"devUuid", pParam->devUuid},
                           {"firmwareVersion", pParam->firmwareVersion},
                           {"pageNum", pParam->pageNum},
                           {"phoneUuid", pParam->phoneUuid},
                           {"userId", wevrin::UserIdMember(pParam->userId)}};
    std::optional<nlohmann::json> data = wevrin::PostJson("queryConfigList", body);
    if (!data) return false;
    return wevrin::ReadReply("CWevrin::QueryConfigList", [&] {
        // Read whole before the previous list is replaced, so a broken reply loses nothing.
        auto list = std::make_unique<stNetConfigList>();
        list->pageNum = wevrin::IntMember(*data, "pageNum");
        list->pageSize = wevrin::IntMember(*data, "pageSize");
        list->totalRows = wevrin::IntMember(*data, "totalRows");
        for (const nlohmann::json& element : json_bounds::BoundedList(data->at("configList"))) {
            stNetConfigInfo item;
            item.id = wevrin::Int64Member(element, "id");
            item.userId = wevrin::Int64Member(element, "userId");
            item.phoneUuid = element.at("phoneUuid").get<std::string>();
            item.devUuid = element.at("devUuid").get<std::string>();
            item.configName = Utf8ToAnsi(element.at("configName").get<std::string>());
            item.configJson = element.at("configJson").get<std::string>();
            list->items.push_back(std::move(item));
        }
        m_pConfigList = std::move(list);
        *ppList = m_pConfigList.get();
        return true;
    });
}

bool CWevrin::AddBaseProfile(const stNetAddConfigParam* pParam, int64_t* pId) {
    CScopeLog trace("CWevrin::AddBaseProfile");
    if (!pParam || !pId) return false;
    nlohmann::json body = {{"configJson", pParam->configJson},           {"configName", pParam->configName},
                           {"configType", pParam->configType},           {"devUuid", pParam->devUuid},
                           {"firmwareVersion", pParam->firmwareVersion}, {"phoneUuid", pParam->phoneUuid}};
    std::optional<nlohmann::json> data = wevrin::PostJson("addConfig", body);
    if (!data) return false;
    return wevrin::ReadReply("CWevrin::AddBaseProfile", [&] {
        *pId = wevrin::Int64Member(*data, "id");
        return true;
    });
}

bool CWevrin::ChangeBaseProfile(int64_t id, const std::string& strConfigJson) {
    CScopeLog trace("CWevrin::ChangeBaseProfile");
    nlohmann::json body = {{"configJson", strConfigJson}, {"id", id}};
    return wevrin::DataIsTrue("CWevrin::ChangeBaseProfile", wevrin::PostJson("changeConfig", body));
}

bool CWevrin::RenameBaseProfile(int64_t id, const std::string& strName) {
    CScopeLog trace("CWevrin::RenameBaseProfile");
    nlohmann::json body = {{"configName", strName}, {"id", id}};
    return wevrin::DataIsTrue("CWevrin::RenameBaseProfile", wevrin::PostJson("renameConfig", body));
}

bool CWevrin::DeleteBaseProfile(int64_t id) {
    CScopeLog trace("CWevrin::DeleteBaseProfile");
    return wevrin::DataIsTrue("CWevrin::DeleteBaseProfile",
                              wevrin::PostForm("delConfig", {{"id", std::to_string(id)}}));
}
