#pragma once
// The request records of the web-service requests, one per kind that carries a request. Texts are
// narrow UTF-8; the defaults are those every request starts from.
#include <cstdint>
#include <string>

#include "core/MissionRecords.h" // stStringPair

struct stDownloadToFileParam {
    std::string url;
    std::string localFileName; // full path of the file to write
    std::string md5;           // expected MD5 in hexadecimal; empty: no check
};

struct stRegistParam {
    std::string devUuid;
    std::string devModel;
    std::string email;
    std::string userPass;
    std::string checkCode;
    std::string currentVersion;
    std::string upgradeLastTime;
};

// The version of this application: sent at login, compared with the version file, shown to pages.
constexpr const char* kApplicationVersion = "1.0.4.2";

struct stUserLoginParam {
    std::string phoneUuid;
    std::string phoneModel = "PC";
    std::string phoneVersion;
    std::string appVersion = kApplicationVersion;
    std::string phoneLocation;
    std::string email;
    std::string userPass;
};

struct stGetConfigListParam {
    std::string phoneUuid;
    std::string devUuid;
    std::string firmwareVersion;
    int pageNum = 1;
    int configType = 1;
    int userId = -1;
};

// RenameConfig (text: the new name) and ChangeConfig (text: the configuration's JSON).
struct stIdTextParam {
    int64_t id = 0;
    std::string text;
};

struct stIdParam {
    int64_t id = 0;
};

struct stAddConfigParam {
    std::string phoneUuid;
    std::string devUuid;
    int configType = 1;
    std::string configName;
    std::string configJson;
    std::string firmwareVersion;
    std::string kvzrVersion;
    int kvzrVersionNumber = 0; // the same version as a number; kept, never sent
};

struct stShareConfigParam {
    std::string phoneUuid;
    std::string devUuid;
    int configType = 1;
    std::string configName;
    std::string configJson;
    std::string firmwareVersion;
    std::string deviceModel;
    std::string kvzrVersion;
};

struct stImportShareConfigParam {
    std::string phoneUuid;
    std::string devUuid;
    std::string shareCode;
};

struct stGetMacroListParam {
    std::string phoneUuid;
    std::string devUuid;
    int pageNum = 1;
    int userId = -1;
};

struct stAddMacroParam {
    std::string phoneUuid;
    std::string devUuid;
    int inUse = 0;
    int runKey = 23;
    int isRepeat = 0;
    int64_t repeatTime = 100;
    std::string macroName;
    std::string macroJson;
    std::string runKeyName = "M1";
};

struct stChangeMacroParam {
    int64_t id = 0;
    std::string phoneUuid;
    std::string devUuid;
    int inUse = 0;
    int runKey = 1;
    int isRepeat = 0;
    int64_t repeatTime = 100;
    std::string macroName;
    std::string macroJson;
    std::string runKeyName;
};
