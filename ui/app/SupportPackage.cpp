#include "app/SupportPackage.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include <unzip.h>

#include "Ini.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "core/DoEverythingCenter.h"
#include "web/WebService.h"
#include "web/WebServiceAccessCenter.h"

namespace fs = std::filesystem;

const stSupportPackage kBurnToolPackage = {"burn tool", "/Firmware/Tool/BurnTool_LastVersionNo.zip",
                                           "BurnTool_LastVersionNo.ini", "BurnTool"};
const stSupportPackage kRequiredInfoPackage = {
    "required information", "/Support/PC_app/Informaiton_Client_Required_LastVersionNo.zip",
    "Informaiton_Client_Required_LastVersionNo.ini", "Informaiton_Client_Required"};

namespace {

std::string ProgramFolder() {
    return UnicodeToAnsi(CStaticPubFunc::GetExeDirectory());
}


std::string ReadValue(const std::string& iniPath, const wchar_t* key) {
    CIni ini(AnsiToUnicode(iniPath).c_str());
    wchar_t buffer[260] = {};
    ini.GetString(L"VersionInfo", key, buffer, 260, L"");
    return UnicodeToAnsi(buffer);
}

// An unpacking in flight: where it goes and what it may bring.
struct stStaging {
    std::string folder;
    std::string topFolder;
    std::string destination;
};

std::mutex g_stagingLock;
std::map<std::string, stStaging>& Stagings() {
    static std::map<std::string, stStaging> stagings;
    return stagings;
}

// On the task worker: the package's folder replaces the one in the program folder; the rest goes.
void OnUnpacked(std::string guid, int code, void*) {
    stStaging staging;
    {
        std::lock_guard<std::mutex> lock(g_stagingLock);
        auto it = Stagings().find(guid);
        if (it == Stagings().end()) return;
        staging = it->second;
        Stagings().erase(it);
    }
    std::error_code ec;
    const fs::path unpacked = fs::path(staging.folder) / staging.topFolder;
    const fs::path target = fs::path(staging.destination) / staging.topFolder;
    if (code == 0 && fs::is_directory(fs::symlink_status(unpacked, ec))) {
        fs::remove_all(target, ec);
        fs::rename(unpacked, target, ec);
        if (ec) LogPrintfA("support package not moved into place: %s", ec.message());
    } else {
        LogPrintfA("support package not unpacked (%d): %s", code, staging.folder);
    }
    fs::remove_all(staging.folder, ec);
}

void RegisterUnpackCallback() {
    static std::once_flag once;
    std::call_once(once, [] {
        CDoEverythingCenter::GetInstance()->RegisterCallbackNoticeCompleteUncompress("CSupportPackageUpdater",
                                                                                     &OnUnpacked, nullptr);
    });
}

} // namespace

std::string SupportArchiveName(const std::string& strUrl, const std::string& strFileHost) {
    const std::string host = strFileHost.size() && strFileHost.back() == '/' ? strFileHost.substr(0, strFileHost.size() - 1)
                                                                          : strFileHost;
    if (host.rfind("https://", 0) != 0 || strUrl.size() <= host.size() + 1 || strUrl.compare(0, host.size(), host) != 0 ||
        strUrl[host.size()] != '/')
        return "";
    if (strUrl.find_first_of("?#\\", host.size()) != std::string::npos) return "";
    const std::string name = CStaticPubFunc::GetUrlFileName(strUrl);
    const std::string ext = ".zip";
    if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) return "";
    if (name.find_first_of("/%") != std::string::npos || name[0] == '.') return "";
    return name;
}

bool SupportArchiveIsSafe(const std::string& strArchive, const std::string& strTopFolder, std::string* pstrWhy) {
    auto refuse = [&](const std::string& why) {
        if (pstrWhy) *pstrWhy = why;
        return false;
    };
    unzFile zip = unzOpen64(strArchive.c_str());
    if (!zip) return refuse("not a zip archive");
    std::unique_ptr<void, int (*)(unzFile)> closer(zip, &unzClose);
    int rc = unzGoToFirstFile(zip);
    if (rc != UNZ_OK) return refuse("an empty archive");
    for (; rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[1024] = {};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
            return refuse("an unreadable entry");
        const std::string entry(name);
        if (entry.size() >= sizeof name - 1) return refuse("an overlong entry name");
        if (entry.find('\\') != std::string::npos || entry.find(':') != std::string::npos)
            return refuse("entry " + entry + ": a separator or drive");
        if (entry.rfind(strTopFolder + "/", 0) != 0 && entry != strTopFolder)
            return refuse("entry " + entry + ": outside " + strTopFolder);
        for (const auto& part : fs::path(entry))
            if (part == ".." || part == ".") return refuse("entry " + entry + ": a relative step");
        const unsigned mode = static_cast<unsigned>(info.external_fa >> 16);
        if ((info.version >> 8) == 3 && (mode & S_IFMT) != 0 && (mode & S_IFMT) != S_IFREG && (mode & S_IFMT) != S_IFDIR)
            return refuse("entry " + entry + ": neither a file nor a folder");
    }
    if (rc != UNZ_END_OF_LIST_OF_FILE) return refuse("a damaged directory");
    return true;
}

CSupportPackageUpdater::CSupportPackageUpdater(const stSupportPackage& package) : m_package(package) {}

bool CSupportPackageUpdater::StartVersionFileDownload() {
    CScopeLog trace("CSupportPackageUpdater::StartVersionFileDownload");
    m_strVersionPath = ProgramFolder() + m_package.versionFile;
    return CWebServiceAccessCenter::DownloadToFile(web_service::GetHosts().fileHost + m_package.versionPath,
                                                   m_strVersionPath, m_strVersionMission, "");
}

bool CSupportPackageUpdater::OnVersionFileComplete(int nCode) {
    CScopeLog trace("CSupportPackageUpdater::OnVersionFileComplete");
    std::error_code ec;
    if (nCode != 0) {
        fs::remove(m_strVersionPath, ec);
        return false;
    }
    const std::string md5 = ReadValue(m_strVersionPath, L"LastVersionMD5");
    const std::string url = ReadValue(m_strVersionPath, L"LastVersionURL");
    fs::remove(m_strVersionPath, ec);
    if (md5.empty() || url.empty()) return false;
    const std::string name = SupportArchiveName(url, web_service::GetHosts().fileHost);
    if (name.empty()) {
        LogPrintfA("%s: the archive address is not a zip on the file host: not fetched", m_package.name);
        return false;
    }
    m_strArchivePath = ProgramFolder() + name;
    // The archive kept from the last time is the current one: it is unpacked already, unless its
    // folder has gone from the program folder since.
    if (web_service::FileHasDigest(m_strArchivePath, md5)) {
        LogPrintfA("%s: %s is current", m_package.name, name);
        if (fs::is_directory(fs::path(ProgramFolder()) / m_package.topFolder, ec)) return false;
        return InstallArchive(m_strArchivePath, m_package, nullptr);
    }
    return CWebServiceAccessCenter::DownloadToFile(url, m_strArchivePath, m_strArchiveMission, md5);
}

bool CSupportPackageUpdater::OnArchiveComplete(int nCode) {
    CScopeLog trace("CSupportPackageUpdater::OnArchiveComplete");
    if (nCode != 0) return false;
    return InstallArchive(m_strArchivePath, m_package, nullptr);
}

bool CSupportPackageUpdater::InstallArchive(const std::string& strArchive, const stSupportPackage& package,
                                            std::string* pstrMissionGuid) {
    CScopeLog trace("CSupportPackageUpdater::InstallArchive");
    std::string why;
    std::error_code ec;
    if (!SupportArchiveIsSafe(strArchive, package.topFolder, &why)) {
        LogPrintfA("%s: archive refused (%s) and removed", package.name, why);
        fs::remove(strArchive, ec);
        return false;
    }
    std::string id = CStaticPubFunc::CreateGuidString();
    for (char& c : id)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    stStaging staging{ProgramFolder() + ".staging-" + package.topFolder + id, package.topFolder, ProgramFolder()};
    fs::remove_all(staging.folder, ec);
    if (!fs::create_directory(staging.folder, ec)) return false;
    RegisterUnpackCallback();
    std::string guid;
    // Held across the queuing, so that the worker's notice finds the staging recorded.
    std::lock_guard<std::mutex> lock(g_stagingLock);
    CDoEverythingCenter::Uncompress(strArchive, staging.folder, &guid);
    Stagings()[guid] = staging;
    if (pstrMissionGuid) *pstrMissionGuid = guid;
    return true;
}
