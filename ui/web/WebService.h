#pragma once
// The user-interface library's HTTP client: the application's version file and installer, file
// downloads and the IP-lookup page, through the common library's transfers. Every operation is
// synchronous and keeps no state; error texts name the failing step and operation.
#include <cstdint>
#include <string>

#include "web/WebRequestRecords.h"
#include "web/WebResults.h"

// The application's update information, from the version file of the edition's file host.
struct stUpdateInfo {
    std::string LastVersion;
    std::string LastVersionURL;
    std::string LastVersionMD5;
    std::string UserMinVersion;
    std::string UpdateInfo_zh_cn;
    std::string UpdateInfo_zh_tw;
    std::string UpdateInfo_zh_hk;
    std::string UpdateInfo_en_us;
    std::string UpdateInfo_ko_KR;
    std::string UpdateInfo_ja_JP;
    bool newVersion = false;
    bool mustUpdate = false;
};

// The public address and location as the IP-lookup page gives them.
struct stIpInfo {
    std::string strIP;
    std::wstring wstrIP;
    std::string strLocation;
    std::wstring wstrLocation;
};

namespace web_service {

// Where the client goes: the build's hosts unless a test points it elsewhere. Thread-safe.
struct Hosts {
    std::string serviceUrl;  // "http://host:8080/dev/"
    std::string fileHost;    // "https://host:8443", version files of both editions
    std::string ipLookupUrl; // the IP-lookup page
};
Hosts GetHosts();
void SetHosts(const Hosts& hosts);
void ResetHosts();

// True when the file's MD5 is the hexadecimal text (case ignored); false when it cannot be read.
bool FileHasDigest(const std::string& strPath, const std::string& strMD5);
// The version file's address for an edition (0 the maker's, 1 the partner's); empty for any other.
std::string VersionFileUrl(int edition);
// The URL followed by "?", 5 to 20 random lower-case letters, "=" and the local time stamp with ':'
// and ' ' made '_' (appended even when the URL has a query already).
std::string WithCacheBustingQuery(const std::string& url);
// The multipart body of a deletion: the one field "id" with the id in signed decimal.
std::string MultipartIdBody(const std::string& boundary, int64_t id);
// The address and location between the page's first ": " and the "<br>" after it; false when there
// are not two words there.
bool ParseIpPage(const std::string& page, stIpInfo& info, std::string* pstrError);
// The version file's four values and six release-note blocks; false, with the error text, when a value
// is missing (the values before it are stored).
bool ParseVersionFile(const std::wstring& strPath, stUpdateInfo& info, std::string& strError);

} // namespace web_service

class CWebService {
public:
    // The version file of the edition named in Skin.ini [General] Skin (0 unless set).
    static bool GetUpdateInfo(stUpdateInfo* pInfo, std::string& strError);
    // The installer named by LastVersionURL, saved in the program folder's "Downloads" folder under the
    // URL's last segment, which must be a plain file name; strLocalPath receives the path.
    static bool DownloadSetupExe(const stUpdateInfo* pInfo, std::string& strLocalPath, std::string& strError);
    // The URL saved to the file (its folders made first; an existing file replaced).
    static bool DownloadToFile(const std::string& strUrl, const std::string& strLocalFileName,
                               std::string& strError);
    static bool GetIpInfo(stIpInfo* pInfo, std::string& strError);

    // The web service's calls: the body posted to the call's path, the reply read into the record.
    // False when the body cannot be written, the post fails, the reply is empty or its parser refuses
    // it; the error text is left alone. Calls that name the computer (phoneUuid) are not sent without
    // it.
    static bool GetFirmwareList(stStringPair request, stFirmwareListInfo* pResult, std::string& strError);
    static bool UserLogin(stUserLoginParam request, stUserLoginResult* pResult, std::string& strError);
    static bool Regist(stRegistParam request, stCommonResult* pResult, std::string& strError);
    static bool GetConfigList(stGetConfigListParam request, stConfigListInfo* pResult, std::string& strError);
    static bool GetMacroList(stGetMacroListParam request, stMacroListInfo* pResult, std::string& strError);
    static bool RenameConfig(stIdTextParam request, stCommonResult* pResult, std::string& strError);
    static bool DeleteConfig(long long id, stCommonResult* pResult, std::string& strError);
    static bool AddConfig(stAddConfigParam request, stAddConfigResult* pResult, std::string& strError);
    static bool ChangeConfig(stIdTextParam request, stCommonResult* pResult, std::string& strError);
    static bool ShareConfig(stShareConfigParam request, stShareConfigResult* pResult, std::string& strError);
    static bool ImportShareConfig(stImportShareConfigParam request, stImportShareConfigResult* pResult,
                                  std::string& strError);
    static bool DeleteMacro(long long id, stCommonResult* pResult, std::string& strError);
    static bool AddMacro(stAddMacroParam request, stAddMacroResult* pResult, std::string& strError);
    static bool ChangeMacro(stChangeMacroParam request, stCommonResult* pResult, std::string& strError);
};
