// Path, text and code-page functions, then the files, time, random, GUID, language, clipboard and
// drive helpers.
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "DllKernel32.h"
#include "ProgramFolder.h"
#include "StaticPubFunc.h"
#include "TempDir.h"

namespace {

using platform::win32::WideToUtf8;

std::string U8(const std::wstring& w) { return WideToUtf8(w); }

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += "<" + p + ">";
    return out;
}

std::string Joined(const std::vector<std::wstring>& parts) {
    std::string out;
    for (const auto& p : parts) out += "<" + U8(p) + ">";
    return out;
}

std::string Between(const std::string& start, const std::string& end) {
    std::string error = "unchanged";
    std::string got = CStaticPubFunc::GetStringBetweenTwoStringFromString("  a[b]c\r\n", start, &error, end);
    return got + "|" + error;
}

std::string BetweenW(const std::wstring& start, const std::wstring& end) {
    std::wstring error = L"unchanged";
    std::wstring got = CStaticPubFunc::GetStringBetweenTwoStringFromString(L"  a[b]c\r\n", start, &error, end);
    return U8(got + L"|" + error);
}

struct TextCase {
    const char* name;
    std::function<std::string()> actual;
    std::string expected;
};

TEST(TextAndPathFunctions, GiveTheirResults) {
    const std::string startError = "stringStart not be found\r\nCStaticPubFunc::GetStringBetweenTwoStringFromString";
    const std::string endError = "stringEnd not be found\r\nCStaticPubFunc::GetStringBetweenTwoStringFromString";
    const std::vector<TextCase> cases = {
        {"folder of a path", [] { return U8(GetDirOfPath(L"/opt/korvane/Korvane")); }, "/opt/korvane/"},
        {"folder of a stored path", [] { return U8(GetDirOfPath(L"Skin\\Modern\\skin.dll")); }, "Skin\\Modern\\"},
        {"folder of a bare name", [] { return U8(GetDirOfPath(L"Korvane")); }, ""},
        {"file title drops only the last extension", [] { return U8(GetFileTitleOfPath(L"/fw/a.b.ufw")); }, "a.b"},
        {"file title of a stored path", [] { return U8(GetFileTitleOfPath(L"BurnTool\\BurnTool.exe")); }, "BurnTool"},
        {"file title without extension", [] { return U8(GetFileTitleOfPath(L"readme")); }, "readme"},
        {"extension with dot", [] { return U8(GetFileExtOfPath(L"/a/b.zip", true)); }, ".zip"},
        {"extension without dot", [] { return U8(GetFileExtOfPath(L"/a/b.zip", false)); }, "zip"},
        {"name ending in a dot, without dot", [] { return U8(GetFileExtOfPath(L"name.", false)); }, ""},
        {"name ending in a dot, with dot", [] { return U8(GetFileExtOfPath(L"name.", true)); }, "."},
        {"no extension", [] { return U8(GetFileExtOfPath(L"name", true)); }, ""},
        {"separator added", [] { return U8(SetTrailingBackslash(L"/opt/k", true)); }, "/opt/k/"},
        {"separator kept", [] { return U8(SetTrailingBackslash(L"/opt/k/", true)); }, "/opt/k/"},
        {"one separator removed", [] { return U8(SetTrailingBackslash(L"/opt/k//", false)); }, "/opt/k/"},
        {"stored separator removed", [] { return U8(SetTrailingBackslash(L"C:\\k\\", false)); }, "C:\\k"},
        {"empty path stays empty", [] { return U8(SetTrailingBackslash(L"", true)); }, ""},
        {"URL file name", [] { return CStaticPubFunc::GetUrlFileName("https://h/Support/PC_app/fw.bin"); }, "fw.bin"},
        {"URL without folder", [] { return CStaticPubFunc::GetUrlFileName("fw.bin"); }, "fw.bin"},
        {"text between markers", [] { return Between("[", "]"); }, "b|unchanged"},
        {"text between markers, end missing", [] { return Between("[", "}"); }, "b]c|" + endError},
        {"text between markers, start missing", [] { return Between("{", "]"); }, "|" + startError},
        {"wide text between markers", [] { return BetweenW(L"[", L"]"); }, "b|unchanged"},
        {"wide text between markers, end missing", [] { return BetweenW(L"[", L"}"); }, "b]c|w" + endError},
        {"wide text between markers, start missing", [] { return BetweenW(L"{", L"]"); }, "|w" + startError},
        {"trim keeps blanks inside the line ends",
         [] {
             std::string s = "\r\n  abc  \r\n";
             return CStaticPubFunc::TrimString(s);
         },
         "  abc  "},
        {"trim removes one kind per pass",
         [] {
             std::string s = " \r\n x \r\n";
             return CStaticPubFunc::TrimString(s);
         },
         " x "},
        {"wide trim",
         [] {
             std::wstring s = L"  line\n";
             return U8(CStaticPubFunc::TrimWString(s));
         },
         "line"},
        {"trim of blanks only",
         [] {
             std::string s = "   ";
             return CStaticPubFunc::TrimString(s);
         },
         ""},
        {"replacements are not searched again",
         [] {
             std::string s = "a.a.a";
             return CStaticPubFunc::ReplaceAllA(s, "a", "aa");
         },
         "aa.aa.aa"},
        {"wide replace",
         [] {
             std::wstring s = L"2025-03-01 14:05";
             return U8(CStaticPubFunc::ReplaceAllW(s, L":", L"_"));
         },
         "2025-03-01 14_05"},
        {"replace of an empty search text changes nothing",
         [] {
             std::string s = "abc";
             return CStaticPubFunc::ReplaceAllA(s, "", "x");
         },
         "abc"},
        {"split drops empty pieces",
         [] {
             std::vector<std::string> parts = {"stale"};
             CStaticPubFunc::SplitStringA(",,a,,b,", parts, ",");
             return Joined(parts);
         },
         "<a><b>"},
        {"split of an empty text",
         [] {
             std::vector<std::string> parts = {"stale"};
             CStaticPubFunc::SplitStringA("", parts, ",");
             return Joined(parts);
         },
         ""},
        {"wide split at a long delimiter",
         [] {
             std::vector<std::wstring> parts;
             CStaticPubFunc::SplitStringW(L"[||||]1[||||]2[||||][||||]30", parts, L"[||||]");
             return Joined(parts);
         },
         "<1><2><30>"},
        {"file-name-safe local time",
         [] { return U8(CStaticPubFunc::MakeValidFileName(L"2025-03-01 14:05:09:042")); },
         "2025-03-01_14_05_09_042"},
        {"every unsafe character", [] { return U8(CStaticPubFunc::MakeValidFileName(L"a b\\c/d:e*f?g\"h<i>j|k")); },
         "a_b_c_d_e_f_g_h_i_j_k"},
        {"error text", [] { return U8(CStaticPubFunc::GetErrorText(2)); },
         "2 : The system cannot find the file specified.\r\n"},
        {"error text of an unknown code", [] { return U8(CStaticPubFunc::GetErrorText(99999)); },
         "99999 : FormatMessage failed"},
        {"wide to ANSI", [] { return UnicodeToAnsi(L"Gr\u00FC\u00DFe"); }, "Gr\xC3\xBC\xC3\x9F" "e"},
        {"null wide to ANSI", [] { return UnicodeToAnsi(static_cast<const wchar_t*>(nullptr)); }, ""},
        {"ANSI to wide and back", [] { return UnicodeToAnsi(AnsiToUnicode("\xE4\xB8\x96 x")); }, "\xE4\xB8\x96 x"},
        {"buffer loses its byte-order mark", [] { return U8(AnsiBufferToUnicode("\xEF\xBB\xBFhi", 5)); }, "hi"},
        {"buffer keeps a later mark", [] { return U8(AnsiBufferToUnicode("h\xEF\xBB\xBFi", 5)); }, "h\xEF\xBB\xBFi"},
        {"buffer of the given length only", [] { return U8(AnsiBufferToUnicode("abcdef", 3)); }, "abc"},
        {"buffer starting with zero", [] { return U8(AnsiBufferToUnicode("\0abc", 4)); }, ""},
        {"invalid UTF-8 gives replacement characters", [] { return U8(Utf8ToUnicode("a\xFF" "b")); }, "a\xEF\xBF\xBD" "b"},
        {"ANSI to UTF-8", [] { return AnsiToUtf8("caf\xC3\xA9"); }, "caf\xC3\xA9"},
        {"UTF-8 to ANSI", [] { return Utf8ToAnsi("caf\xC3\xA9"); }, "caf\xC3\xA9"},
        {"new wide array",
         [] {
             wchar_t* w = CStaticPubFunc::pcharTopwcharEx("\xE4\xB8\x96!");
             std::string out = U8(w);
             delete[] w;
             return out;
         },
         "\xE4\xB8\x96!"},
        {"new narrow array in a code page",
         [] {
             char* a = CStaticPubFunc::pwcharTopcharByCP(L"\u4E16", 65001);
             std::string out = a;
             delete[] a;
             return out;
         },
         "\xE4\xB8\x96"},
        {"null text gives no array",
         [] {
             wchar_t* out = nullptr;
             bool ok = CStaticPubFunc::pcharTopwcharByCPEx(nullptr, &out, CP_ACP);
             return std::string(ok ? "true" : "false") + (out ? " array" : " null") +
                    (CStaticPubFunc::pwcharTopcharEx(nullptr) ? " array" : " null");
         },
         "false null null"},
        {"program ini", [] { return U8(GetProgramIniPath()); }, (common_test::ProgramFolder() / "Korvane.ini").string()},
        {"program folder", [] { return U8(GetExeDir()); }, common_test::ProgramFolder().string() + "/"},
        {"program file name", [] { return U8(CStaticPubFunc::GetExeFileName()); }, "Korvane"},
        {"temporary folder", [] { return U8(GetTempDir()); }, common_test::TempFolder().string() + "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual(), c.expected);
    }
}

TEST(Folders, AreCreatedLevelByLevelWithDefaultPermissions) {
    testing_support::TempDir dir;
    mode_t old = umask(022);
    std::wstring tree = dir.wstr() + L"/a/b/c";
    EXPECT_TRUE(CreateDirTree(tree));
    EXPECT_TRUE(CStaticPubFunc::CreateFileDirectory(dir.wstr() + L"/x/y/file.txt"));
    umask(old);
    for (const char* folder : {"a", "a/b", "a/b/c", "x", "x/y"}) {
        SCOPED_TRACE(folder);
        struct stat st {};
        ASSERT_EQ(stat((dir / folder).c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0755u) << "never writable by others";
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "x/y/file.txt"));
    EXPECT_TRUE(IsPathExist(tree + L"/"));
    EXPECT_FALSE(IsPathExist(tree + L"/missing"));
    EXPECT_FALSE(CreateDirTree(L""));
    EXPECT_FALSE(CStaticPubFunc::CreateFileDirectory(L"file.txt"));
}

TEST(Files, AreFoundMeasuredAndReadWhole) {
    testing_support::TempDir dir;
    dir.Write("fw.bin", std::string("\x01\x00\x02", 3));
    dir.Write("empty.txt", "");
    dir.Write("out.txt", "Everything is Ok \xE4\xB8\x96\r\n");
    EXPECT_TRUE(FileIsExist(dir.wstr() + L"/FW.*"));
    EXPECT_TRUE(IsFileExistByFind(dir.wstr()));
    EXPECT_FALSE(CStaticPubFunc::FileIsExist(dir.wstr() + L"/*.zip"));
    EXPECT_EQ(GetFileSizeOfPath(dir.wstr() + L"/fw.bin"), 3u);
    EXPECT_EQ(GetFileSizeOfPath(dir.wstr() + L"/none"), 0u);

    HANDLE held = CreateFileW((dir.wstr() + L"/fw.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSizeOfPath(dir.wstr() + L"/fw.bin"), 0u) << "another handle holds it open";
    CloseHandle(held);

    BYTE* bytes = nullptr;
    DWORD size = 0;
    ASSERT_TRUE(CStaticPubFunc::ReadFileToBuffer(dir.wstr() + L"/fw.bin", &bytes, &size));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), std::string("\x01\x00\x02\x00", 4));
    delete[] bytes;

    wchar_t* text = nullptr;
    ASSERT_TRUE(CStaticPubFunc::ReadTextFileToWide(dir.wstr() + L"/out.txt", &text, &size));
    EXPECT_STREQ(text, L"Everything is Ok \u4E16\r\n");
    EXPECT_EQ(size, 22u);
    delete[] text;
    ASSERT_TRUE(CStaticPubFunc::ReadTextFileToWide(dir.wstr() + L"/empty.txt", &text, &size));
    EXPECT_STREQ(text, L"");
    delete[] text;

    std::wstring error;
    bytes = reinterpret_cast<BYTE*>(&size);
    EXPECT_FALSE(CStaticPubFunc::ReadFileToBuffer(dir.wstr() + L"/none", &bytes, &size, &error));
    EXPECT_EQ(bytes, nullptr);
    EXPECT_NE(error.find(L"CreateFile failed"), std::wstring::npos);
    EXPECT_NE(error.find(L"ErrorCode : 2"), std::wstring::npos);
    EXPECT_FALSE(CStaticPubFunc::ReadTextFileToWide(dir.wstr() + L"/none", nullptr, &size, &error));
}

TEST(TimeAndRandomTexts, FollowTheirFormatsAndBounds) {
    EXPECT_TRUE(std::regex_match(CStaticPubFunc::GetLocalTimeStringA(2),
                                 std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3})")));
    EXPECT_EQ(CStaticPubFunc::GetLocalTimeStringW(2).size(), 23u);
    EXPECT_EQ(CStaticPubFunc::GetLocalTimeStringA(3), "");

    struct Bounds {
        int shortest, longest, low, high;
        bool valid;
    };
    const std::vector<Bounds> cases = {{5, 20, 'a', 'z', true},  {1, 1, 'x', 'x', true}, {3, 2, 'a', 'z', false},
                                       {0, 4, 'a', 'z', false},  {2, 4, 'z', 'a', false}, {2, 4, 0, 'a', false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shortest << ".." << c.longest << " " << c.low << ".." << c.high);
        std::string narrow = CStaticPubFunc::GetRandomStringA(c.shortest, c.longest, c.low, c.high);
        std::wstring wide = CStaticPubFunc::GetRandomStringW(c.shortest, c.longest, c.low, c.high);
        if (!c.valid) {
            EXPECT_EQ(narrow, "");
            EXPECT_EQ(wide, L"");
            continue;
        }
        EXPECT_GE(narrow.size(), size_t(c.shortest));
        EXPECT_LE(narrow.size(), size_t(c.longest));
        EXPECT_GE(wide.size(), size_t(c.shortest));
        EXPECT_LE(wide.size(), size_t(c.longest));
        for (char ch : narrow) EXPECT_TRUE(ch >= c.low && ch <= c.high) << ch;
        for (wchar_t ch : wide) EXPECT_TRUE(ch >= c.low && ch <= c.high);
    }
}

TEST(GuidText, HasBracesThirdGroupInLowerCaseAndFailsEmpty) {
    std::regex form(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9a-f]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})");
    std::string a = CStaticPubFunc::CreateGuidString(), b = CStaticPubFunc::CreateGuidString();
    EXPECT_TRUE(std::regex_match(a, form)) << a;
    EXPECT_EQ(a.size(), 38u);
    EXPECT_NE(a, b);
    platform::test::FailNextGuid();
    EXPECT_EQ(CStaticPubFunc::CreateGuidString(), "");
}

TEST(UserInterfaceLanguage, ComesFromTheTableOrFallsBackToUsEnglish) {
    struct Case {
        const char* locale;
        const char* country;
        const char* language;
        const char* code;
        bool known;
    };
    const std::vector<Case> cases = {{"en_GB.UTF-8", "GB", "en", "en_US", true},
                                     {"zh_CN.UTF-8", "CN", "zh", "zh_CN", true},
                                     {"fr_FR.UTF-8", "FR", "fr", "fr_Fr", true},
                                     {"nl_NL.UTF-8", "US", "en", "en_US", false},
                                     {"C", "US", "en", "en_US", true}};
    const char* saved = getenv("LC_ALL");
    std::string keep = saved ? saved : "";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        setenv("LC_ALL", c.locale, 1);
        std::string country = "?", language = "?", code = "?";
        EXPECT_EQ(CStaticPubFunc::GetUILanguage(country, language, code), c.known);
        EXPECT_EQ(country, c.country);
        EXPECT_EQ(language, c.language);
        EXPECT_EQ(code, c.code);
    }
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST(Clipboard, HoldsTheCopiedText) {
    ASSERT_TRUE(CopyTextToClipboard(L"Vorbo \u4E16", nullptr));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(static_cast<const wchar_t*>(GlobalLock(data)), L"Vorbo \u4E16");
    GlobalUnlock(data);
    bool copiedMeanwhile = true;
    std::thread([&] { copiedMeanwhile = CopyTextToClipboard(L"other"); }).join();
    EXPECT_FALSE(copiedMeanwhile) << "the clipboard is open elsewhere";
    CloseClipboard();
}

TEST(LogicalDrives, StartWithTheRootFileSystemAndPrintNothing) {
    std::vector<std::string> drives = {"stale"};
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(CStaticPubFunc::GetLogicalDriveList(drives));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "the program's output is not the log";
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives[0], "C:\\");
    for (const auto& d : drives) EXPECT_TRUE(std::regex_match(d, std::regex(R"([C-Z]:\\)"))) << d;
}

TEST(KernelLibrary, LacksTheRedirectionFunctionsHere) {
    CDllKernel32 kernel;
    std::wstring error;
    ASSERT_TRUE(kernel.Load(&error)) << "missing functions do not fail the load";
    EXPECT_EQ(error, L"CDllKernel32::InitDataDll : GetProcAddress(m_pfn_Wow64RevertWow64FsRedirection) failed! "
                     L"Error Code = 127");
    SYSTEM_INFO info{};
    EXPECT_TRUE(kernel.GetNativeSystemInfo(&info));
    PVOID old = nullptr;
    EXPECT_FALSE(kernel.Wow64DisableWow64FsRedirection(&old));
    EXPECT_FALSE(kernel.Wow64RevertWow64FsRedirection(old));
#if defined(__x86_64__)
    EXPECT_TRUE(CStaticPubFunc::IsOS64Bit());
#else
    EXPECT_FALSE(CStaticPubFunc::IsOS64Bit());
#endif
    kernel.FreeDll();
    EXPECT_FALSE(kernel.GetNativeSystemInfo(&info));
}

} // namespace
