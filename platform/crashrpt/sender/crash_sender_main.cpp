// CrashSender <report folder> <process id> [--send | --no-send]
// Started by the crash handler while the crashed process waits: packs the crash record with copies of
// the registered files of that process, asks the user and posts the zip to the report URL. The zip
// stays in the user's temporary folder when it is not sent.
#include <glob.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "crashrpt/report_folder.h"
#include "report_sender.h"
#include "screenshots.h"

namespace fs = std::filesystem;

namespace {

// Only files of the crashed process: log names carry ".<pid>." after their hour.
bool BelongsTo(const fs::path& file, const std::string& pid) {
    return file.filename().string().find("." + pid + ".") != std::string::npos;
}

std::vector<fs::path> Attachments(const fs::path& folder, const std::string& pid, std::string& manifest) {
    std::vector<fs::path> files;
    std::ifstream list(folder / CR_REPORT_FILES);
    for (std::string line; std::getline(list, line);) {
        const size_t tab = line.rfind('\t');
        const std::string pattern = tab == std::string::npos ? line : line.substr(tab + 1);
        glob_t found{};
        if (glob(pattern.c_str(), GLOB_NOSORT, nullptr, &found) == 0) {
            for (size_t i = 0; i < found.gl_pathc; ++i) {
                const fs::path file = found.gl_pathv[i];
                std::error_code ec;
                if (!fs::is_regular_file(fs::symlink_status(file, ec)) || !BelongsTo(file, pid)) continue;
                files.push_back(file);
                manifest += "file " + file.filename().string() + "\n";
            }
        }
        globfree(&found);
    }
    return files;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: CrashSender <report folder> <process id> [--send | --no-send]\n");
        return 64;
    }
    fs::path folder = fs::path(argv[1]).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path(); // given with its trailing '/'
    const std::string pid = argv[2];
    std::vector<std::string> args(argv + 3, argv + argc);
    const std::string settings = (folder / CR_REPORT_SETTINGS).string();
    const std::string url = crashsender::ReadSetting(settings, "url").value_or("");
    const std::string app = crashsender::ReadSetting(settings, "app").value_or("Application");
    if (crashsender::ReadSetting(settings, "pid").value_or("") != pid) {
        std::fprintf(stderr, "CrashSender: %s is not the report folder of process %s\n", folder.c_str(),
                     pid.c_str());
        return 65;
    }

    std::string manifest = "report of process " + pid + "\nrecord " CR_REPORT_RECORD "\n";
    const std::vector<fs::path> files = Attachments(folder, pid, manifest);
    std::vector<crashsender::ScreenshotRequest> requests;
    std::ifstream shotList(folder / CR_REPORT_SCREENSHOTS);
    for (crashsender::ScreenshotRequest r; shotList >> r.flags >> r.quality;)
        requests.push_back(r);
    std::vector<crashsender::Screenshot> shots;
    if (!requests.empty()) {
        std::string note = "screenshots: none (no display)\n";
        if (crashsender::HasDisplay())
            shots = crashsender::TakeScreenshots(std::stoul(pid), requests, folder.string(), &note);
        manifest += note;
        for (const auto& shot : shots)
            manifest += "picture " + shot.name + "\n";
    }
    std::ofstream(folder / "manifest.txt", std::ios::trunc) << manifest;

    std::vector<crashsender::ZipEntry> entries{{(folder / CR_REPORT_RECORD).string(), CR_REPORT_RECORD},
                                               {(folder / "manifest.txt").string(), "manifest.txt"}};
    for (const fs::path& file : files)
        entries.push_back({file.string(), "files/" + file.filename().string()});
    for (const auto& shot : shots)
        entries.push_back({shot.path, shot.name});
    const fs::path zip = folder.parent_path() / (folder.filename().string() + ".zip");
    std::string error;
    if (!crashsender::WriteZip(zip.string(), entries, &error)) {
        std::fprintf(stderr, "CrashSender: no report: %s\n", error.c_str());
        return 3;
    }
    if (!crashsender::AskToSend(args, crashsender::ReadAskTexts(crashsender::LanguageFileBesideProgram(), app),
                                manifest)) {
        std::printf("CrashSender: the report was not sent; it is kept at %s\n", zip.c_str());
        return 1;
    }
    if (!crashsender::PostReport(url, zip.string(), &error)) {
        std::printf("CrashSender: sending failed (%s); the report is kept at %s\n", error.c_str(),
                    zip.c_str());
        return 2;
    }
    std::printf("CrashSender: the report was sent to %s\n", url.c_str());
    fs::remove(zip);
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
