#include "app/SupportPackage.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <unzip.h>
#include <zlib.h>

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
    std::string archive;
};

// Why the unpacked tree may not be moved into place: anything in it that is neither a plain file nor
// a folder (a link, a device, a pipe), whatever the archive said about it. Links are not followed.
std::string StagedTreeFault(const fs::path& top) {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(top, ec))) return "no package folder unpacked";
    for (auto it = fs::recursive_directory_iterator(top, fs::directory_options::none, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::file_status status = fs::symlink_status(it->path(), ec);
        if (ec) break;
        if (!fs::is_regular_file(status) && !fs::is_directory(status))
            return it->path().string() + ": neither a file nor a folder";
    }
    return ec ? "the unpacked tree cannot be read: " + ec.message() : std::string();
}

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
    const std::string fault = code == 0 ? StagedTreeFault(unpacked) : "unpacking failed";
    if (fault.empty()) {
        fs::remove_all(target, ec);
        fs::rename(unpacked, target, ec);
        if (ec) LogPrintfA("support package not moved into place: %s", ec.message());
    } else {
        // The archive goes too, so that the next start fetches it again instead of trusting it.
        LogPrintfA("support package refused (%d, %s): %s", code, fault, staging.folder);
        if (code == 0) fs::remove(staging.archive, ec);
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

namespace {

using ZipCloser = std::unique_ptr<void, int (*)(unzFile)>;

// The name an unpacker may take instead of the stored one: the UTF-8 name of the Info-ZIP Unicode
// path field (0x7075: version 1, the stored name's CRC, the name) among the central extra fields.
std::string UnicodePathOf(const unsigned char* extra, size_t size) {
    for (size_t at = 0; at + 4 <= size;) {
        const unsigned tag = extra[at] | (extra[at + 1] << 8);
        const size_t length = extra[at + 2] | (extra[at + 3] << 8);
        if (at + 4 + length > size) break;
        if (tag == 0x7075 && length > 5) return std::string(reinterpret_cast<const char*>(extra + at + 9), length - 5);
        at += 4 + length;
    }
    return std::string();
}

// Why an entry name may not be unpacked below the program folder; empty when it may.
std::string EntryNameFault(const std::string& entry, const std::string& strTopFolder) {
    if (entry.find('\0') != std::string::npos) return "entry with a NUL in its name";
    if (entry.find('\\') != std::string::npos || entry.find(':') != std::string::npos)
        return "entry " + entry + ": a separator or drive";
    if (entry.rfind(strTopFolder + "/", 0) != 0 && entry != strTopFolder)
        return "entry " + entry + ": outside " + strTopFolder;
    for (const auto& part : fs::path(entry))
        if (part == ".." || part == ".") return "entry " + entry + ": a relative step";
    return std::string();
}

// Walks the archive's central directory, handing each entry's info, stored name and the other names an
// unpacker may take for it (the Unicode path fields of the central and the local header) to `visit`,
// which returns why it refuses one (empty to go on). An entry this reader cannot open is refused: its
// local header could not be checked. Why the walk stopped; empty when every entry passed.
template <typename Visit> std::string EachEntry(const std::string& strArchive, Visit&& visit) {
    unzFile zip = unzOpen64(strArchive.c_str());
    if (!zip) return "not a zip archive";
    ZipCloser closer(zip, &unzClose);
    int rc = unzGoToFirstFile(zip);
    if (rc != UNZ_OK) return "an empty archive";
    for (; rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[1024] = {};
        std::vector<unsigned char> extra(65536);
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, extra.data(), uLong(extra.size()), nullptr,
                                    0) != UNZ_OK)
            return "an unreadable entry";
        if (info.size_filename >= sizeof name - 1) return "an overlong entry name";
        const std::string entry(name, info.size_filename);
        std::vector<std::string> otherNames;
        otherNames.push_back(UnicodePathOf(extra.data(), std::min<size_t>(info.size_file_extra, extra.size())));
        if (unzOpenCurrentFile(zip) != UNZ_OK) return "entry " + entry + ": cannot be opened";
        const int local = unzGetLocalExtrafield(zip, extra.data(), unsigned(extra.size()));
        unzCloseCurrentFile(zip);
        if (local < 0) return "entry " + entry + ": an unreadable local header";
        otherNames.push_back(UnicodePathOf(extra.data(), size_t(local)));
        const std::string why = visit(info, entry, otherNames);
        if (!why.empty()) return why;
    }
    return rc == UNZ_END_OF_LIST_OF_FILE ? std::string() : "a damaged directory";
}

bool IsFolderEntry(const std::string& entry) {
    return !entry.empty() && entry.back() == '/';
}

uLong FileCrc(const fs::path& path, uint64_t& size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    size = 0;
    std::ifstream in(path, std::ios::binary);
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer), static_cast<uInt>(in.gcount()));
        size += static_cast<uint64_t>(in.gcount());
    }
    return crc;
}

} // namespace

bool SupportArchiveIsSafe(const std::string& strArchive, const std::string& strTopFolder, std::string* pstrWhy) {
    const std::string why = EachEntry(strArchive, [&](const unz_file_info64& info, const std::string& entry,
                                                      const std::vector<std::string>& otherNames) {
        // The unpacker may take any of the names: every one must stay in the package's folder.
        std::string fault = EntryNameFault(entry, strTopFolder);
        for (const std::string& other : otherNames)
            if (fault.empty() && !other.empty()) fault = EntryNameFault(other, strTopFolder);
        if (!fault.empty()) return fault;
        const unsigned mode = static_cast<unsigned>(info.external_fa >> 16);
        if ((mode & S_IFMT) != 0 && (mode & S_IFMT) != S_IFREG && (mode & S_IFMT) != S_IFDIR)
            return "entry " + entry + ": neither a file nor a folder";
        return std::string();
    });
    if (why.empty()) return true;
    if (pstrWhy) *pstrWhy = why;
    return false;
}

bool SupportFolderMatchesArchive(const std::string& strArchive, const std::string& strProgramFolder) {
    const std::string why = EachEntry(strArchive, [&](const unz_file_info64& info, const std::string& entry,
                                                      const std::vector<std::string>&) {
        std::error_code ec;
        const fs::path path = fs::path(strProgramFolder) / entry;
        const fs::file_status status = fs::symlink_status(path, ec);
        if (IsFolderEntry(entry)) return fs::is_directory(status) ? std::string() : entry + ": missing";
        if (!fs::is_regular_file(status)) return entry + ": missing";
        uint64_t size = 0;
        if (FileCrc(path, size) != info.crc || size != info.uncompressed_size) return entry + ": changed";
        return std::string();
    });
    if (!why.empty()) LogPrintfA("support package differs from its archive: %s", why);
    return why.empty();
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
    // folder has gone from the program folder since or no longer holds what the archive does.
    if (web_service::FileHasDigest(m_strArchivePath, md5)) {
        LogPrintfA("%s: %s is current", m_package.name, name);
        if (SupportFolderMatchesArchive(m_strArchivePath, ProgramFolder())) return false;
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
    stStaging staging{ProgramFolder() + ".staging-" + package.topFolder + id, package.topFolder, ProgramFolder(),
                      strArchive};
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
