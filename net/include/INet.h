#pragma once
// The network library's interface and the records it hands out and takes, shared by the library and
// the user-interface library. The slot order of INet is the contract between the two: never add,
// remove or reorder a slot.
//
// Records handed out (firmware and upgrade-file arrays, lists, texts) stay owned by the library: they
// remain valid until the next call of the same operation or the object's destruction. Narrow texts
// are UTF-8 (the ANSI code page); wide fields are NUL-terminated inside their width.
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

// ---- firmware

// One firmware entry of the web service's list.
struct stNetFirmwareInfo {
    wchar_t strVersions[32];
    wchar_t strReleaseDate[16];
    wchar_t strContentCn[2048];
    wchar_t strContentEn[2048];
    wchar_t strContentJp[2048];
    wchar_t strContentKr[2048];
    int nIsPriv;
    wchar_t strTestSerialNo[32];
    wchar_t strDeviceName[64];
    wchar_t strBinUrl[512]; // "fotUrl" when the entry has one, else "binUrl"
    wchar_t strUfw1Url[512];
    wchar_t strUfw2Url[512];
};

// One file to download and write to the controller.
struct stNetUpgradeFile {
    wchar_t strFileType[16]; // "bin", "fot" or "ufw"
    wchar_t strFileURL[256]; // the download address; the downloader replaces it with the local path
    int nChipType;           // -1 for bin and fot; 1 or 2 for the two UFW images
};

// A window that answers WM_UPGRADE_PROGRESS with this value ends the download that sent it (the
// operation then fails); a download also ends when its message window is destroyed.
constexpr LRESULT kNetDownloadAbort = 0x41424F52;

// ---- account, address and IP

struct stNetRegisterParam {
    std::string devUuid;
    std::string devModel;
    std::string email;
    std::string userPass;
    std::string checkCode;
};

struct stNetLoginParam {
    std::string phoneUuid;
    std::string phoneModel;
    std::string phoneVersion;
    std::string appVersion;
    std::wstring phoneLocation;
    std::string email;
    std::string userPass;
    int64_t userId = -1; // written by UserLogin: the account's id, -1 when the reply has none
};

// The public address and location as the IP-lookup page gives them (its own code page, GBK).
struct stNetIpInfo {
    char ip[32];
    char location[128];
};

// ---- configurations

// One shared configuration or macro as the import delivers it. It crosses the library boundary, so
// its texts are fixed arrays; configJson is borrowed (after an import it points at a text the library
// owns) and may be null.
struct stNetSharedConfig {
    int configType = 0;
    char phoneUuid[64] = {};
    char devUuid[64] = {};
    char configName[128] = {};
    char firmwareVersion[16] = {};
    char deviceModel[16] = {};
    char kvzrVersion[16] = {};
    const char* configJson = nullptr;
    uint16_t crc = 0;
    int len = 0; // the configuration's image length: 240, 280 or 484
};

struct stNetImportParam {
    std::string phoneUuid;
    std::string devUuid;
    std::string shareCode;
};

struct stNetConfigListParam {
    std::string phoneUuid;
    std::string devUuid;
    std::string firmwareVersion;
    int pageNum = 1;
    int configType = 1;
    int64_t userId = -1; // -1: none (sent as null)
};

struct stNetConfigInfo {
    int64_t id = 0;
    int64_t userId = 0;
    std::string phoneUuid;
    std::string devUuid;
    std::string configName;
    std::string configJson;
    std::string firmwareVersion;
    std::string kvzrVersion = "0";
    int nKvzrVersion = 0;
};

struct stNetConfigList {
    int pageNum = 0;
    int pageSize = 0;
    int totalRows = 0;
    std::vector<stNetConfigInfo> items;
};

struct stNetAddConfigParam {
    int configType = 1;
    std::string phoneUuid;
    std::string devUuid;
    std::string configName;
    std::string configJson;
    std::string firmwareVersion;
};

// ---- macros

struct stNetMacroListParam {
    std::string phoneUuid;
    std::string devUuid;
    int pageNum = 1;
    int64_t userId = -1; // -1: none (sent as null)
};

struct stNetMacroInfo {
    int64_t id = 0;
    int64_t userId = 0;
    int inUse = 0;
    int runKey = 0;
    int isRepeat = 0;
    int repeatTime = 0;
    std::string runKeyName;
    std::string phoneUuid;
    std::string devUuid;
    std::string macroName;
    std::string macroJson;
};

struct stNetMacroList {
    int pageNum = 0;
    int pageSize = 0;
    int totalRows = 0;
    std::vector<stNetMacroInfo> items;
};

struct stNetAddMacroParam {
    int inUse = 0;
    int runKey = 0;
    int isRepeat = 0;
    int repeatTime = 0;
    std::string runKeyName;
    std::string phoneUuid;
    std::string devUuid;
    std::string macroName;
    std::string macroJson;
};

struct stNetChangeMacroParam {
    int64_t id = 0;
    int inUse = 0;
    int runKey = 0;
    int isRepeat = 0;
    int repeatTime = 0;
    std::string runKeyName;
    std::string macroName;
    std::string macroJson;
};

// ---- the interface

class INet {
public:
    virtual ~INet() = default;

    // Firmware list, file information and download.
    virtual bool GetFirmwareList(const wchar_t* strDevName, const wchar_t* strVerNum,
                                 stNetFirmwareInfo** ppInfos, unsigned int* pCount) = 0;
    // The file's MD5 as 32 upper-case hexadecimal digits (valid until the next call) and its size.
    virtual bool GetHttpFileInfo(const std::string& strUrl, const char** szMD5,
                                 unsigned long long* ullFileSize) = 0;
    // Downloads into the temporary folder's sub-folder strSaveDir, sending WM_UPGRADE_PROGRESS to
    // hMsgWnd, and checks the file's MD5; chFileName receives the local path (nBufSize characters
    // with its terminator, at most MAX_PATH). A file that fails its checks is removed.
    virtual bool HttpDownload(HWND hMsgWnd, const std::string& strUrl, const std::string& strSaveDir,
                              int nFileIndex, wchar_t* chFileName, int nBufSize) = 0;
    virtual bool IsNetworkConnected() = 0;
    virtual bool GetUpgradeFiles(const wchar_t* strDevName, const wchar_t* strVerNum,
                                 stNetUpgradeFile** ppFiles, int* pCount) = 0;

    // Account, address and IP.
    virtual const char* GetAdapterMac() = 0;
    virtual bool RegisterDeivice(const stNetRegisterParam* pParam) = 0;
    virtual bool UserLogin(stNetLoginParam* pParam) = 0;
    virtual bool GetIpInfo(stNetIpInfo* pInfo) = 0;

    // Configurations.
    virtual bool ImportBaseProfile(const stNetImportParam* pParam, stNetSharedConfig* pConfig) = 0;
    virtual bool ShareBaseProfile(const stNetSharedConfig* pConfig, const char** ppShareCode) = 0;
    virtual bool QueryConfigList(const stNetConfigListParam* pParam, stNetConfigList** ppList) = 0;
    virtual bool AddBaseProfile(const stNetAddConfigParam* pParam, int64_t* pId) = 0;
    virtual bool ChangeBaseProfile(int64_t id, const std::string& strConfigJson) = 0;
    virtual bool RenameBaseProfile(int64_t id, const std::string& strName) = 0;
    virtual bool DeleteBaseProfile(int64_t id) = 0;
    virtual bool ImportBaseProfileInfo(const stNetImportParam* pParam, stNetSharedConfig* pConfig) = 0;
    virtual bool ShareBaseProfileEx(const stNetSharedConfig* pConfig, const char** ppShareCode) = 0;

    // Macros.
    virtual bool QueryMacroList(const stNetMacroListParam* pParam, stNetMacroList** ppList) = 0;
    virtual bool AddMacro(const stNetAddMacroParam* pParam, int64_t* pId) = 0;
    virtual bool ChangeMacro(const stNetChangeMacroParam* pParam) = 0;
    virtual bool DeleteMacro(int64_t id) = 0;
};

// The library's two exports, by ordinal: 1 CreateWevrin, 2 DestroyWevrin.
typedef INet* (*PFN_CreateWevrin)(HWND hWnd);
typedef void (*PFN_DestroyWevrin)(INet* pNet);
