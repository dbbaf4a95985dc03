#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <windows.h>

#include "TempDir.h"

namespace {

TEST(TickCount, ThirtyTwoBitCountWrapsAndUnsignedDifferencesSpanTheWrap) {
    ULONGLONG now = 0xFFFFFF00ULL;
    platform::test::SetTickSource([&] { return now; });
    DWORD before = GetTickCount();
    now += 0x200; // crosses 2^32
    DWORD after = GetTickCount();
    EXPECT_LT(after, before);
    EXPECT_EQ(after - before, 0x200u);
    EXPECT_EQ(GetTickCount64(), 0x100000100ULL);
    platform::test::SetTickSource(nullptr);
    EXPECT_NE(GetTickCount64(), 0x100000100ULL);
}

TEST(FileTime, ConvertsBothWaysWithoutAZone) {
    struct Case {
        SYSTEMTIME st;
        ULONGLONG expected;
    };
    const Case cases[] = {
        {{1601, 1, 1, 1, 0, 0, 0, 0}, 0ULL},
        {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ULL}, // fields: year, month, day of week, day,
        {{2025, 3, 6, 1, 14, 41, 20, 789}, 133853136807890000ULL},
    };
    for (const auto& c : cases) {
        FILETIME ft;
        ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft));
        ULONGLONG q = (ULONGLONG(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
        EXPECT_EQ(q, c.expected) << c.st.wYear;
        SYSTEMTIME back;
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(back.wYear, c.st.wYear);
        EXPECT_EQ(back.wMonth, c.st.wMonth);
        EXPECT_EQ(back.wDay, c.st.wDay);
        EXPECT_EQ(back.wHour, c.st.wHour);
        EXPECT_EQ(back.wSecond, c.st.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.st.wMilliseconds);
    }
    SYSTEMTIME bad{2025, 13, 0, 1, 0, 0, 0, 0};
    FILETIME ft;
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(FileTime, CompareOrdersByInstant) {
    FILETIME a{0xFFFFFFFF, 1}, b{0, 2};
    EXPECT_EQ(CompareFileTime(&a, &b), -1);
    EXPECT_EQ(CompareFileTime(&b, &a), 1);
    EXPECT_EQ(CompareFileTime(&a, &a), 0);
}

TEST(Guid, IsVersionFourNeverNilAndCanBeMadeToFailOnce) {
    GUID a{}, b{};
    ASSERT_EQ(UuidCreate(&a), RPC_S_OK);
    ASSERT_EQ(CoCreateGuid(&b), S_OK);
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a.Data3 >> 12, 4);
    EXPECT_EQ(a.Data4[0] & 0xC0, 0x80);
    platform::test::FailNextGuid();
    EXPECT_NE(UuidCreate(&a), RPC_S_OK);
    EXPECT_EQ(UuidCreate(&a), RPC_S_OK);
    platform::test::FailNextGuid();
    EXPECT_TRUE(FAILED(CoCreateGuid(&b)));
}

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* n : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(n);
    }
};

TEST_F(LanguageTest, FirstSetLocaleVariableGivesTheLanguageId) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        LANGID expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", 0x0804},
        {nullptr, nullptr, "zh_TW.UTF-8", 0x0404},
        {nullptr, nullptr, "zh_HK", 0x0C04},
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", 0x0411},
        {"ko_KR.UTF-8", "ja_JP.UTF-8", "en_US.UTF-8", 0x0412},
        {nullptr, nullptr, "es_ES@euro", 0x0C0A},
        {nullptr, nullptr, "C", 0x0409},
        {nullptr, nullptr, "POSIX", 0x0409},
        {nullptr, nullptr, nullptr, 0x0409},
        {nullptr, nullptr, "nl_NL.UTF-8", 0x0400},
    };
    for (const auto& c : cases) {
        SetUp();
        if (c.lcAll) setenv("LC_ALL", c.lcAll, 1);
        if (c.lcMessages) setenv("LC_MESSAGES", c.lcMessages, 1);
        if (c.lang) setenv("LANG", c.lang, 1);
        EXPECT_EQ(GetUserDefaultUILanguage(), c.expected) << (c.lang ? c.lang : "(none)");
    }
}

TEST(SystemIdentity, ReportsWindowsTenWorkstationAndTheRealArchitecture) {
    OSVERSIONINFOEXW ex{};
    ex.dwOSVersionInfoSize = sizeof ex;
    ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&ex)));
    EXPECT_EQ(ex.dwMajorVersion, 10u);
    EXPECT_EQ(ex.dwMinorVersion, 0u);
    EXPECT_EQ(ex.dwBuildNumber, 0u);
    EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);
    EXPECT_EQ(ex.szCSDVersion[0], L'\0');
    OSVERSIONINFOA plain{};
    plain.dwOSVersionInfoSize = sizeof plain;
    EXPECT_TRUE(GetVersionExA(&plain));
    EXPECT_EQ(plain.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    OSVERSIONINFOA wrong{};
    wrong.dwOSVersionInfoSize = 12;
    EXPECT_FALSE(GetVersionExA(&wrong));

    SYSTEM_INFO si;
    GetNativeSystemInfo(&si);
#if defined(__x86_64__)
    EXPECT_EQ(si.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
#elif defined(__aarch64__)
    EXPECT_EQ(si.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_ARM64);
#endif
    EXPECT_GE(si.dwNumberOfProcessors, 1u);
    EXPECT_EQ(GetSystemMetrics(SM_SERVERR2), 0);
    platform::test::SetScreenSize(1280, 800);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 800);
    platform::test::SetScreenSize(1920, 1080);
}

TEST(NamedMutex, SecondHolderInAnotherProcessSeesAlreadyExists) {
    testing_support::TempDir runtime;
    setenv("XDG_RUNTIME_DIR", runtime.str().c_str(), 1);
    const wchar_t* name = L"_Veltrano_Wnd__Skin0";
    HANDLE first = CreateMutexW(nullptr, FALSE, name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));

    auto childSees = [&] {
        pid_t pid = fork();
        if (pid == 0) {
            HANDLE h = CreateMutexW(nullptr, FALSE, name);
            _exit(h && GetLastError() == ERROR_ALREADY_EXISTS ? 1 : 0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WEXITSTATUS(status) == 1;
    };
    EXPECT_TRUE(childSees());
    // Another name is independent.
    HANDLE other = CreateMutexW(nullptr, FALSE, L"_Veltrano_Wnd__Skin1");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(other);
    // Closing the last handle ends it.
    CloseHandle(first);
    EXPECT_FALSE(childSees());
    unsetenv("XDG_RUNTIME_DIR");
}

TEST(Clipboard, OneThreadAtATimeAndTheStoreOwnsTheBlock) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(EmptyClipboard());
    const wchar_t text[] = L"A1-B2";
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof text);
    wcscpy(static_cast<wchar_t*>(GlobalLock(block)), text);
    GlobalUnlock(block);
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);
    BOOL otherOpened = TRUE;
    std::thread([&] { otherOpened = OpenClipboard(nullptr); }).join();
    EXPECT_FALSE(otherOpened);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_STREQ(static_cast<const wchar_t*>(GetClipboardData(CF_UNICODETEXT)), text);
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_TRUE(CloseClipboard());
}

TEST(FormatMessage, SystemTextsEndInCrLfAndUnknownCodesFail) {
    wchar_t buffer[256];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_ACCESS_DENIED,
                             MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, 256, nullptr);
    EXPECT_EQ(std::wstring(buffer, n), L"Access is denied.\r\n");
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, 99999, 0, buffer,
                             256, nullptr),
              0u);
    LPWSTR allocated = nullptr;
    n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, ERROR_FILE_NOT_FOUND, 0,
                       reinterpret_cast<LPWSTR>(&allocated), 0, nullptr);
    ASSERT_NE(allocated, nullptr);
    EXPECT_EQ(std::wstring(allocated, n), L"The system cannot find the file specified.\r\n");
    LocalFree(allocated);
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, buffer, 5, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(LastError, IsPerThread) {
    SetLastError(1234);
    DWORD seen = 0;
    std::thread([&] {
        SetLastError(5);
        seen = GetLastError();
    }).join();
    EXPECT_EQ(seen, 5u);
    EXPECT_EQ(GetLastError(), 1234u);
}

} // namespace

namespace {
TEST(DebugOutput, NarrowAndWideTextsReachTheCaptureAsUtf8) {
    std::string seen;
    platform::test::SetDebugOutputCapture([&](const std::string& s) { seen += s; });
    OutputDebugStringA("dump: ");
    OutputDebugStringW(L"\u8bbe\u5907 ok\n");
    OutputDebugStringW(nullptr);
    platform::test::SetDebugOutputCapture(nullptr);
    OutputDebugStringA("after");
    EXPECT_EQ(seen, "dump: \xe8\xae\xbe\xe5\xa4\x87 ok\n");
}
} // namespace
