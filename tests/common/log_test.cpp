// Log files and the scope tracer: file names, line format, and the trace depth of each thread.
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Log.h"
#include "ProgramFolder.h"

namespace {

using common_test::ReadThreadLog;
using common_test::RunOnFreshThread;
using common_test::ThreadLogFiles;
using common_test::ThreadLogLines;
using Lines = std::vector<std::string>;

struct DepthCase {
    const char* name;
    std::function<void()> body;
    Lines expected;
};

void Throwing() {
    CScopeLog trace("Worker::Throws");
    throw std::runtime_error("device gone");
}

const std::vector<DepthCase>& DepthCases() {
    static const std::vector<DepthCase> cases = {
        {"first trace of a thread has no prefix, a later outermost one has one",
         [] {
             { CScopeLog a("CFileDownload::CFileDownload"); }
             { CScopeLog b("CFileDownload::DownLoad2File"); }
         },
         {"CFileDownload::CFileDownload Enter", "CFileDownload::CFileDownload Exit",
          "----CFileDownload::DownLoad2File Enter", "----CFileDownload::DownLoad2File Exit"}},
        {"nested traces add a level and messages share their method's prefix",
         [] {
             CScopeLog outer("CDeviceMgr::Open");
             LogPrintfA("nPid(%d)", 0x2104);
             {
                 CScopeLog inner("CDeviceVorbo::Send");
                 LogPrintfW(L"wide %s %S", L"text", "narrow");
             }
             LogPrintfA("back");
         },
         {"CDeviceMgr::Open Enter", "nPid(8452)", "----CDeviceVorbo::Send Enter", "----wide text narrow",
          "----CDeviceVorbo::Send Exit", "back", "CDeviceMgr::Open Exit"}},
        {"a format the formatter refuses is written as it stands, at its scope's depth",
         [] {
             CScopeLog outer("CConfigPage::Fill");
             CScopeLog inner("CConfigPage::AddRow");
             LogPrintfA("nRow(%d)");
             LogPrintfW(L"name(%s)");
         },
         {"CConfigPage::Fill Enter", "----CConfigPage::AddRow Enter", "----nRow(%d)", "----name(%s)",
          "----CConfigPage::AddRow Exit", "CConfigPage::Fill Exit"}},
        {"a thread that logged first writes even its first trace one level deep",
         [] {
             LogPrintfA("started");
             CScopeLog a("CThreadA::LoopProcess");
         },
         {"started", "----CThreadA::LoopProcess Enter", "----CThreadA::LoopProcess Exit"}},
        {"a scope left by an exception writes its Exit line",
         [] {
             CScopeLog outer("Worker::Run");
             try {
                 Throwing();
             } catch (const std::exception& e) {
                 LogPrintfA("caught %s", e.what());
             }
         },
         {"Worker::Run Enter", "----Worker::Throws Enter", "----Worker::Throws Exit", "caught device gone",
          "Worker::Run Exit"}},
        {"lifetime traces write Created and Destroyed, other kinds only move the depth",
         [] {
             LogPrintfA("first");
             { CScopeLog life("CIni::CIni", 1); }
             {
                 CScopeLog silent("Silent::Scope", 7);
                 LogPrintfA("inside");
             }
             LogPrintfA("last");
         },
         {"first", "----CIni::CIni Created", "----CIni::CIni Destroyed", "----inside", "last"}},
    };
    return cases;
}

TEST(TraceDepth, FollowsTheEnterAndExitOfEachThreadsScopes) {
    for (const auto& c : DepthCases()) {
        SCOPED_TRACE(c.name);
        DWORD tid = RunOnFreshThread(c.body);
        EXPECT_EQ(ThreadLogLines(tid), c.expected);
    }
}

TEST(TraceDepth, WideLinesKeepNoIndentationWhenTheWideFrontEndHasItsOwnMap) {
    common_log::SetWideLogDepthSeparate(true);
    DWORD tid = RunOnFreshThread([] {
        CScopeLog outer("CLauncher::Run");
        CScopeLog inner("CLauncher::Load");
        LogPrintfA("narrow");
        LogPrintfW(L"wide");
    });
    common_log::SetWideLogDepthSeparate(false);
    EXPECT_EQ(ThreadLogLines(tid), (Lines{"CLauncher::Run Enter", "----CLauncher::Load Enter", "----narrow", "wide",
                                          "----CLauncher::Load Exit", "CLauncher::Run Exit"}));
}

TEST(LogFile, IsNamedByProgramHourProcessAndThread) {
    DWORD tid = RunOnFreshThread([] { LogPrintfA("one line"); });
    auto files = ThreadLogFiles(tid);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].parent_path(), common_test::ProgramFolder() / "Log");
    std::regex name("Korvane\\.\\d{4}-\\d{2}-\\d{2}_\\d{2}\\." + std::to_string(GetCurrentProcessId()) + "\\." +
                    std::to_string(tid) + "\\.data");
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), name)) << files[0];
}

TEST(LogFile, WritesTextUnchangedWithTimeStampSeparatorAndCrlf) {
    DWORD tid = RunOnFreshThread([] {
        LogPrintfA("two\nparts");
        LogPrintfA("");
        LogPrintfA("%s", "bytes \xC3\xA9 as given");
        LogPrintfW(L"Gr\u00FC\u00DFe %s", L"\u4E16\u754C");
        LogPrintfA("100%");
    });
    std::string log = ReadThreadLog(tid);
    std::regex expected(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3} - two
parts
\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3} - 
\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3} - bytes \xC3\xA9 as given
\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3} - Gr\xC3\xBC\xC3\x9F\x65 \xE4\xB8\x96\xE7\x95\x8C
\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3} - 100%
)");
    std::string crlf = std::regex_replace(log, std::regex("\r\n"), "\n");
    EXPECT_EQ(crlf.size() + 5, log.size()) << "every line ends in CRLF";
    EXPECT_TRUE(std::regex_match(crlf, expected)) << log;
}

TEST(LogFile, TwoThreadsWritingAtOnceGetTwoFilesDifferingOnlyInTheThreadId) {
    std::atomic<int> ready{0};
    DWORD tids[2] = {};
    auto body = [&](int index) {
        tids[index] = GetCurrentThreadId();
        ++ready;
        while (ready < 2) std::this_thread::yield();
        for (int i = 0; i < 50; ++i) LogPrintfA("thread %d line %d", index, i);
    };
    std::thread a(body, 0), b(body, 1);
    a.join();
    b.join();
    for (int index = 0; index < 2; ++index) {
        auto lines = ThreadLogLines(tids[index]);
        ASSERT_EQ(lines.size(), 50u);
        for (int i = 0; i < 50; ++i) EXPECT_EQ(lines[i], "thread " + std::to_string(index) + " line " + std::to_string(i));
    }
    auto first = ThreadLogFiles(tids[0]), second = ThreadLogFiles(tids[1]);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    std::string a0 = first.back().filename().string(), b0 = second.back().filename().string();
    EXPECT_EQ(a0.substr(0, a0.rfind('.', a0.size() - 6)), b0.substr(0, b0.rfind('.', b0.size() - 6)));
}

TEST(LogFile, LinesFromManyThreadsArriveWholeAndInOrderPerThread) {
    // Lines of very different lengths (one longer than a page), narrow and wide through the same file.
    constexpr int kThreads = 8, kLines = 400;
    auto textOf = [](int thread, int i) {
        return "t" + std::to_string(thread) + " #" + std::to_string(i) + " " +
               std::string(i % 97 == 0 ? 5000 : i % 13 * 7, char('a' + thread));
    };
    std::atomic<int> ready{0};
    std::vector<DWORD> tids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            tids[t] = GetCurrentThreadId();
            ++ready;
            while (ready < kThreads) std::this_thread::yield();
            for (int i = 0; i < kLines; ++i) {
                if (i % 2) LogPrintfW(L"%S", textOf(t, i));
                else LogPrintfA("%s", textOf(t, i));
            }
        });
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE("thread " + std::to_string(t));
        const Lines lines = ThreadLogLines(tids[t]);
        ASSERT_EQ(lines.size(), size_t(kLines));
        for (int i = 0; i < kLines; ++i) ASSERT_EQ(lines[i], textOf(t, i)) << "line " << i;
    }
}

// Whether the process holds a descriptor on the file.
bool HeldOpen(const std::filesystem::path& file) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        if (std::filesystem::read_symlink(entry.path(), linkError) == file) return true;
    }
    return false;
}

TEST(LogFile, AThreadsFileIsClosedWhenTheThreadEnds) {
    // Threads come and go all day; a descriptor kept past each would run the process out of them.
    DWORD tid = RunOnFreshThread([] {
        CScopeLog trace("Worker::Run");
        LogPrintfA("working");
    });
    const auto files = ThreadLogFiles(tid);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_FALSE(HeldOpen(files[0]));
    EXPECT_EQ(ThreadLogLines(tid), (Lines{"Worker::Run Enter", "working", "Worker::Run Exit"}));
}

TEST(LogFile, AFileDeletedWhileItsThreadRunsIsMadeAgainForItsLaterLines) {
    DWORD tid = RunOnFreshThread([] {
        LogPrintfA("before");
        const auto files = ThreadLogFiles(GetCurrentThreadId());
        ASSERT_EQ(files.size(), 1u);
        std::filesystem::remove(files[0]);
        // The file is checked when the second changes (waiting on the clock, not for a fixed time).
        const time_t deleted = time(nullptr);
        while (time(nullptr) == deleted) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        LogPrintfA("after");
    });
    EXPECT_EQ(ThreadLogLines(tid), (Lines{"after"}));
}

// The local "YYYY-MM-DD HH:MM:SS" of a second, as the lines and (to the hour) the file names give it.
std::string LocalText(time_t second, const char* format) {
    struct tm local {};
    localtime_r(&second, &local);
    char text[64];
    return std::string(text, strftime(text, sizeof text, format, &local));
}

TEST(LogFile, EachLineCarriesTheTimeOfItsOwnSecondAndItsFileTheHourOfIt) {
    // Lines in two different seconds: a stamp kept from an earlier line would show the old second.
    struct Written {
        time_t before, after;
    };
    std::vector<Written> written;
    DWORD tid = RunOnFreshThread([&] {
        for (int i = 0; i < 2; ++i) {
            const time_t before = time(nullptr);
            LogPrintfA("line %d", i);
            written.push_back({before, time(nullptr)});
            // The next line goes into a later second (waiting on the clock, not for a fixed time).
            while (time(nullptr) == written.back().after) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    std::string log = ReadThreadLog(tid);
    std::regex line(R"((\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}):(\d{3}) - line (\d)\r\n)");
    std::vector<std::string> stamps;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) stamps.push_back((*it)[1]);
    ASSERT_EQ(stamps.size(), 2u) << log;
    for (size_t i = 0; i < 2; ++i) {
        const Written& w = written[i];
        EXPECT_TRUE(stamps[i] == LocalText(w.before, "%F %T") || stamps[i] == LocalText(w.after, "%F %T"))
            << "line " << i << " stamped " << stamps[i] << ", written at " << LocalText(w.before, "%F %T");
    }
    EXPECT_NE(stamps[0], stamps[1]);
    // Every file of the thread is named for an hour one of its lines was written in.
    for (const auto& file : ThreadLogFiles(tid)) {
        const std::string name = file.filename().string();
        bool matches = false;
        for (const Written& w : written)
            for (time_t t : {w.before, w.after})
                matches = matches || name.find("." + LocalText(t, "%Y-%m-%d_%H") + ".") != std::string::npos;
        EXPECT_TRUE(matches) << name;
    }
}

struct LogsWhenDestroyed {
    ~LogsWhenDestroyed() { LogPrintfA("thread-local teardown"); }
};

TEST(LogFile, LinesWrittenWhileAThreadsLocalObjectsAreDestroyedAreKept) {
    // Made before the thread's first line, so destroyed after whatever the log keeps per thread.
    DWORD tid = RunOnFreshThread([] {
        static thread_local LogsWhenDestroyed late;
        (void)&late;
        LogPrintfA("first");
    });
    EXPECT_EQ(ThreadLogLines(tid), (Lines{"first", "thread-local teardown"}));
}

TEST(LogPaths, DescribeTheExecutable) {
    std::string folder = common_test::ProgramFolder().string() + "/";
    EXPECT_EQ(GetModuleFullPathA(), folder + "Korvane");
    EXPECT_EQ(GetModuleDirA(), folder);
    EXPECT_EQ(GetModuleNameA(), "Korvane");
    EXPECT_EQ(GetModuleDirW(), platform::win32::Utf8ToWide(folder));
    EXPECT_EQ(GetModuleNameW(), L"Korvane");
}

TEST(RepeatString, RepeatsOrGivesNothing) {
    EXPECT_EQ(RepeatStringA("----", 3), "------------");
    EXPECT_EQ(RepeatStringW(L"ab", 2), L"abab");
    EXPECT_EQ(RepeatStringA("----", 0), "");
    EXPECT_EQ(RepeatStringW(L"----", -2), L"");
}

} // namespace
