#pragma once
// What CrashSender and BugReport share: asking the user, packing a report and posting it.
#include <optional>
#include <string>
#include <vector>

namespace crashsender {

// What the box that asks says, in the user's language.
struct AskTexts {
    std::string title;
    std::string question;
    std::string send;
    std::string dontSend;
};
// The texts of the language file the program keeps in its folder for the user's language; English for
// each text the file lacks (or all of them, without the file). "%s" in the title is the program's name.
AskTexts ReadAskTexts(const std::string& languageFile, const std::string& app);
// "crashrpt_lang.ini" in the folder of the running report program (the program folder).
std::string LanguageFileBesideProgram();

// The user's choice: "--send" or "--no-send" on the command line; else, on a desktop session, a box
// listing what would be sent; else the environment (WIN32_CRASH_SEND=yes|no), and no by default.
bool AskToSend(const std::vector<std::string>& args, const AskTexts& texts, const std::string& listing);
bool HasDisplay();

struct ZipEntry {
    std::string path; // the file
    std::string name; // its name inside the zip
};
// Writes the zip; false (and no file) when one of the files cannot be read.
bool WriteZip(const std::string& zipPath, const std::vector<ZipEntry>& entries, std::string* error);

// A multipart POST of the file as the field "crashrpt"; https is verified. True for HTTP 200.
bool PostReport(const std::string& url, const std::string& filePath, std::string* error);

// True when the URL's host is one the build's test CA is trusted for (its loopback hosts).
bool TestCaTrustedFor(const std::string& url);

// True for an http or https address without blanks.
bool IsReportUrl(const std::string& url);

// The value of "key=value" lines.
std::optional<std::string> ReadSetting(const std::string& file, const std::string& key);

} // namespace crashsender
