#pragma once
// The web-service replies: the envelope {code, msg, data} checked, then "data" read into the result
// record of the kind. A reply is a success only when "code" equals the number 0. A malformed or
// incomplete reply gives false, never an exception: the record then holds what was read before the
// failing member (a list the entries before the failing element).
#include <string>

#include "web/WebResults.h"

class CJsonParser {
public:
    static bool ParseJson_CheckData(std::string strJson);
    static bool ParseJson_GetFirmwareList_Result(std::string strJson, stFirmwareListInfo* pResult);
    static bool ParseJson_UserLogin_Result(std::string strJson, stUserLoginResult* pResult);
    static bool ParseJson_Regist_Result(std::string strJson, stCommonResult* pResult);
    static bool ParseJson_GetConfigList_Result(std::string strJson, stConfigListInfo* pResult);
    static bool ParseJson_GetMacroList_Result(std::string strJson, stMacroListInfo* pResult);
    static bool ParseJson_RenameConfig_Result(std::string strJson, stCommonResult* pResult);
    static bool ParseJson_DeleteConfig_Result(std::string strJson, stCommonResult* pResult);
    static bool ParseJson_AddConfig_Result(std::string strJson, stAddConfigResult* pResult);
    static bool ParseJson_ChangeConfig_Result(std::string strJson, stCommonResult* pResult);
    static bool ParseJson_ShareConfig_Result(std::string strJson, stShareConfigResult* pResult);
    static bool ParseJson_ImportShareConfig_Result(std::string strJson, stImportShareConfigResult* pResult);
    static bool ParseJson_DeleteMacro_Result(std::string strJson, stCommonResult* pResult);
    static bool ParseJson_AddMacro_Result(std::string strJson, stAddMacroResult* pResult);
    static bool ParseJson_ChangeMacro_Result(std::string strJson, stCommonResult* pResult);
};
