// Ini files: reading rules, edits that keep every other byte, refusals, atomic replacement and concurrent
// writers in threads and processes.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "TempDir.h"
#include "win32/errors.h"
#include "win32/file.h"
#include "win32/profile.h"

namespace {
using testing_support::TempDir;

class ProfileTest : public ::testing::Test {
protected:
    std::wstring Ini() const { return (dir / "settings.ini").wstring(); }
    void Put(const std::optional<std::string>& content) const {
        std::filesystem::remove(dir / "settings.ini");
        if (content) dir.Write("settings.ini", *content);
    }
    std::optional<std::string> Content() const {
        if (!std::filesystem::exists(dir / "settings.ini")) return std::nullopt;
        return dir.Read("settings.ini");
    }
    std::wstring Get(const wchar_t* section, const wchar_t* key, const wchar_t* def = L"",
                     DWORD size = 260) const {
        std::vector<wchar_t> buffer(size + 1, L'#');
        DWORD n = GetPrivateProfileStringW(section, key, def, buffer.data(), size, Ini().c_str());
        EXPECT_EQ(n, wcslen(buffer.data()));
        return buffer.data();
    }
    // Names of the folder's entries, to see that no temporary file is left behind.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            names.push_back(e.path().filename());
        return names;
    }

    TempDir dir;
};

TEST_F(ProfileTest, ReadingRules) {
    struct Case {
        const char* name;
        std::optional<std::string> content;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* def;
        DWORD size;
        std::wstring expected;
    };
    const std::string big = "[S]\nk=" + std::string(700, 'v') + "\n";
    const std::vector<Case> cases = {
        {"names without regard to case", "[General]\nSkin=2\n", L"gENERAL", L"SKIN", L"", 260, L"2"},
        {"blanks in brackets and around key and value", "[ General ]\n \tSkin \t=  two words \t\n",
         L"General", L"Skin", L"", 260, L"two words"},
        {"double quotes dropped", "[S]\nk = \"  padded  \"\n", L"S", L"k", L"", 260, L"  padded  "},
        {"single quotes dropped", "[S]\nk='x'\n", L"S", L"k", L"", 260, L"x"},
        {"unpaired quotes stay", "[S]\nk=\"x'\n", L"S", L"k", L"", 260, L"\"x'"},
        {"lone quote stays", "[S]\nk=\"\n", L"S", L"k", L"", 260, L"\""},
        {"comment line is no key", "[S]\n;k=1\n", L"S", L"k", L"def", 260, L"def"},
        {"line without '=' is no key", "[S]\nk\nfree text\n", L"S", L"k", L"def", 260, L"def"},
        {"key before any section belongs to none", "k=1\n[S]\n", L"S", L"k", L"def", 260, L"def"},
        {"first occurrence wins", "[S]\nk=1\nk=2\n", L"S", L"k", L"", 260, L"1"},
        {"a section given twice is searched in both parts", "[S]\na=1\n[T]\nb=2\n[s]\nc=3\n", L"S", L"c", L"",
         260, L"3"},
        {"key of another section is not seen", "[S]\na=1\n[T]\nb=2\n", L"S", L"b", L"def", 260, L"def"},
        {"empty value is a value", "[S]\nk=\n", L"S", L"k", L"def", 260, L""},
        {"missing file", std::nullopt, L"S", L"k", L"fallback", 260, L"fallback"},
        {"missing section", "[T]\nk=1\n", L"S", L"k", L"fallback", 260, L"fallback"},
        {"missing key", "[S]\nj=1\n", L"S", L"k", L"fallback", 260, L"fallback"},
        {"default loses trailing blanks", std::nullopt, L"S", L"k", L"  fall back \t ", 260, L"  fall back"},
        {"null default is empty", std::nullopt, L"S", L"k", nullptr, 260, L""},
        {"value cut to size - 1", "[S]\nk=abcdef\n", L"S", L"k", L"", 4, L"abc"},
        {"value that just fits", "[S]\nk=abc\n", L"S", L"k", L"", 4, L"abc"},
        {"default cut too", std::nullopt, L"S", L"k", L"abcdef", 3, L"ab"},
        {"size 1 holds only the terminator", "[S]\nk=abc\n", L"S", L"k", L"", 1, L""},
        {"700-character value", big, L"S", L"k", L"", 1024, std::wstring(700, L'v')},
        {"700-character value in a 512 buffer", big, L"S", L"k", L"", 512, std::wstring(511, L'v')},
        {"UTF-8 byte order mark skipped", "\xEF\xBB\xBF[General]\nSkin=1\n", L"General", L"Skin", L"", 260,
         L"1"},
        {"CRLF lines", "[S]\r\nk=v\r\nj=w\r\n", L"S", L"k", L"", 260, L"v"},
        {"last line without line end", "[S]\nk=v", L"S", L"k", L"", 260, L"v"},
        {"UTF-8 key and value", "[Sprache]\nGruß=Grüße 你好\n", L"SPRACHE", L"gruß", L"", 260, L"Grüße 你好"},
        {"invalid UTF-8 becomes U+FFFD",
         "[S]\nk=a\xFF"
         "b\n",
         L"S", L"k", L"", 260,
         L"a\xFFFD"
         L"b"},
        {"section header with something after it", "[S] ; note\nk=1\n", L"S", L"k", L"", 260, L"1"},
        {"unclosed bracket is no header", "[S]\n[T\nk=1\n", L"S", L"k", L"", 260, L"1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.content);
        EXPECT_EQ(Get(c.section, c.key, c.def, c.size), c.expected);
    }
}

TEST_F(ProfileTest, OnlyAbsolutePathsNameAFile) {
    wchar_t saved[4096];
    ASSERT_GT(GetCurrentDirectoryW(4096, saved), 0u);
    ASSERT_TRUE(SetCurrentDirectoryW(dir.wstr().c_str()));
    dir.Write("Skin.ini", "[General]\nSkin=1\n");
    wchar_t buffer[16];
    EXPECT_EQ(GetPrivateProfileStringW(L"General", L"Skin", L"0", buffer, 16, L"Skin.ini"), 1u);
    EXPECT_EQ(std::wstring(buffer), L"0");
    EXPECT_FALSE(WritePrivateProfileStringW(L"General", L"Skin", L"2", L"Other.ini"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(std::filesystem::exists(dir / "Other.ini"));
    // Stored paths with backslashes are fine.
    const std::wstring stored = dir.wstr() + L"\\Skin.ini";
    EXPECT_EQ(GetPrivateProfileStringW(L"General", L"Skin", L"0", buffer, 16, stored.c_str()), 1u);
    EXPECT_EQ(std::wstring(buffer), L"1");
    ASSERT_TRUE(SetCurrentDirectoryW(saved));
}

TEST_F(ProfileTest, ListingFormsAreRefused) {
    Put("[S]\nk=1\n");
    wchar_t buffer[64];
    EXPECT_EQ(GetPrivateProfileStringW(nullptr, nullptr, L"d", buffer, 64, Ini().c_str()), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(GetPrivateProfileStringW(L"S", nullptr, L"d", buffer, 64, Ini().c_str()), 0u);
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(ProfileTest, WritesEditInPlace) {
    struct Case {
        const char* name;
        std::optional<std::string> before;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* value;
        BOOL result;
        DWORD error;
        std::optional<std::string> after;
    };
    const std::vector<Case> cases = {
        {"new file", std::nullopt, L"A", L"k", L"v", TRUE, 0, "[A]\nk=v\n"},
        {"new section at the end", "[A]\nk=1\n", L"B", L"x", L"2", TRUE, 0, "[A]\nk=1\n[B]\nx=2\n"},
        {"new key after the section's last key", "[A]\nk=1\n\n; about B\n[B]\nx=2\n", L"A", L"j", L"3", TRUE,
         0, "[A]\nk=1\nj=3\n\n; about B\n[B]\nx=2\n"},
        {"new key in an empty section", "[A]\n[B]\n", L"a", L"k", L"1", TRUE, 0, "[A]\nk=1\n[B]\n"},
        {"key replaced in place, comments kept", "; head\n[A]\n; note\n  k = old ; c\nz=9\n", L"a", L"K",
         L"new", TRUE, 0, "; head\n[A]\n; note\nK=new\nz=9\n"},
        {"CRLF file keeps CRLF", "[A]\r\nk=1\r\n", L"A", L"j", L"2", TRUE, 0, "[A]\r\nk=1\r\nj=2\r\n"},
        {"CRLF file gets a CRLF section", "[A]\r\nk=1\r\n", L"B", L"j", L"2", TRUE, 0,
         "[A]\r\nk=1\r\n[B]\r\nj=2\r\n"},
        {"CRLF line replaced", "[A]\r\nk=1\r\n", L"A", L"k", L"2", TRUE, 0, "[A]\r\nk=2\r\n"},
        {"last line without line end", "[A]\nk=1", L"A", L"j", L"2", TRUE, 0, "[A]\nk=1\nj=2\n"},
        {"new section after a last line without line end", "[A]\nk=1", L"B", L"j", L"2", TRUE, 0,
         "[A]\nk=1\n[B]\nj=2\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[A]\nk=1\n", L"A", L"k", L"2", TRUE, 0,
         "\xEF\xBB\xBF[A]\nk=2\n"},
        {"free text of version files kept", "[VersionInfo]\nLastVersion=1.0\n<notes>\nfirst line\n</notes>\n",
         L"VersionInfo", L"LastVersion", L"1.1", TRUE, 0,
         "[VersionInfo]\nLastVersion=1.1\n<notes>\nfirst line\n</notes>\n"},
        {"UTF-8 value", std::nullopt, L"Sprache", L"Gruß", L"你好", TRUE, 0, "[Sprache]\nGruß=你好\n"},
        {"empty value", "[A]\nk=1\n", L"A", L"k", L"", TRUE, 0, "[A]\nk=\n"},
        {"null value deletes the key", "[A]\nk=1\nj=2\n[B]\nk=3\n", L"A", L"K", nullptr, TRUE, 0,
         "[A]\nj=2\n[B]\nk=3\n"},
        {"null value deletes every line of the key", "[A]\nk=1\nk=2\n", L"A", L"k", nullptr, TRUE, 0,
         "[A]\n"},
        {"null key deletes the section", "[A]\nk=1\n; a\n[B]\nx=2\n", L"a", nullptr, nullptr, TRUE, 0,
         "[B]\nx=2\n"},
        {"deleting what is not there", "[A]\nk=1\n", L"A", L"none", nullptr, TRUE, 0, "[A]\nk=1\n"},
        {"deleting from a missing file creates none", std::nullopt, L"A", nullptr, nullptr, TRUE, 0,
         std::nullopt},
        {"CR in a value is refused", "[A]\nk=1\n", L"A", L"k", L"x\r[B]", FALSE, ERROR_INVALID_PARAMETER,
         "[A]\nk=1\n"},
        {"LF in a value is refused", "[A]\nk=1\n", L"A", L"ip", L"1.2.3.4\nAdmin=1", FALSE,
         ERROR_INVALID_PARAMETER, "[A]\nk=1\n"},
        {"LF in a key is refused", std::nullopt, L"A", L"k\nj", L"1", FALSE, ERROR_INVALID_PARAMETER,
         std::nullopt},
        {"LF in a section is refused", std::nullopt, L"A]\n[B", L"k", L"1", FALSE, ERROR_INVALID_PARAMETER,
         std::nullopt},
        {"null section is refused", "[A]\nk=1\n", nullptr, L"k", L"1", FALSE, ERROR_INVALID_PARAMETER,
         "[A]\nk=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.before);
        SetLastError(0);
        EXPECT_EQ(WritePrivateProfileStringW(c.section, c.key, c.value, Ini().c_str()), c.result);
        if (!c.result) {
            EXPECT_EQ(GetLastError(), c.error);
        }
        EXPECT_EQ(Content(), c.after);
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"settings.ini"});
}

TEST_F(ProfileTest, WrittenValuesReadBack) {
    const std::wstring big(700, L'w');
    ASSERT_TRUE(WritePrivateProfileStringW(L"General", L"Big", big.c_str(), Ini().c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"General", L"Padded", L"  x  ", Ini().c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"Net", L"Location", L"北京", Ini().c_str()));
    EXPECT_EQ(Get(L"general", L"big", L"", 1024), big);
    EXPECT_EQ(Get(L"General", L"Padded"), L"x"); // blanks are stripped on reading, as Windows does
    EXPECT_EQ(Get(L"NET", L"location"), L"北京");
}

TEST_F(ProfileTest, ReplacementKeepsModeAndWritesThroughSymlinks) {
    Put("[A]\nk=1\n");
    ASSERT_EQ(chmod((dir / "settings.ini").c_str(), 0640), 0);
    ASSERT_TRUE(WritePrivateProfileStringW(L"A", L"k", L"2", Ini().c_str()));
    struct stat st;
    ASSERT_EQ(stat((dir / "settings.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    ASSERT_EQ(symlink("settings.ini", (dir / "link.ini").c_str()), 0);
    ASSERT_TRUE(WritePrivateProfileStringW(L"A", L"k", L"3", (dir / "link.ini").wstring().c_str()));
    ASSERT_EQ(lstat((dir / "link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Content(), "[A]\nk=3\n");

    ASSERT_EQ(chmod((dir / "settings.ini").c_str(), 0444), 0);
    EXPECT_FALSE(WritePrivateProfileStringW(L"A", L"k", L"4", Ini().c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Content(), "[A]\nk=3\n");

    EXPECT_FALSE(WritePrivateProfileStringW(L"A", L"k", L"1", (dir / "none/x.ini").wstring().c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(ProfileTest, InterruptedWriteLeavesTheOldFile) {
    const std::string old = "; settings\n[A]\nk=1\n";
    Put(old);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writes beyond the old size fail part way (EFBIG), as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {old.size(), old.size()};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::wstring value(200, L'x');
        BOOL ok = WritePrivateProfileStringW(L"A", L"k", value.c_str(), Ini().c_str());
        _exit(ok ? 1 : GetLastError() == ERROR_DISK_FULL ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write succeeded, 2: it failed with another error";
    EXPECT_EQ(Content(), old);
    EXPECT_EQ(Entries(), std::vector<std::string>{"settings.ini"});
}

TEST_F(ProfileTest, ConcurrentWritersInThreadsAllSurvive) {
    constexpr int kThreads = 4, kKeys = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t] {
            for (int k = 0; k < kKeys; ++k) {
                std::wstring key = L"t" + std::to_wstring(t) + L"k" + std::to_wstring(k);
                EXPECT_TRUE(WritePrivateProfileStringW(L"Threads", key.c_str(), key.c_str(), Ini().c_str()));
            }
        });
    for (auto& t : threads)
        t.join();
    for (int t = 0; t < kThreads; ++t)
        for (int k = 0; k < kKeys; ++k) {
            std::wstring key = L"t" + std::to_wstring(t) + L"k" + std::to_wstring(k);
            EXPECT_EQ(Get(L"Threads", key.c_str()), key);
        }
}

TEST_F(ProfileTest, TwoProcessesWritingDifferentKeysBothSurvive) {
    constexpr int kKeys = 40;
    Put("[Shared]\nstart=1\n");
    std::vector<pid_t> children;
    for (int p = 0; p < 2; ++p) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int failures = 0;
            for (int k = 0; k < kKeys; ++k) {
                std::wstring key = L"p" + std::to_wstring(p) + L"k" + std::to_wstring(k);
                // Alternate between a shared section and one of the process's own.
                std::wstring section = k % 2 ? L"Shared" : L"Own" + std::to_wstring(p);
                if (!WritePrivateProfileStringW(section.c_str(), key.c_str(), key.c_str(), Ini().c_str()))
                    ++failures;
            }
            _exit(failures ? 1 : 0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(Get(L"Shared", L"start"), L"1");
    for (int p = 0; p < 2; ++p)
        for (int k = 0; k < kKeys; ++k) {
            std::wstring key = L"p" + std::to_wstring(p) + L"k" + std::to_wstring(k);
            std::wstring section = k % 2 ? L"Shared" : L"Own" + std::to_wstring(p);
            EXPECT_EQ(Get(section.c_str(), key.c_str()), key) << "process " << p << " key " << k;
        }
    EXPECT_EQ(Entries(), std::vector<std::string>{"settings.ini"});
}

} // namespace
