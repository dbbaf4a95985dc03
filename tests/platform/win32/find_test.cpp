// Directory searches: wildcard rules, order, entry data and the handle's life.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "TempDir.h"
#include "win32/errors.h"
#include "win32/file.h"
#include "win32/handles.h"

namespace {
using testing_support::TempDir;

uint64_t Ticks(const FILETIME& t) {
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

class FindTest : public ::testing::Test {
protected:
    FindTest() {
        for (const char* name : {"Alpha.log", "beta.LOG", "README", ".data", "x.data", "a1.txt", "a22.txt",
                                 "b.txt", "B.txt", "log.data.bak"})
            dir.Write(name, name);
        std::filesystem::create_directory(dir / "Gamma");
    }

    // Every name the search yields, in order; "<error N>" when it finds nothing.
    std::vector<std::string> Names(const std::wstring& pattern) {
        WIN32_FIND_DATAW data;
        HANDLE h = FindFirstFileW(pattern.c_str(), &data);
        if (h == INVALID_HANDLE_VALUE) return {"<error " + std::to_string(GetLastError()) + ">"};
        std::vector<std::string> names;
        do {
            std::wstring w = data.cFileName;
            names.emplace_back(w.begin(), w.end());
        } while (FindNextFileW(h, &data));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(h));
        return names;
    }

    TempDir dir;
};

TEST_F(FindTest, WildcardsMatchWithoutCaseAndListInUpperCasedOrder) {
    using V = std::vector<std::string>;
    const V all = {".",     "..",       ".data", "a1.txt",       "a22.txt", "Alpha.log", "B.txt",
                   "b.txt", "beta.LOG", "Gamma", "log.data.bak", "README",  "x.data"};
    struct Case {
        const wchar_t* pattern;
        V expected;
    };
    const std::vector<Case> cases = {
        {L"/*", all},
        {L"/*.*", all}, // names without a dot too
        {L"/*.LOG", {"Alpha.log", "beta.LOG"}},
        {L"/*.DATA", {".data", "x.data"}}, // a leading dot is part of the name
        {L"/*.dat", {"<error 2>"}},        // no short-name aliases
        {L"/a?.txt", {"a1.txt"}},
        {L"/A??.TXT", {"a22.txt"}},
        {L"/?EADM?", {"README"}},
        {L"/b.*", {"B.txt", "b.txt"}}, // names equal when upper-cased keep a fixed order
        {L"/readme.*", {"README"}},    // a trailing ".*" matches a name without extension
        {L"/*a*.*a*", {"log.data.bak"}},
        {L"\\*.log", {"Alpha.log", "beta.LOG"}},
        {L"/*.none", {"<error 2>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.pattern)));
        EXPECT_EQ(Names(dir.wstr() + c.pattern), c.expected);
    }
}

TEST_F(FindTest, PathWithoutWildcardsFindsThatOneEntry) {
    struct Case {
        const wchar_t* name;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {L"/README", {"README"}},        {L"/Gamma", {"Gamma"}},
        {L"/readme", {"<error 2>"}}, // names are case-sensitive: only wildcards fold case
        {L"/none", {"<error 2>"}},       {L"/nofolder/x", {"<error 3>"}},
        {L"/nofolder/*", {"<error 3>"}}, {L"/", {"<error 2>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(Names(dir.wstr() + c.name), c.expected);
    }
}

TEST_F(FindTest, EntryDataHoldsAttributesSizesAndUtcWriteTimes) {
    dir.Write("sized", std::string(5000, 'z'));
    ASSERT_EQ(chmod((dir / "sized").c_str(), 0444), 0);
    // 2020-01-01 00:00:00 UTC and 123456789 ns: 132223104000000000 ticks of 100 ns since 1601, plus 1234567.
    const struct timespec times[2] = {{1577836800, 0}, {1577836800, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "sized").c_str(), times, 0), 0);
    const char* oldTz = std::getenv("TZ");
    const std::string savedTz = oldTz ? oldTz : "";
    setenv("TZ", "Asia/Shanghai", 1); // a zone far from UTC must not shift the times
    tzset();

    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW((dir.wstr() + L"/size?").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::wstring(data.cFileName), L"sized");
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(data.nFileSizeLow, 5000u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(Ticks(data.ftLastWriteTime), 132223104001234567ull);
    EXPECT_EQ(Ticks(data.ftLastAccessTime), 132223104000000000ull);
    FindClose(h);

    h = FindFirstFileW((dir.wstr() + L"/gAMMA*").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(data.nFileSizeLow, 0u);
    FindClose(h);

    h = FindFirstFileW((dir.wstr() + L"/README").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(data.nFileSizeLow, 6u);
    FindClose(h);

    if (oldTz) {
        setenv("TZ", savedTz.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(FindTest, ListingIsTakenAtTheFirstCall) {
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW((dir.wstr() + L"/*.txt").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::wstring(data.cFileName), L"a1.txt");
    std::filesystem::remove(dir / "a22.txt"); // as the clean-up does while it walks
    dir.Write("a0.txt", "new");
    std::vector<std::wstring> rest;
    while (FindNextFileW(h, &data))
        rest.push_back(data.cFileName);
    EXPECT_EQ(rest, (std::vector<std::wstring>{L"a22.txt", L"B.txt", L"b.txt"}));
    EXPECT_TRUE(FindClose(h));
}

TEST_F(FindTest, SearchHandlesAreTheirOwnKind) {
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW((dir.wstr() + L"/*").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_GE(reinterpret_cast<uintptr_t>(h), 0x40000000u); // not a descriptor's value
    char byte;
    DWORD n;
    EXPECT_FALSE(ReadFile(h, &byte, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(FindClose(h));
    EXPECT_FALSE(FindNextFileW(h, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindClose(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    HANDLE file = CreateFileW((dir.wstr() + L"/README").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FindClose(file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(CloseHandle(file));
}

} // namespace
