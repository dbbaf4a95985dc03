#include "report_sender.h"

#include <SDL.h>

#include "sdl/sdl_init.h"
#include <curl/curl.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "korvane_hosts.h"

namespace crashsender {

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

AskTexts ReadAskTexts(const std::string& languageFile, const std::string& app) {
    auto text = [&](const char* key, const char* english) {
        const std::optional<std::string> value = ReadSetting(languageFile, key);
        return value && !value->empty() ? *value : std::string(english);
    };
    AskTexts texts{text("ReportTitle", "%s Error Report"),
                   text("ReportQuestion", "The program ended unexpectedly. Send this error report?"),
                   text("SendButton", "Send"), text("DontSendButton", "Don't send")};
    // The name goes in by replacement, never as a format: the file is not the program's to trust.
    if (const size_t at = texts.title.find("%s"); at != std::string::npos) texts.title.replace(at, 2, app);
    return texts;
}

std::string LanguageFileBesideProgram() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("crashrpt_lang.ini") : (self.parent_path() / "crashrpt_lang.ini").string();
}

bool AskToSend(const std::vector<std::string>& args, const AskTexts& texts, const std::string& listing) {
    for (const std::string& arg : args) {
        if (arg == "--send") return true;
        if (arg == "--no-send") return false;
    }
    if (HasDisplay() && platform::sdl::InitSubsystems(SDL_INIT_VIDEO)) {
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, texts.send.c_str()},
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, texts.dontSend.c_str()},
        };
        const std::string text = texts.question + "\n\n" + listing;
        SDL_MessageBoxData box{
            SDL_MESSAGEBOX_ERROR, nullptr, texts.title.c_str(), text.c_str(), 2, buttons, nullptr};
        int chosen = 0;
        if (SDL_ShowMessageBox(&box, &chosen) == 0) return chosen == 1;
    }
    const char* choice = std::getenv("WIN32_CRASH_SEND");
    return choice && std::string(choice) == "yes";
}

bool WriteZip(const std::string& zipPath, const std::vector<ZipEntry>& entries, std::string* error) {
    zipFile zip = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        if (error) *error = "cannot create " + zipPath;
        return false;
    }
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        std::ifstream in(entry.path, std::ios::binary);
        if (!in) {
            if (error) *error = "cannot read " + entry.path;
            ok = false;
            break;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        zip_fileinfo info{};
        ok =
            zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, bytes.size() >= 0xFFFFFFFFu) == ZIP_OK &&
            zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK &&
            zipCloseFileInZip(zip) == ZIP_OK;
        if (!ok) {
            if (error) *error = "cannot pack " + entry.name;
            break;
        }
    }
    if (zipClose(zip, nullptr) != ZIP_OK) ok = false;
    if (!ok) std::remove(zipPath.c_str());
    return ok;
}

// The build's test CA vouches for the loopback hosts of the build settings only; compared by the
// host the URL names, case aside.
bool TestCaTrustedFor(const std::string& url) {
    std::string host;
    if (CURLU* parsed = curl_url()) {
        char* part = nullptr;
        if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK && part) {
            host = part;
            curl_free(part);
        }
        curl_url_cleanup(parsed);
    }
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    if (host.empty()) return false;
    std::istringstream hosts(KORVANE_TEST_CA_HOSTS);
    for (std::string trusted; hosts >> trusted;)
        if (lower(trusted) == lower(host)) return true;
    return false;
}

bool IsReportUrl(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ') return false;
    return true;
}

bool PostReport(const std::string& url, const std::string& filePath, std::string* error) {
    if (!IsReportUrl(url)) {
        if (error) *error = "not an http or https address: " + url;
        return false;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* curl = curl_easy_init();
    if (!curl) {
        if (error) *error = "no transfer handle";
        return false;
    }
    curl_mime* mime = curl_mime_init(curl);
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_name(part, "crashrpt");
    curl_mime_filedata(part, filePath.c_str());
    curl_mime_type(part, "application/zip");
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // The build's extra authority (the stand-in service's), trusted beside the system's folder for
    // its loopback hosts only; no redirect is followed.
    const std::string extra = KORVANE_TEST_CA;
    if (!extra.empty() && TestCaTrustedFor(url) && std::ifstream(extra).good()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, extra.c_str());
        curl_easy_setopt(curl, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t count, void*) { return size * count; });
    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_mime_free(mime);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) {
        if (error) *error = *message ? message : curl_easy_strerror(code);
        return false;
    }
    if (status != 200) {
        if (error) *error = "the service answered HTTP " + std::to_string(status);
        return false;
    }
    return true;
}

std::optional<std::string> ReadSetting(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return std::nullopt;
}

} // namespace crashsender
