#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cwchar>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#include <windows.h>

namespace {

using platform::win32::Utf8ToWide;
using platform::win32::WideToUtf8;

std::wstring Units(std::initializer_list<uint32_t> cps) {
    std::wstring s;
    for (uint32_t cp : cps)
        s.push_back(static_cast<wchar_t>(cp));
    return s;
}

// Converts through MultiByteToWideChar with a size query first, as callers do.
std::wstring MbToWide(UINT page, const std::string& bytes, DWORD flags = 0) {
    int n = MultiByteToWideChar(page, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (n == 0) return L"<fail>";
    std::wstring out(static_cast<size_t>(n), L'\0');
    EXPECT_EQ(MultiByteToWideChar(page, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), n),
              n);
    return out;
}

std::string WideToMb(UINT page, const std::wstring& text, LPCCH defaultChar = nullptr, BOOL* used = nullptr) {
    int n = WideCharToMultiByte(page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, defaultChar,
                                used);
    if (n == 0) return "<fail>";
    std::string out(static_cast<size_t>(n), '\0');
    EXPECT_EQ(WideCharToMultiByte(page, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                                  defaultChar, used),
              n);
    return out;
}

constexpr uint32_t R = 0xFFFD;

TEST(Utf8Decoding, EachBadSequenceBecomesOneReplacementCharacter) {
    struct Case {
        const char* what;
        std::string bytes;
        std::wstring expected;
    };
    const Case cases[] = {
        {"lone continuation", "a\x80z", Units({'a', R, 'z'})},
        {"two continuations", "\x80\xBF", Units({R, R})},
        {"overlong two-byte NUL", "\xC0\x80", Units({R, R})},
        {"overlong three-byte", "\xE0\x80\xAF", Units({R, R, R})},
        {"overlong four-byte", "\xF0\x80\x80\xAF", Units({R, R, R, R})},
        {"truncated at the end", "x\xE2\x82", Units({'x', R})},
        {"truncated before ASCII", "\xE2\x82z", Units({R, 'z'})},
        {"truncated four-byte before a lead", "\xF0\x9F\x98\xC3\xA9", Units({R, 0xE9})},
        {"surrogate D800 in UTF-8", "\xED\xA0\x80", Units({R, R, R})},
        {"surrogate DFFF in UTF-8", "\xED\xBF\xBF", Units({R, R, R})},
        {"above U+10FFFF", "\xF4\x90\x80\x80", Units({R, R, R, R})},
        {"lead F5", "\xF5\x80\x80\x80", Units({R, R, R, R})},
        {"byte FF", "\xFF", Units({R})},
        {"valid mix", "h\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", Units({'h', 0xE9, 0x20AC, 0x1F600})},
        {"largest scalar", "\xF4\x8F\xBF\xBF", Units({0x10FFFF})},
        {"leading BOM is kept", "\xEF\xBB\xBFok", Units({0xFEFF, 'o', 'k'})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MbToWide(CP_UTF8, c.bytes), c.expected) << c.what;
        EXPECT_EQ(MbToWide(CP_ACP, c.bytes), c.expected) << c.what;
        EXPECT_EQ(Utf8ToWide(c.bytes), c.expected) << c.what;
        bool bad = c.expected.find(static_cast<wchar_t>(R)) != std::wstring::npos;
        SetLastError(0);
        int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.bytes.data(),
                                    static_cast<int>(c.bytes.size()), nullptr, 0);
        if (bad) {
            EXPECT_EQ(n, 0) << c.what;
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION)) << c.what;
        } else {
            EXPECT_EQ(n, static_cast<int>(c.expected.size())) << c.what;
        }
    }
}

TEST(Utf8Encoding, NonScalarValuesBecomeReplacementAndValidTextRoundTrips) {
    std::wstring text = Units({'a', 0xE9, 0x20AC, 0x1F600, 0x10FFFF});
    EXPECT_EQ(WideToUtf8(text), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
    EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
    EXPECT_EQ(WideToUtf8(Units({0xD800, 'x', 0x110000, 0xFFFFFFFF})),
              "\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(WideToMb(CP_UTF8, Units({'x', 0xDC00})), "x\xEF\xBF\xBD");
}

TEST(Utf8Encoding, ToValidUtf8KeepsValidBytesAndReplacesBadOnes) {
    EXPECT_EQ(platform::win32::ToValidUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(platform::win32::ToValidUtf8("a\xC0\x80z\xE2\x82"), "a\xEF\xBF\xBD\xEF\xBF\xBDz\xEF\xBF\xBD");
    EXPECT_EQ(platform::win32::ToValidUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(CodePageSizes, MinusOneCountsTheTerminatorAndShortBuffersFailWith122) {
    const char* utf8 = "h\xC3\xA9llo"; // 6 bytes, 5 characters
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0), 6);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8, 3, nullptr, 0), 2);

    wchar_t exact[6];
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8, -1, exact, 6), 6);
    EXPECT_STREQ(exact, L"h\u00E9llo");

    wchar_t small[8] = {};
    small[5] = L'#';
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8, -1, small, 5), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(small[5], L'#'); // nothing written past the given size

    const wchar_t* wide = L"h\u00E9llo";
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr), 7);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, 2, nullptr, 0, nullptr, nullptr), 3);
    char bytes[8] = {};
    bytes[6] = '#';
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, bytes, 6, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(bytes[6], '#');
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, bytes, 7, nullptr, nullptr), 7);
    EXPECT_STREQ(bytes, utf8);
}

TEST(CodePageSizes, BadArgumentsFailWithTheirCodes) {
    wchar_t w[4];
    char b[4];
    struct Result {
        int value;
        DWORD error;
    };
    auto mb = [](UINT page, DWORD flags, const char* src, int len, wchar_t* dst, int n) {
        SetLastError(0);
        int r = MultiByteToWideChar(page, flags, src, len, dst, n);
        return Result{r, GetLastError()};
    };
    auto wc = [](UINT page, DWORD flags, const wchar_t* src, int len, char* dst, int n) {
        SetLastError(0);
        int r = WideCharToMultiByte(page, flags, src, len, dst, n, nullptr, nullptr);
        return Result{r, GetLastError()};
    };
    struct Row {
        const char* what;
        Result got;
        DWORD error;
    };
    const Row rows[] = {
        {"zero source length", mb(CP_UTF8, 0, "a", 0, w, 4), ERROR_INVALID_PARAMETER},
        {"null source", mb(CP_UTF8, 0, nullptr, -1, w, 4), ERROR_INVALID_PARAMETER},
        {"negative output size", mb(CP_UTF8, 0, "a", -1, w, -2), ERROR_INVALID_PARAMETER},
        {"null output with a size", mb(CP_UTF8, 0, "a", -1, nullptr, 4), ERROR_INVALID_PARAMETER},
        {"unknown code page", mb(12345, 0, "a", -1, w, 4), ERROR_INVALID_PARAMETER},
        {"MB_PRECOMPOSED with CP_UTF8", mb(CP_UTF8, MB_PRECOMPOSED, "a", -1, w, 4), ERROR_INVALID_FLAGS},
        {"wide zero length", wc(CP_UTF8, 0, L"a", 0, b, 4), ERROR_INVALID_PARAMETER},
        {"wide unknown page", wc(12345, 0, L"a", -1, b, 4), ERROR_INVALID_PARAMETER},
        {"wide bad flag with CP_UTF8", wc(CP_UTF8, WC_NO_BEST_FIT_CHARS, L"a", -1, b, 4),
         ERROR_INVALID_FLAGS},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.got.value, 0) << r.what;
        EXPECT_EQ(r.got.error, r.error) << r.what;
    }
    // The ANSI page accepts the flags Windows code passes for it.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, "ab", -1, w, 4), 3);
}

// The IP page's marker "您的IP地址信息: " as its 16 GBK bytes.
const std::string kGbkMarker = "\xC4\xFA\xB5\xC4IP\xB5\xD8\xD6\xB7\xD0\xC5\xCF\xA2: ";

TEST(Gbk, MarkerRoundTripsThroughCodePage936) {
    ASSERT_EQ(kGbkMarker.size(), 16u);
    std::wstring wide = MbToWide(936, kGbkMarker);
    EXPECT_EQ(wide, L"\u60A8\u7684IP\u5730\u5740\u4FE1\u606F: ");
    EXPECT_EQ(WideToUtf8(wide), "您的IP地址信息: ");
    EXPECT_EQ(WideToMb(936, wide), kGbkMarker);

    // The -1 form through the terminator, as callers use it on page bytes.
    std::string page = kGbkMarker + "1.2.3.4 Town<br>";
    int n = MultiByteToWideChar(936, 0, page.c_str(), -1, nullptr, 0);
    EXPECT_EQ(n, 10 + 16 + 1);
}

TEST(Gbk, BadBytesBecomeReplacementOrFailWhenStrict) {
    EXPECT_EQ(MbToWide(936, "a\xFF"
                            "b"),
              Units({'a', R, 'b'}));
    EXPECT_EQ(MbToWide(936, "a\xC4"), Units({'a', R})); // lead byte cut off at the end
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, "a\xFF", 2, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(DefaultCharacter, UnconvertibleCharactersUseItAndSetTheFlag) {
    struct Case {
        const char* what;
        UINT page;
        std::wstring text;
        const char* defaultChar;
        std::string expected;
        BOOL used;
    };
    const Case cases[] = {
        {"GBK without the character", 936, Units({'a', 0x1F600, 'b'}), nullptr, "a?b", TRUE},
        {"GBK with a given default", 936, Units({'a', 0x1F600, 'b'}), "*", "a*b", TRUE},
        {"GBK all convertible", 936, L"a\u4FE1", nullptr, "a\xD0\xC5", FALSE},
        {"ANSI page and a lone surrogate", CP_ACP, Units({'a', 0xD800, 'b'}), nullptr, "a?b", TRUE},
        {"ANSI page, valid text", CP_ACP, L"\u00E9", nullptr, "\xC3\xA9", FALSE},
    };
    for (const auto& c : cases) {
        BOOL used = 2;
        EXPECT_EQ(WideToMb(c.page, c.text, c.defaultChar, &used), c.expected) << c.what;
        EXPECT_EQ(used, c.used) << c.what;
    }
}

TEST(DefaultCharacter, Utf8RefusesADefaultAndStrictModeFails) {
    char out[16];
    BOOL used = FALSE;
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a", -1, out, 16, "?", nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a", -1, out, 16, nullptr, &used), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    std::wstring bad = Units({'a', 0xDFFF});
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, bad.data(), 2, out, 16, nullptr, nullptr),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    std::wstring emoji = Units({0x1F600});
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(936, WC_ERR_INVALID_CHARS, emoji.data(), 1, out, 16, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(CrtNumbers, ParseSignAndBlanksAndSaturate) {
    struct Case {
        const wchar_t* text;
        int asInt;
        int64_t as64;
    };
    const Case cases[] = {
        {L"42", 42, 42},
        {L"  \t\n-17xyz", -17, -17},
        {L"+5", 5, 5},
        {L"abc", 0, 0},
        {L"", 0, 0},
        {L"- 5", 0, 0},
        {L"007", 7, 7},
        {L"2147483647", INT_MAX, 2147483647LL},
        {L"2147483648", INT_MAX, 2147483648LL},
        {L"-2147483648", INT_MIN, -2147483648LL},
        {L"-2147483649", INT_MIN, -2147483649LL},
        {L"9223372036854775808", INT_MAX, INT64_MAX},
        {L"-9223372036854775808", INT_MIN, INT64_MIN},
        {L"-99999999999999999999999", INT_MIN, INT64_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(_wtoi(c.text), c.asInt) << c.text;
        EXPECT_EQ(_wtol(c.text), static_cast<long>(c.asInt)) << c.text;
        EXPECT_EQ(_wtoi64(c.text), c.as64) << c.text;
        EXPECT_EQ(_atoi64(WideToUtf8(c.text).c_str()), c.as64) << c.text;
    }
    errno = 0;
    EXPECT_EQ(_wtoi(L"99999999999"), INT_MAX);
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(_wtoi(nullptr), 0);
}

TEST(CrtNumbers, MulDivRoundsHalfAwayFromZeroWithA64BitProduct) {
    struct Case {
        int a, b, c, expected;
    };
    const Case cases[] = {
        {10, 3, 4, 8},
        {-10, 3, 4, -8},
        {10, -3, 4, -8},
        {10, 3, -4, -8},
        {-10, -3, -4, -8},
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {-2, 1, 3, -1},
        {150, 100, 150, 100},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {100000, 100000, 100, 100000000},
        {INT_MIN, 1, 1, INT_MIN},
        {INT_MAX, 2, 1, -1},
        {INT_MIN, -1, 1, -1},
        {7, 3, 0, -1},
        {0, 5, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(CrtCompare, CaseFoldingIgnoresTheProcessLocale) {
    EXPECT_EQ(_wcsicmp(L"Hello.EXE", L"hello.exe"), 0);
    EXPECT_EQ(_wcsicmp(L"\u00C9cole", L"\u00E9COLE"), 0); // É/é folded without a UTF-8 locale
    EXPECT_EQ(_wcsicmp(L"\u0391\u03B2", L"\u03B1\u0392"), 0);
    EXPECT_LT(_wcsicmp(L"abc", L"ABD"), 0);
    EXPECT_GT(_wcsicmp(L"abcd", L"ABC"), 0);
    EXPECT_EQ(_wcsnicmp(L"abcX", L"ABCy", 3), 0);
    EXPECT_NE(_wcsnicmp(L"abcX", L"ABCy", 4), 0);
    EXPECT_EQ(_stricmp("BurnTool.Exe", "burntool.EXE"), 0);
    EXPECT_NE(_stricmp("\xC3\xA9", "\xC3\x89"), 0); // narrow folding is ASCII only
    EXPECT_EQ(_strnicmp("exe1", "EXE2", 3), 0);
    EXPECT_EQ(_wcsicmp(nullptr, L"a"), _NLSCMPERROR);
    EXPECT_EQ(lstrcmpiW(L"Tool", L"TOOL"), 0);
    EXPECT_EQ(lstrcmpW(L"a", L"b"), -1);
    EXPECT_EQ(lstrlenW(nullptr), 0);
    EXPECT_EQ(lstrlenW(L"abc"), 3);
}

// Copies into a 4-unit window of a larger buffer: the units after it must stay untouched.
TEST(CrtCopies, BoundedCopiesTruncateAndTerminate) {
    struct Case {
        const char* what;
        errno_t (*op)(wchar_t*, size_t, const wchar_t*);
        const wchar_t* start;
        const wchar_t* src;
        const wchar_t* expected;
        errno_t rc;
    };
    auto cpy = [](wchar_t* d, size_t n, const wchar_t* s) { return wcscpy_s(d, n, s); };
    auto cat = [](wchar_t* d, size_t n, const wchar_t* s) { return wcscat_s(d, n, s); };
    auto ncpy2 = [](wchar_t* d, size_t n, const wchar_t* s) { return wcsncpy_s(d, n, s, 2); };
    auto ncpyT = [](wchar_t* d, size_t n, const wchar_t* s) { return wcsncpy_s(d, n, s, _TRUNCATE); };
    const Case cases[] = {
        {"copy fits", cpy, L"", L"abc", L"abc", 0},
        {"copy cut", cpy, L"", L"abcdef", L"abc", STRUNCATE},
        {"copy null source", cpy, L"zz", nullptr, L"", EINVAL},
        {"append fits", cat, L"a", L"bc", L"abc", 0},
        {"append cut", cat, L"ab", L"cdef", L"abc", STRUNCATE},
        {"append null source keeps", cat, L"ab", nullptr, L"ab", EINVAL},
        {"count limits", ncpy2, L"", L"abcdef", L"ab", 0},
        {"_TRUNCATE cuts", ncpyT, L"", L"abcdef", L"abc", STRUNCATE},
        {"_TRUNCATE fits", ncpyT, L"", L"ab", L"ab", 0},
    };
    for (const auto& c : cases) {
        wchar_t buf[8];
        std::fill(std::begin(buf), std::end(buf), L'#');
        wcscpy(buf, c.start);
        EXPECT_EQ(c.op(buf, 4, c.src), c.rc) << c.what;
        EXPECT_STREQ(buf, c.expected) << c.what;
        for (int k = 4; k < 8; ++k)
            EXPECT_EQ(buf[k], L'#') << c.what;
    }
    wchar_t unterminated[3] = {L'x', L'y', L'z'};
    EXPECT_EQ(wcscat_s(unterminated, 3, L"a"), EINVAL);
    EXPECT_EQ(unterminated[0], L'\0');
    EXPECT_EQ(wcscpy_s(nullptr, 4, L"a"), EINVAL);
    wchar_t one[1] = {L'q'};
    EXPECT_EQ(wcscpy_s(one, 0, L"a"), EINVAL);
    EXPECT_EQ(one[0], L'q');
}

TEST(CrtCopies, NarrowAndArrayFormsUseTheArraySize) {
    char name[4];
    EXPECT_EQ(strcpy_s(name, "BurnTool"), STRUNCATE);
    EXPECT_STREQ(name, "Bur");
    EXPECT_EQ(strncpy_s(name, "xy", _TRUNCATE), 0);
    EXPECT_STREQ(name, "xy");
    EXPECT_EQ(strcat_s(name, "zw"), STRUNCATE);
    EXPECT_STREQ(name, "xyz");
    wchar_t wide[5];
    EXPECT_EQ(wcscpy_s(wide, L"abcdefgh"), STRUNCATE);
    EXPECT_STREQ(wide, L"abcd");
    EXPECT_EQ(wcsncpy_s(wide, L"abcdefgh", 2), 0);
    EXPECT_STREQ(wide, L"ab");
}

} // namespace
