// Crashes of the running program under each crash set-up: the crash-report library beside the
// program, and the program's own exception filter without it.
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <regex>

#include <windows.h>

#include "CrashReport.h"
#include "LauncherProcess.h"
#include "ZipRead.h"
#include "crashrpt/CrashRpt.h"
#include "crashrpt/crash_core.h"

namespace {
namespace fs = std::filesystem;
using launcher_test::Outcome;
using launcher_test::ProgramFolder;

struct CrashCase {
    const char* name;
    const char* lumisk;
    const char* faultAddress; // null: anywhere (a stack overflow's), or none
    int signal = SIGSEGV;
    const char* signalLine = "signal 11 SIGSEGV";
    const char* code = "0xc0000005";
};

void PrintTo(const CrashCase& c, std::ostream* os) {
    *os << c.name;
}

const CrashCase kThreads[] = {
    {"PlatformWorker", TEST_LUMISK_CRASH_WORKER, "0x10"},
    {"StdThread", TEST_LUMISK_CRASH_STD_THREAD, "0x10"},
    // Only an alternate stack lets the handler run at all.
    {"StdThreadStackOverflow", TEST_LUMISK_CRASH_OVERFLOW, nullptr},
    {"UncaughtException", TEST_LUMISK_CRASH_THROW, nullptr, SIGABRT, "signal 6 SIGABRT", "0x40000015"}};

// The crashing thread's id, as the library said before it crashed.
std::string CrashingThread(const std::string& output) {
    std::smatch m;
    return std::regex_search(output, m, std::regex("lumisk: crashing on thread (\\d+)")) ? m[1].str() : "";
}

// A log file of another process in the same Log folder: no report may carry it.
const char kOtherLog[] = "Korvane.2026-01-01_00.99999.99999.data";

class CrashTest : public testing::TestWithParam<CrashCase> {};

TEST_P(CrashTest, ReporterPacksTheRecordWithOnlyThisProcesssLogs) {
    ProgramFolder folder(GetParam().lumisk);
    for (const char* name : {"libCrashRpt1403.so", "CrashSender"})
        folder.Link(name);
    folder.WriteFile(folder.logFolder() / kOtherLog, "another process\r\n");
    launcher_test::Child child = folder.Start({});
    const std::string pid = std::to_string(child.pid());
    Outcome outcome = child.Finish();

    EXPECT_FALSE(outcome.exited) << outcome.output;
    EXPECT_EQ(outcome.status, GetParam().signal) << outcome.output;
    const fs::path zip = folder.temp() / "CrashRpt" / ("Veltrano_" + pid + ".zip");
    EXPECT_NE(outcome.output.find("CrashSender: the report was not sent; it is kept at " + zip.string()),
              std::string::npos)
        << outcome.output;
    const auto entries = launcher_test::ReadZip(zip.string());
    ASSERT_TRUE(entries.count("crash.txt")) << outcome.output;
    const std::string& record = entries.at("crash.txt");
    EXPECT_EQ(record.rfind("LXDMP 1\n", 0), 0u);
    EXPECT_NE(record.find("\npid " + pid + "\n"), std::string::npos) << record.substr(0, 400);
    EXPECT_NE(record.find(std::string("\n") + GetParam().signalLine + "\n"), std::string::npos);
    EXPECT_NE(record.find(std::string("\nexception code ") + GetParam().code + "\n"), std::string::npos);
    if (GetParam().faultAddress) {
        EXPECT_NE(record.find(std::string("\nfault address ") + GetParam().faultAddress + "\n"),
                  std::string::npos);
    }
    const std::string tid = CrashingThread(outcome.output);
    ASSERT_FALSE(tid.empty()) << outcome.output;
    EXPECT_NE(record.find("\nthread " + tid + "\n"), std::string::npos);
    EXPECT_NE(record.find("[end]\n"), std::string::npos);

    int logs = 0;
    for (const auto& [name, bytes] : entries) {
        if (name.rfind("files/", 0) != 0) continue;
        ++logs;
        EXPECT_NE(name.find("." + pid + "."), std::string::npos) << name;
    }
    EXPECT_GE(logs, 2) << "the main thread's and the crashing thread's logs at least";
    EXPECT_FALSE(entries.count(std::string("files/") + kOtherLog));
}

TEST_P(CrashTest, OwnFilterWritesTheDumpAndStartsBugReport) {
    ProgramFolder folder(GetParam().lumisk);
    folder.Link("BugReport");
    Outcome outcome = folder.Run({});

    EXPECT_FALSE(outcome.exited) << outcome.output;
    EXPECT_EQ(outcome.status, GetParam().signal) << outcome.output;
    std::vector<fs::path> dumps;
    for (const auto& entry : fs::directory_iterator(folder.dir()))
        if (entry.path().extension() == ".dmp") dumps.push_back(entry.path());
    ASSERT_EQ(dumps.size(), 1u) << outcome.output;
    EXPECT_TRUE(std::regex_match(dumps[0].filename().string(), std::regex("Korvane_\\d{8}-\\d{6}\\.dmp")))
        << dumps[0];
    const std::string dump = ProgramFolder::ReadFile(dumps[0]);
    EXPECT_EQ(dump.rfind("LXDMP 1\n", 0), 0u);
    EXPECT_NE(dump.find(std::string("\nexception code ") + GetParam().code + "\n"), std::string::npos);
    EXPECT_NE(dump.find("\nthread " + CrashingThread(outcome.output) + "\n"), std::string::npos);
    EXPECT_NE(dump.find("[modules]\n"), std::string::npos);
    EXPECT_NE(outcome.output.find("BugReport: crash dump " + dumps[0].string()), std::string::npos)
        << outcome.output;
    EXPECT_NE(outcome.output.find("BugReport: the dump was not sent"), std::string::npos) << outcome.output;
}

INSTANTIATE_TEST_SUITE_P(Threads, CrashTest, testing::ValuesIn(kThreads),
                         [](const testing::TestParamInfo<CrashCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CrashTest, NormalEndLeavesNoReportBehind) {
    ProgramFolder folder(TEST_LUMISK_QUITS);
    folder.Link("libCrashRpt1403.so");
    Outcome outcome = folder.Run({});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_TRUE(!fs::exists(folder.temp() / "CrashRpt") || fs::is_empty(folder.temp() / "CrashRpt"));
}

// The library in this process: one install at a time.
class CrashLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        m_module = LoadLibraryW(platform::win32::Utf8ToWide(CRASHRPT_LIBRARY).c_str());
        ASSERT_TRUE(m_module);
        install = reinterpret_cast<PFN_crInstallW>(GetProcAddress(m_module, "crInstallW"));
        uninstall = reinterpret_cast<PFN_crUninstall>(GetProcAddress(m_module, "crUninstall"));
        lastError = reinterpret_cast<PFN_crGetLastErrorMsgW>(GetProcAddress(m_module, "crGetLastErrorMsgW"));
        for (const char* name : {"crAddFile2W", "crAddScreenshot2", "crAddScreenshot", "crGetLastErrorMsgA"})
            EXPECT_TRUE(GetProcAddress(m_module, name)) << name;
        ASSERT_TRUE(install && uninstall && lastError);
        info.cb = sizeof info;
        info.pszAppName = L"Veltrano";
        info.pszUrl = L"http://127.0.0.1:9/wsYantrel.asmx/CrashRpt";
        m_saveDir = m_dir.wstr();
        info.pszErrorReportSaveDir = m_saveDir.c_str();
    }
    void TearDown() override { FreeLibrary(m_module); }

    std::wstring LastError() {
        wchar_t text[256] = {};
        lastError(text, 256);
        return text;
    }

    testing_support::TempDir m_dir;
    std::wstring m_saveDir;
    HMODULE m_module = nullptr;
    PFN_crInstallW install = nullptr;
    PFN_crUninstall uninstall = nullptr;
    PFN_crGetLastErrorMsgW lastError = nullptr;
    CR_INSTALL_INFOW info{};
};

TEST_F(CrashLibraryTest, SecondInstallIsRefusedWithItsReason) {
    ASSERT_EQ(install(&info), 0) << LastError();
    EXPECT_NE(install(&info), 0);
    EXPECT_EQ(LastError(), L"crInstall: a crash handler is already installed in this process.");
    EXPECT_EQ(uninstall(), 0);
    EXPECT_NE(uninstall(), 0);
    EXPECT_EQ(LastError(), L"crUninstall: the crash handler is not installed.");
    // After an uninstall a new install works again.
    EXPECT_EQ(install(&info), 0) << LastError();
    EXPECT_EQ(uninstall(), 0);
}

TEST_F(CrashLibraryTest, InstallRecordsThatCannotWorkAreRefused) {
    CR_INSTALL_INFOW small = info;
    small.cb = 8;
    EXPECT_NE(install(&small), 0);
    EXPECT_EQ(LastError(), L"crInstall: the install record is invalid.");
    for (const wchar_t* url : {L"file:///etc/passwd", L"", L"ftp://127.0.0.1/x"}) {
        CR_INSTALL_INFOW bad = info;
        bad.pszUrl = url;
        EXPECT_NE(install(&bad), 0) << url;
        EXPECT_EQ(LastError(), L"crInstall: the report URL must be an http or https address.");
    }
    EXPECT_NE(install(nullptr), 0);
}

struct NameCase {
    const char* program;
    std::tm when;
    const char* name;
};

TEST(CrashDumpNameTest, BlanksAndDotsOfTheCaptionAreReplaced) {
    auto at = [](int year, int month, int day, int hour, int minute, int second) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        return tm;
    };
    const std::tm when = at(2026, 1, 2, 3, 4, 5);
    const std::tm late = at(1999, 12, 31, 23, 59, 59);
    const NameCase table[] = {
        {"/opt/korvane/a b.c.exe", when, "a_b-c_20260102-030405"},
        {"/opt/korvane/Korvane", when, "Korvane_20260102-030405"},
        {"/opt/my app/Kor vane", late, "Kor_vane_19991231-235959"},
        {"v1.2.3", when, "v1-2_20260102-030405"},
    };
    for (const NameCase& c : table)
        EXPECT_EQ(launcher::DumpFileName(launcher::DumpCaption(c.program), c.when), c.name) << c.program;
}

} // namespace

namespace {

// The dump's time stamp is computed in the handler without the C library: it must agree with it.
TEST(CrashDumpNameTest, HandlerCalendarAgreesWithTheCLibrary) {
    const int64_t table[] = {0, -1, 951782400, 951868799, 1767225599, 1767225600, 4102444800, 253402300799};
    for (int64_t seconds : table) {
        const time_t t = static_cast<time_t>(seconds);
        std::tm expected{};
        gmtime_r(&t, &expected);
        const crashrpt::CivilTime got = crashrpt::CivilFromSeconds(seconds);
        EXPECT_EQ(got.year, expected.tm_year + 1900) << seconds;
        EXPECT_EQ(got.month, expected.tm_mon + 1) << seconds;
        EXPECT_EQ(got.day, expected.tm_mday) << seconds;
        EXPECT_EQ(got.hour, expected.tm_hour) << seconds;
        EXPECT_EQ(got.minute, expected.tm_min) << seconds;
        EXPECT_EQ(got.second, expected.tm_sec) << seconds;
    }
}

} // namespace
