#include "web/WebService.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "EasyCurl.h"
#include "HttpSettings.h"
#include "Ini.h"
#include "Log.h"
#include "Md5.h"
#include "StaticPubFunc.h"
#include "korvane_hosts.h"

namespace web_service {

namespace {

std::mutex g_hostsLock;

Hosts BuildHosts() {
    return {KORVANE_WEB_SERVICE_URL, KORVANE_FILE_HOST, KORVANE_IP_LOOKUP_URL};
}

// Made when the library loads, before the request worker, so that it is destroyed after the worker
// has been stopped: missions still running while the program ends read it.
Hosts g_hosts = BuildHosts();

Hosts& CurrentHosts() {
    return g_hosts;
}

std::string TimeStamp() {
    std::string stamp = CStaticPubFunc::GetLocalTimeStringA(2);
    CStaticPubFunc::ReplaceAllA(stamp, ":", "_");
    CStaticPubFunc::ReplaceAllA(stamp, " ", "_");
    return stamp;
}

std::string RandomLetters() {
    return CStaticPubFunc::GetRandomStringA(5, 20, 'a', 'z');
}

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

} // namespace

Hosts GetHosts() {
    std::lock_guard<std::mutex> lock(g_hostsLock);
    return CurrentHosts();
}

void SetHosts(const Hosts& hosts) {
    std::lock_guard<std::mutex> lock(g_hostsLock);
    CurrentHosts() = hosts;
}

void ResetHosts() {
    SetHosts(BuildHosts());
}

bool FileHasDigest(const std::string& strPath, const std::string& strMD5) {
    const std::string digest = GetFileMD5(AnsiToUnicode(strPath));
    if (digest.empty() || digest.size() != strMD5.size()) return false;
    return std::equal(digest.begin(), digest.end(), strMD5.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::string VersionFileUrl(int edition) {
    std::string host = GetHosts().fileHost;
    if (edition == 0) return host + "/Support/PC_app/Quelvar_LastVersionNo.zip";
    if (edition == 1) return host + "/Support/PC_APP/Morvessa_LastVersionNo.zip";
    return std::string();
}

std::string WithCacheBustingQuery(const std::string& url) {
    return url + "?" + RandomLetters() + "=" + TimeStamp();
}

std::string MultipartIdBody(const std::string& boundary, int64_t id) {
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n" + std::to_string(id) +
           "\r\n--" + boundary + "--\r\n";
}

bool ParseIpPage(const std::string& page, stIpInfo& info, std::string* pstrError) {
    std::string between = CStaticPubFunc::GetStringBetweenTwoStringFromString(page, ": ", pstrError, "<br>");
    if (between.empty()) return false;
    std::vector<std::string> parts;
    CStaticPubFunc::SplitStringA(between, parts, " ");
    if (parts.size() < 2) return false;
    info.strIP = parts[0];
    info.wstrIP = AnsiToUnicode(parts[0]);
    info.strLocation = parts[1];
    info.wstrLocation = AnsiToUnicode(parts[1]);
    return true;
}

bool ParseVersionFile(const std::wstring& strPath, stUpdateInfo& info, std::string& strError) {
    static const char kFailed[] = "Read version ini file failed\r\nCWebService::GetUpdateInfo";
    CIni ini(strPath.c_str());
    struct Key {
        const wchar_t* name;
        std::string stUpdateInfo::*field;
    };
    static const Key keys[] = {{L"LastVersion", &stUpdateInfo::LastVersion},
                               {L"LastVersionURL", &stUpdateInfo::LastVersionURL},
                               {L"LastVersionMD5", &stUpdateInfo::LastVersionMD5},
                               {L"UserMinVersion", &stUpdateInfo::UserMinVersion}};
    for (const Key& key : keys) {
        wchar_t buffer[260] = {};
        ini.GetString(L"VersionInfo", key.name, buffer, 260, L"");
        std::wstring value = buffer;
        if (CStaticPubFunc::TrimWString(value).empty()) {
            strError = kFailed;
            return false;
        }
        info.*key.field = UnicodeToAnsi(value);
    }
    BYTE* bytes = nullptr;
    DWORD size = 0;
    if (!CStaticPubFunc::ReadFileToBuffer(strPath, &bytes, &size)) {
        strError = kFailed;
        return false;
    }
    std::string text(reinterpret_cast<const char*>(bytes), size);
    delete[] bytes;
    struct Block {
        const char* language;
        std::string stUpdateInfo::*field;
    };
    static const Block blocks[] = {
        {"zh-cn", &stUpdateInfo::UpdateInfo_zh_cn}, {"zh-tw", &stUpdateInfo::UpdateInfo_zh_tw},
        {"zh-hk", &stUpdateInfo::UpdateInfo_zh_hk}, {"en-us", &stUpdateInfo::UpdateInfo_en_us},
        {"ko-KR", &stUpdateInfo::UpdateInfo_ko_KR}, {"ja-JP", &stUpdateInfo::UpdateInfo_ja_JP}};
    for (const Block& block : blocks) {
        std::string start = std::string("[LastVersionUpdateInfo_") + block.language + "]";
        std::string end = std::string("[LastVersionUpdateInfoEnd_") + block.language + "]";
        std::string notes;
        if (text.find(start) != std::string::npos)
            notes = CStaticPubFunc::GetStringBetweenTwoStringFromString(text, start, nullptr, end);
        info.*block.field = CStaticPubFunc::TrimString(notes);
    }
    return true;
}

} // namespace web_service

bool CWebService::GetUpdateInfo(stUpdateInfo* pInfo, std::string& strError) {
    CScopeLog trace("CWebService::GetUpdateInfo");
    if (!pInfo) return false;
    std::wstring iniPath = GetExeDir() + L"Skin.ini";
    LogPrintfW(L"ini file: %s", iniPath);
    int edition = CIni(iniPath.c_str()).GetInt(L"General", L"Skin", 0, 10);
    std::wstring localFile =
        GetExeDir() + AnsiToUnicode(web_service::TimeStamp() + web_service::RandomLetters() + ".ini");
    std::string url = web_service::VersionFileUrl(edition);
    LogPrintfA("EasyCurlDownloadVersionFile.DownLoad2File Before");
    EasyCurlDownload download;
    // Without a version address the transfer fails on the bare query.
    bool downloaded =
        download.DownLoad2File(web_service::WithCacheBustingQuery(url).c_str(), localFile.c_str());
    LogPrintfA("EasyCurlDownloadVersionFile.DownLoad2File After");
    if (!CStaticPubFunc::FileIsExist(localFile)) {
        strError = "CStaticPubFunc::FileIsExist is false\r\nCWebService::GetUpdateInfo";
        return false;
    }
    if (!downloaded) {
        DeleteFileW(localFile.c_str());
        strError = "EasyCurlDownloadVersionFile.DownLoad2File failed\r\nCWebService::GetUpdateInfo";
        return false;
    }
    bool result = web_service::ParseVersionFile(localFile, *pInfo, strError);
    DeleteFileW(localFile.c_str());
    return result;
}

bool CWebService::DownloadSetupExe(const stUpdateInfo* pInfo, std::string& strLocalPath,
                                   std::string& strError) {
    if (!pInfo) return false;
    std::string url = pInfo->LastVersionURL;
    std::string name = CStaticPubFunc::GetUrlFileName(url.substr(0, url.find_first_of("?#")));
    if (!web_service::IsPlainName(name)) {
        strError += "not a plain file name: " + name + "\r\nCWebService::DownloadSetupExe";
        return false;
    }
    std::wstring folder = GetExeDir() + L"Downloads/";
    CreateDirTree(folder);
    strLocalPath = UnicodeToAnsi(folder) + name;
    std::wstring path = AnsiToUnicode(strLocalPath);
    DeleteFileW(path.c_str());
    EasyCurlDownload download;
    if (!download.DownLoad2File(web_service::WithCacheBustingQuery(url).c_str(), path.c_str())) {
        // Half an installer is never left where it could be taken for one.
        DeleteFileW(path.c_str());
        strError += "\r\nCWebService::DownloadSetupExe";
        return false;
    }
    return true;
}

bool CWebService::DownloadToFile(const std::string& strUrl, const std::string& strLocalFileName,
                                 std::string& strError) {
    CScopeLog trace("CWebService::DownloadToFile");
    LogPrintfA("stringURL(%s)", common_http::MaskSecrets(strUrl));
    LogPrintfA("stringLocalFileNameToSave(%s)", strLocalFileName);
    std::wstring path = AnsiToUnicode(strLocalFileName);
    CStaticPubFunc::CreateFileDirectory(path);
    DeleteFileW(path.c_str());
    EasyCurlDownload download;
    if (!download.DownLoad2File(web_service::WithCacheBustingQuery(strUrl).c_str(), path.c_str())) {
        DeleteFileW(path.c_str()); // a partial file is never taken for the whole one
        strError += "\r\nCWebService::DownloadToFile";
        return false;
    }
    return true;
}

bool CWebService::GetIpInfo(stIpInfo* pInfo, std::string& strError) {
    CScopeLog trace("CWebService::GetIpInfo");
    if (!pInfo) return false;
    EasyCurlGet get;
    get.SetReplyLimit(64 * 1024); // a line of text in a small page
    if (!get.Get(web_service::GetHosts().ipLookupUrl.c_str())) return false;
    std::string page = get.GetResponse();
    LogPrintfA("stringReturn(%s)", page);
    if (page.empty()) return false;
    return web_service::ParseIpPage(page, *pInfo, &strError);
}
