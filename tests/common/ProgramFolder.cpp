#include "ProgramFolder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>

#include "TempDir.h"

namespace common_test {
namespace {

std::unique_ptr<testing_support::TempDir> g_folder;
std::filesystem::path g_program;
std::filesystem::path g_temp;

class ProgramFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        g_folder = std::make_unique<testing_support::TempDir>();
        g_program = g_folder->path() / "bin";
        g_temp = g_folder->path() / "tmp";
        std::filesystem::create_directories(g_program);
        std::filesystem::create_directories(g_temp);
        setenv("TMPDIR", g_temp.c_str(), 1);
        platform::test::SetProcessImagePath((g_program / "Korvane").wstring());
    }
    void TearDown() override { g_folder.reset(); }
};

const auto* g_environment = ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment);

} // namespace

const std::filesystem::path& ProgramFolder() { return g_program; }
const std::filesystem::path& TempFolder() { return g_temp; }

std::vector<std::filesystem::path> ThreadLogFiles(DWORD tid) {
    std::vector<std::filesystem::path> files;
    std::string suffix = "." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(tid) + ".data";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(g_program / "Log", ec)) {
        std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

size_t CountInLogs(const std::string& text) {
    size_t n = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(g_program / "Log", ec)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
            ++n;
    }
    return n;
}

std::string ReadThreadLog(DWORD tid) {
    std::string all;
    for (const auto& file : ThreadLogFiles(tid)) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        all += s.str();
    }
    return all;
}

std::vector<std::string> ThreadLogLines(DWORD tid) {
    static const std::regex stamp(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3} - )");
    std::vector<std::string> lines;
    std::string all = ReadThreadLog(tid);
    size_t start = 0;
    for (size_t end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2) {
        std::string line = all.substr(start, end - start);
        std::smatch m;
        EXPECT_TRUE(std::regex_search(line, m, stamp)) << "no time stamp: " << line;
        lines.push_back(m.empty() ? line : m.suffix().str());
    }
    EXPECT_EQ(start, all.size()) << "the last line has no CRLF";
    return lines;
}

} // namespace common_test
