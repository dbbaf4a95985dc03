#pragma once
// The result records of the web-service replies. Every record but the IP information begins with the
// reply's "code" and "msg". Ids are 64-bit wherever they are stored. Texts are narrow UTF-8 unless a
// field says otherwise.
#include <cstdint>
#include <string>
#include <vector>

#include "profile/ConfigRecords.h" // stConfigInfo
#include "profile/MacroRecords.h"  // stMacroInfo

struct stCommonResult {
    int code = 0;
    std::string msg;
    bool data = false;
};

struct stShareConfigResult {
    int code = 0;
    std::string msg;
    std::string shareCode;
};

struct stUserLoginResult {
    int code = 0;
    std::string msg;
    bool result = false;
    int64_t userid = 0;
    std::string email;
};

struct stFirmwareInfo {
    int64_t int_id = 0;
    int int_deviceId = 0;
    int int_versions = 0;
    std::string string_versions;
    std::wstring wstring_versions;
    std::string string_contentCn;
    std::string string_contentEn;
    std::string string_contentJp;
    std::string string_contentKr;
    std::wstring wstring_contentCn;
    std::wstring wstring_contentEn;
    std::wstring wstring_contentJp;
    std::wstring wstring_contentKr;
    std::string string_releaseDate;
    std::wstring wstring_releaseDate;
    int64_t int64_createTime = 0;
    bool bool_isPriv = false;
    std::string string_testSerialNo;
    std::wstring wstring_testSerialNo;
    std::string string_deviceName;
    std::string string_binUrl;
    std::string string_fotUrl;
    std::string string_ufw1Url;
    std::string string_ufw2Url;
};

struct stFirmwareListInfo {
    int code = 0;
    std::string msg;
    std::vector<stFirmwareInfo> vector_structFirmwareInfo;
};

struct stConfigListInfo {
    int code = 0;
    std::string msg;
    int pageNum = 0;
    int pageSize = 0;
    int totalRows = 0;
    std::vector<stConfigInfo> configList;
};

struct stMacroListInfo {
    int code = 0;
    std::string msg;
    int pageNum = 0;
    int pageSize = 0;
    int totalRows = 0;
    std::vector<stMacroInfo> macroList;
};

struct stAddConfigResult {
    int code = 0;
    std::string msg;
    int64_t id = 0;
    int64_t userId = 0;
    std::string phoneUuid;
    std::string devUuid;
    std::string configName;
    std::string configJson;
    int configType = 1;
    bool activation = false;
    std::string firmwareVersion;
};

struct stImportShareConfigResult : stAddConfigResult {
    std::string shareCode;
    int64_t dueTime = 0;
    int downNum = 0;
    int64_t lastDownTime = 0;
    int status = 0;
    std::string deviceModel;
    std::string kvzrVersion;
    int kvzrVersionNumber = 53;
    int crc = 0;
    int len = 0;
};

struct stAddMacroResult {
    int code = 0;
    std::string msg;
    int64_t id = 0;
    std::string phoneUuid;
    std::string devUuid;
    int64_t userId = 0;
    int inUse = 0;
    int runKey = 1;
    int isRepeat = 0;
    int64_t repeatTime = 100;
    std::string runKeyName;
    std::string macroName;
    std::string macroJson;
};
