// The crash report programs ask in the user's language: the program folder holds a text file for every
// language the interface offers, and the box takes its texts from the one copied beside the programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "report_sender.h"

namespace {

namespace fs = std::filesystem;

struct stLanguageCase {
    const char* file;
    const char* title;
    const char* send;
};

const stLanguageCase kShipped[] = {
    {"crashrpt_lang_EN.ini", "Veltrano Error Report", "Send"},
    {"crashrpt_lang_ZH-CN.ini", "Veltrano 错误报告", "发送"},
    {"crashrpt_lang_JA.ini", "Veltrano エラーレポート", "送信"},
    {"crashrpt_lang_KO.ini", "Veltrano 오류 보고서", "보내기"},
};

TEST(CrashReportTexts, EachShippedLanguageFileGivesTheBoxItsOwnTexts) {
    const fs::path folder = fs::path(PROGRAM_DIR) / "Cr_lang_files";
    const crashsender::AskTexts english = crashsender::ReadAskTexts("", "Veltrano");
    for (const stLanguageCase& c : kShipped) {
        const fs::path file = folder / c.file;
        ASSERT_TRUE(fs::is_regular_file(file)) << file << " is not shipped";
        const crashsender::AskTexts texts = crashsender::ReadAskTexts(file.string(), "Veltrano");
        EXPECT_EQ(texts.title, c.title) << c.file;
        EXPECT_EQ(texts.send, c.send) << c.file;
        EXPECT_FALSE(texts.dontSend.empty()) << c.file;
        EXPECT_EQ(texts.question.find('\r'), std::string::npos) << c.file;
        if (std::string(c.file) != "crashrpt_lang_EN.ini") {
            EXPECT_NE(texts.question, english.question) << c.file << " asks in English";
            EXPECT_NE(texts.dontSend, english.dontSend) << c.file;
        }
    }
}

TEST(CrashReportTexts, AMissingFileOrTextAsksInEnglishAndTheNameIsNeverAFormat) {
    const crashsender::AskTexts none = crashsender::ReadAskTexts("/nonexistent/crashrpt_lang.ini", "Korvane");
    EXPECT_EQ(none.title, "Korvane Error Report");
    EXPECT_EQ(none.send, "Send");
    EXPECT_EQ(none.dontSend, "Don't send");
    EXPECT_FALSE(none.question.empty());

    const fs::path partial = fs::temp_directory_path() / "crash_texts_partial.ini";
    std::ofstream(partial) << "[Texts]\nReportTitle=%s %d %n crashed\nSendButton=\n";
    const crashsender::AskTexts some = crashsender::ReadAskTexts(partial.string(), "100%s");
    EXPECT_EQ(some.title, "100%s %d %n crashed");
    EXPECT_EQ(some.send, "Send") << "an empty text is a missing one";
    fs::remove(partial);
}

TEST(CrashReportTexts, TheFileIsTheOneBesideTheRunningProgram) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(fs::path(crashsender::LanguageFileBesideProgram()), self.parent_path() / "crashrpt_lang.ini");
}

} // namespace
