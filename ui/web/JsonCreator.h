#pragma once
// The JSON bodies of the web-service requests: one flat object per request, members in ascending byte
// order of their keys, written compactly with non-ASCII UTF-8 as it stands. A text that is not valid
// UTF-8 gives an empty body, which the caller reports as a failed request.
#include <string>

#include "web/WebRequestRecords.h"

class CJsonCreator {
public:
    static std::string CreateJson_GetFirmwareList_PostParameter(stStringPair request);
    static std::string CreateJson_UserLogin_PostParameter(stUserLoginParam request);
    static std::string CreateJson_Regist_PostParameter(stRegistParam request);
    static std::string CreateJson_GetConfigList_PostParameter(stGetConfigListParam request);
    static std::string CreateJson_GetMacroList_PostParameter(stGetMacroListParam request);
    static std::string CreateJson_RenameConfig_PostParameter(stIdTextParam request);
    static std::string CreateJson_AddConfig_PostParameter(stAddConfigParam request);
    static std::string CreateJson_ChangeConfig_PostParameter(stIdTextParam request);
    static std::string CreateJson_ShareConfig_PostParameter(stShareConfigParam request);
    static std::string CreateJson_ImportShareConfig_PostParameter(stImportShareConfigParam request);
    static std::string CreateJson_AddMacro_PostParameter(stAddMacroParam request);
    static std::string CreateJson_ChangeMacro_PostParameter(stChangeMacroParam request);
};
