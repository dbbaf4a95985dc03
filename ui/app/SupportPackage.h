#pragma once
// The support packages kept in the program folder from the file host: the burn tool and the
// required-information package. A small version file names the current archive and its MD5; the
// archive is fetched only when the one in the program folder is not that one, and a fetched archive
// is unpacked into a fresh staging folder, from which only the package's own top-level folder is
// moved into the program folder.
//
// What a version file names is outside data: the archive must be an https address on the configured
// file host with a plain ".zip" name, and an archive with an entry outside the package's folder
// (an absolute path, "..", a link, another top-level name) is refused and removed. The unpacker is
// another reader than the check's, so the unpacked tree is walked again before it is moved: anything
// in it but plain files and folders refuses the package and removes its archive. A current archive
// whose folder no longer matches it is unpacked again.
#include <string>

struct stSupportPackage {
    const char* name;          // for the log
    const char* versionPath;   // the version file's path on the file host
    const char* versionFile;   // the version file's name in the program folder
    const char* topFolder;     // the one top-level folder of the archive
};

extern const stSupportPackage kBurnToolPackage;
extern const stSupportPackage kRequiredInfoPackage;

// The archive's plain file name when the address is https on the file host and names a ".zip"; empty
// otherwise.
std::string SupportArchiveName(const std::string& strUrl, const std::string& strFileHost);

// True when every entry of the zip lies below topFolder/ as a plain file or folder, by its stored name
// and by the name of its Unicode path field alike.
bool SupportArchiveIsSafe(const std::string& strArchive, const std::string& strTopFolder, std::string* pstrWhy);

// True when every entry of the archive is in the program folder as it is in the archive: each folder a
// folder, each file a plain file of the same size and CRC.
bool SupportFolderMatchesArchive(const std::string& strArchive, const std::string& strProgramFolder);

// One package as one main window keeps it. Runs on the user-interface thread; the downloads run on
// the request worker, the unpacking on the task worker, which never calls back into the window.
class CSupportPackageUpdater {
public:
    explicit CSupportPackageUpdater(const stSupportPackage& package);

    // Queues the version file's download; its mission id is VersionMission().
    bool StartVersionFileDownload();
    // The version file's completion code. Reads and removes the version file and queues the archive's
    // download when a new archive is named; false when nothing was queued.
    bool OnVersionFileComplete(int nCode);
    // The archive's completion code; 0 queues the unpacking. False when nothing was queued.
    bool OnArchiveComplete(int nCode);

    const std::string& VersionMission() const { return m_strVersionMission; }
    const std::string& ArchiveMission() const { return m_strArchiveMission; }

    // Queues the checked unpacking of the archive into the program folder (through a staging folder).
    static bool InstallArchive(const std::string& strArchive, const stSupportPackage& package,
                               std::string* pstrMissionGuid);

private:
    const stSupportPackage& m_package;
    std::string m_strVersionMission;
    std::string m_strVersionPath;
    std::string m_strArchiveMission;
    std::string m_strArchivePath;
};
