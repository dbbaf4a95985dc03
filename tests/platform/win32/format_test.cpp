#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace {

using platform::win32::FormatA;
using platform::win32::FormatW;
using platform::win32::SubstitutePlaceholders;

struct WideCase {
    const char* what;
    std::wstring got;
    std::wstring expected;
};

struct NarrowCase {
    const char* what;
    std::string got;
    std::string expected;
};

void Check(const std::vector<WideCase>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

void Check(const std::vector<NarrowCase>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(FormatStrings, LetterAndPrefixPickTheWidthInAWideFormat) {
    Check({
        {"%s wide", FormatW(L"[%s]", L"w\u00E9"), L"[w\u00E9]"},
        {"%S narrow", FormatW(L"[%S]", "n\xC3\xA9"), L"[n\u00E9]"},
        {"%hs narrow", FormatW(L"[%hs]", "n"), L"[n]"},
        {"%ls wide", FormatW(L"[%ls]", L"w"), L"[w]"},
        {"%ws wide", FormatW(L"[%ws]", L"w"), L"[w]"},
        {"%c wide", FormatW(L"[%c]", L'\u00E9'), L"[\u00E9]"},
        {"%C narrow", FormatW(L"[%C]", 'A'), L"[A]"},
        {"%hc narrow", FormatW(L"[%hc]", 'B'), L"[B]"},
        {"%lc wide", FormatW(L"[%lc]", L'\u4FE1'), L"[\u4FE1]"},
        {"%c given an int takes the letter's width", FormatW(L"[%c]", 0x4FE1), L"[\u4FE1]"},
        {"%C given an int is a byte", FormatW(L"[%C]", 0xE9), L"[\uFFFD]"},
    });
}

TEST(FormatStrings, LetterAndPrefixPickTheWidthInANarrowFormat) {
    Check({
        {"%s narrow", FormatA("[%s]", "n\xC3\xA9"), "[n\xC3\xA9]"},
        {"%S wide", FormatA("[%S]", L"w\u00E9"), "[w\xC3\xA9]"},
        {"%hs narrow", FormatA("[%hs]", "n"), "[n]"},
        {"%ls wide", FormatA("[%ls]", L"\u4FE1"), "[\xE4\xBF\xA1]"},
        {"%ws wide", FormatA("[%ws]", L"w"), "[w]"},
        {"%c narrow", FormatA("[%c]", 'x'), "[x]"},
        {"%C wide", FormatA("[%C]", L'\u00E9'), "[\xC3\xA9]"},
        {"%lc wide", FormatA("[%lc]", L'\u00E9'), "[\xC3\xA9]"},
        {"narrow bytes pass through unchanged", FormatA("%s", "\xFF"), "\xFF"},
    });
}

TEST(FormatStrings, MismatchedArgumentsAreFormattedByTheirType) {
    Check({
        {"narrow argument for a wide %s", FormatW(L"%s", "h\xC3\xA9"), L"h\u00E9"},
        {"wide argument for %S", FormatW(L"%S", L"\u00E9"), L"\u00E9"},
        {"wide argument for a narrow %s", FormatW(L"%hs", L"x"), L"x"},
        {"std::string", FormatW(L"%s", std::string("std")), L"std"},
        {"std::wstring", FormatW(L"%s", std::wstring(L"wstd")), L"wstd"},
        {"a view is cut at its length", FormatW(L"%s|", std::wstring_view(L"abcdef").substr(0, 3)), L"abc|"},
        {"bad UTF-8 becomes U+FFFD", FormatW(L"%S", "a\xC0\x80"), L"a\uFFFD\uFFFD"},
    });
    wchar_t buffer[8] = L"buf";
    EXPECT_EQ(FormatW(L"%s", buffer), L"buf");
    const BYTE bytes[] = {'b', 'y', 0};
    EXPECT_EQ(FormatA("%s|%p", bytes, reinterpret_cast<const BYTE*>(uintptr_t(0x10))), "by|0000000000000010");
}

TEST(FormatStrings, NullStringsPrintNull) {
    const wchar_t* nw = nullptr;
    const char* nn = nullptr;
    Check({
        {"wide null", FormatW(L"%s", nw), L"(null)"},
        {"narrow null", FormatW(L"%S", nn), L"(null)"},
        {"nullptr", FormatW(L"%s", nullptr), L"(null)"},
        {"NULL as an integer", FormatW(L"%s", NULL), L"(null)"},
        {"precision applies", FormatW(L"%.3s|", nw), L"(nu|"},
    });
    EXPECT_EQ(FormatA("%s %S", nn, nw), "(null) (null)");
}

TEST(FormatStrings, WidthAndPrecisionCountOutputUnitsWithoutSplittingCharacters) {
    Check({
        {"right aligned", FormatW(L"[%6s]", L"abc"), L"[   abc]"},
        {"left aligned", FormatW(L"[%-6s]", L"abc"), L"[abc   ]"},
        {"precision cuts", FormatW(L"[%5.2s]", L"abcdef"), L"[   ab]"},
        {"narrow into wide counts characters", FormatW(L"[%.2S]", "\xC3\xA9\xC3\xA9\xC3\xA9"),
         L"[\u00E9\u00E9]"},
        {"star width and precision", FormatW(L"[%*.*s]", 5, 2, L"abcdef"), L"[   ab]"},
        {"negative star width aligns left", FormatW(L"[%*s]", -4, L"ab"), L"[ab  ]"},
        {"char width", FormatW(L"[%3c]", L'x'), L"[  x]"},
    });
    Check({
        {"wide into narrow never splits", FormatA("[%.2S]", L"h\u00E9"), "[h]"},
        {"wide into narrow whole", FormatA("[%.3S]", L"h\u00E9"), "[h\xC3\xA9]"},
        {"width counts bytes", FormatA("[%4S]", L"\u00E9"), "[  \xC3\xA9]"},
    });
}

TEST(FormatIntegers, FlagsWidthPrecisionAndBases) {
    Check({
        {"%d", FormatW(L"%d", -42), L"-42"},
        {"%i", FormatW(L"%i", 42), L"42"},
        {"width", FormatW(L"[%5d]", 42), L"[   42]"},
        {"minus", FormatW(L"[%-5d]", 42), L"[42   ]"},
        {"zero pad after sign", FormatW(L"[%05d]", -42), L"[-0042]"},
        {"zero flag ignored with precision", FormatW(L"[%06.3d]", 7), L"[   007]"},
        {"plus", FormatW(L"%+d", 5), L"+5"},
        {"space", FormatW(L"% d", 5), L" 5"},
        {"precision", FormatW(L"%.3d", 7), L"007"},
        {"precision 0 of 0", FormatW(L"[%.0d]", 0), L"[]"},
        {"hex", FormatW(L"%x %X", 255, 255), L"ff FF"},
        {"alternate hex", FormatW(L"%#x %#X %#x", 255, 255, 0), L"0xff 0XFF 0"},
        {"octal", FormatW(L"%o %#o %#o", 8, 8, 0), L"10 010 0"},
        {"zero padded alternate hex", FormatW(L"%#06x", 10), L"0x000a"},
        {"star width", FormatW(L"[%*d]", 4, 1), L"[   1]"},
        {"negative star precision is none", FormatW(L"[%.*d]", -1, 5), L"[5]"},
        {"percent", FormatW(L"100%% %d%%", 5), L"100% 5%"},
    });
}

TEST(FormatIntegers, SizesFollowTheArgumentAndThePrefix) {
    const void* pointer = reinterpret_cast<const void*>(uintptr_t(0x7FFE12345678));
    HWND window = reinterpret_cast<HWND>(uintptr_t(0xABCDEF012345));
    Check({
        {"%I64x", FormatW(L"%I64x", uint64_t(0x123456789ABCDEF0)), L"123456789abcdef0"},
        {"%016I64x", FormatW(L"%016I64x", uint64_t(0xABC)), L"0000000000000abc"},
        {"%016I64X of a full value", FormatW(L"%016I64X", uint64_t(0xFEDCBA9876543210)), L"FEDCBA9876543210"},
        {"%I64d minimum", FormatW(L"%I64d", INT64_MIN), L"-9223372036854775808"},
        {"%lld", FormatW(L"%lld", 1LL << 40), L"1099511627776"},
        {"%zu", FormatW(L"%zu", size_t(1) << 33), L"8589934592"},
        {"%X of a 64-bit value prints it all", FormatW(L"0x%08X", uint64_t(0x1234567890)), L"0x1234567890"},
        {"%X of a pointer prints it all", FormatW(L"0x%08X", pointer), L"0x7FFE12345678"},
        {"%X of a window handle", FormatW(L"%X", window), L"ABCDEF012345"},
        {"%X of LPARAM -1", FormatW(L"%X", LPARAM(-1)), L"FFFFFFFFFFFFFFFF"},
        {"%X of int -1 stays 32-bit", FormatW(L"%X", -1), L"FFFFFFFF"},
        {"%u of int -1", FormatW(L"%u", -1), L"4294967295"},
        {"%d of UINT max", FormatW(L"%d", 0xFFFFFFFFu), L"-1"},
        {"%I64u widens an unsigned int", FormatW(L"%I64u", 0xFFFFFFFFu), L"4294967295"},
        {"%I64x widens an int by its sign", FormatW(L"%I64x", -1), L"ffffffffffffffff"},
        {"%x of a char promotes", FormatW(L"%x", static_cast<signed char>(-1)), L"ffffffff"},
        {"%hd cuts to 16 bits", FormatW(L"%hd", 70000), L"4464"},
        {"%hhu cuts to 8 bits", FormatW(L"%hhu", 257), L"1"},
        {"%I32X cuts to 32 bits", FormatW(L"%I32X", uint64_t(0x1FFFFFFFF)), L"FFFFFFFF"},
        {"%d of a DWORD", FormatW(L"%d", DWORD(7)), L"7"},
        {"%d of a bool", FormatW(L"%d", true), L"1"},
    });
    EXPECT_EQ(FormatA("0x%08X", pointer), "0x7FFE12345678");
}

TEST(FormatPointers, SixteenUpperCaseDigitsWithoutPrefix) {
    Check({
        {"pointer", FormatW(L"%p", reinterpret_cast<void*>(uintptr_t(0xabc123))), L"0000000000ABC123"},
        {"null", FormatW(L"%p", nullptr), L"0000000000000000"},
        {"handle", FormatW(L"%p", INVALID_HANDLE_VALUE), L"FFFFFFFFFFFFFFFF"},
        {"width", FormatW(L"[%18p]", reinterpret_cast<void*>(uintptr_t(1))), L"[  0000000000000001]"},
    });
    EXPECT_EQ(FormatA("%p", reinterpret_cast<void*>(uintptr_t(0xfe))), "00000000000000FE");
}

TEST(FormatFloats, ConversionsFlagsAndPrecision) {
    Check({
        {"%f", FormatW(L"%f", 1.5), L"1.500000"},
        {"%.2f", FormatW(L"%.2f", 3.14159), L"3.14"},
        {"%8.3f", FormatW(L"[%8.3f]", 3.14159), L"[   3.142]"},
        {"%-8.1f", FormatW(L"[%-8.1f]", 2.25), L"[2.2     ]"},
        {"%+.1f", FormatW(L"%+.1f", 2.0), L"+2.0"},
        {"%08.2f", FormatW(L"%08.2f", -1.5), L"-0001.50"},
        {"%e", FormatW(L"%e", 12345.678), L"1.234568e+04"},
        {"%E", FormatW(L"%.2E", 0.00123), L"1.23E-03"},
        {"%g", FormatW(L"%g %g", 0.0001, 1e20), L"0.0001 1e+20"},
        {"%G", FormatW(L"%G", 1e-10), L"1E-10"},
        {"%#g keeps zeros", FormatW(L"%#g", 1.0), L"1.00000"},
        {"%a", FormatW(L"%a", 1.0), L"0x1p+0"},
        {"float argument", FormatW(L"%.1f", 2.5f), L"2.5"},
        {"integer argument", FormatW(L"%.1f", 3), L"3.0"},
        {"star precision", FormatW(L"%.*f", 2, 3.14159), L"3.14"},
        {"%lf", FormatW(L"%lf", 0.5), L"0.500000"},
    });
    EXPECT_EQ(FormatA("%.3f", 2.0 / 3.0), "0.667");
}

TEST(FormatRefusals, UnsafeOrMalformedFormatsFailWithoutOutput) {
    int target = 0;
    wchar_t buf[16];
    struct Case {
        const char* what;
        int result;
        std::wstring text;
    };
    auto row = [&](const char* what, int r) {
        Case c{what, r, buf};
        wcscpy(buf, L"junk");
        return c;
    };
    wcscpy(buf, L"junk");
    const Case cases[] = {
        row("%n", swprintf_s(buf, L"ab%n", &target)),
        row("missing argument", swprintf_s(buf, L"%d %d", 1)),
        row("missing star argument", swprintf_s(buf, L"%*d", 5)),
        row("unknown conversion", swprintf_s(buf, L"%y", 1)),
        row("lone percent at the end", swprintf_s(buf, L"50%")),
        row("number for %s", swprintf_s(buf, L"%s", 5)),
        row("pointer for %s", swprintf_s(buf, L"%s", &target)),
        row("double for %d", swprintf_s(buf, L"%d", 1.5)),
        row("string for %c", swprintf_s(buf, L"%c", L"x")),
        row("h prefix on a float", swprintf_s(buf, L"%hf", 1.5)),
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, -1) << c.what;
        EXPECT_EQ(c.text, L"") << c.what;
    }
    EXPECT_EQ(target, 0);
    errno = 0;
    EXPECT_EQ(swprintf_s(buf, L"%n", &target), -1);
    EXPECT_EQ(errno, EINVAL);

    std::wstring out = L"keep";
    EXPECT_FALSE(platform::win32::AppendFormat(out, L"x%n", &target));
    EXPECT_EQ(out, L"keep");
    EXPECT_TRUE(platform::win32::AppendFormat(out, L"+%d", 1));
    EXPECT_EQ(out, L"keep+1");
    EXPECT_EQ(FormatW(L"%n", &target), L"");
    EXPECT_EQ(FormatA("%n", &target), "");
}

// Buffers of 8 inside 12 units: the units past the given size must stay untouched.
class FormatBuffers : public ::testing::Test {
protected:
    void SetUp() override {
        std::fill(std::begin(wide), std::end(wide), L'#');
        std::fill(std::begin(narrow), std::end(narrow), '#');
    }
    void ExpectGuard() {
        for (int k = 8; k < 12; ++k) {
            EXPECT_EQ(wide[k], L'#');
            EXPECT_EQ(narrow[k], '#');
        }
    }
    wchar_t wide[12];
    char narrow[12];
};

TEST_F(FormatBuffers, TruncationGivesTheHeadAndMinusOne) {
    struct Case {
        const char* what;
        int result;
        std::wstring text;
        int expected;
        std::wstring expectedText;
    };
    auto row = [&](const char* what, int r, int expected, const wchar_t* text) {
        return Case{what, r, wide, expected, text};
    };
    const Case cases[] = {
        row("swprintf_s fits", swprintf_s(wide, 8, L"%s", L"1234567"), 7, L"1234567"),
        row("swprintf_s cut", swprintf_s(wide, 8, L"%s", L"12345678"), -1, L"1234567"),
        row("_TRUNCATE fits", _snwprintf_s(wide, 8, _TRUNCATE, L"%d", 1234567), 7, L"1234567"),
        row("_TRUNCATE cut", _snwprintf_s(wide, 8, _TRUNCATE, L"%d", 123456789), -1, L"1234567"),
        row("count cuts", _snwprintf_s(wide, 8, 3, L"%s", L"12345"), -1, L"123"),
        row("count fits", _snwprintf_s(wide, 8, 3, L"%s", L"123"), 3, L"123"),
        row("count beyond the buffer", _snwprintf_s(wide, 8, 20, L"%s", L"123456789"), -1, L"1234567"),
        row("empty output", swprintf_s(wide, 8, L""), 0, L""),
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, c.expected) << c.what;
        EXPECT_EQ(c.text, c.expectedText) << c.what;
    }
    ExpectGuard();
}

TEST_F(FormatBuffers, NarrowFormsFollowTheSameRules) {
    EXPECT_EQ(sprintf_s(narrow, 8, "%s-%d", "ab", 12), 5);
    EXPECT_STREQ(narrow, "ab-12");
    errno = 0;
    EXPECT_EQ(sprintf_s(narrow, 8, "%s", "123456789"), -1);
    EXPECT_EQ(errno, ERANGE);
    EXPECT_STREQ(narrow, "1234567");
    EXPECT_EQ(_snprintf_s(narrow, 8, _TRUNCATE, "%S", L"\u00E9\u00E9\u00E9\u00E9"), -1);
    EXPECT_STREQ(narrow, "\xC3\xA9\xC3\xA9\xC3\xA9"); // the cut keeps whole characters
    EXPECT_EQ(_snprintf_s(narrow, 8, 2, "%d", 12345), -1);
    EXPECT_STREQ(narrow, "12");
    ExpectGuard();
}

TEST_F(FormatBuffers, ArrayOverloadsUseTheArraySize) {
    wchar_t small[4];
    EXPECT_EQ(swprintf_s(small, L"%d", 12), 2);
    EXPECT_STREQ(small, L"12");
    EXPECT_EQ(swprintf_s(small, L"%d", 12345), -1);
    EXPECT_STREQ(small, L"123");
    EXPECT_EQ(_snwprintf_s(small, _TRUNCATE, L"%s", L"abcdef"), -1);
    EXPECT_STREQ(small, L"abc");
    char bytes[4];
    EXPECT_EQ(sprintf_s(bytes, "%x", 255), 2);
    EXPECT_STREQ(bytes, "ff");
    EXPECT_EQ(_snprintf_s(bytes, _TRUNCATE, "%s", "abcdef"), -1);
    EXPECT_STREQ(bytes, "abc");
}

TEST_F(FormatBuffers, BadTargetsFailWithEinval) {
    errno = 0;
    EXPECT_EQ(swprintf_s(nullptr, 8, L"x"), -1);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_EQ(swprintf_s(wide, size_t(0), L"x"), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(wide[0], L'#');
    EXPECT_EQ(_snprintf_s(narrow, 8, _TRUNCATE, nullptr), -1);
}

TEST(FormatWsprintf, BufferIsTakenAs1024Characters) {
    std::wstring big(2000, L'x');
    std::vector<wchar_t> buffer(1100, L'#');
    EXPECT_EQ(wsprintfW(buffer.data(), L"%s", big.c_str()), 1023);
    EXPECT_EQ(std::wstring(buffer.data()), std::wstring(1023, L'x'));
    EXPECT_EQ(buffer[1024], L'#');
    EXPECT_EQ(wsprintfW(buffer.data(), L"%s=%d", L"key", 5), 5);
    EXPECT_STREQ(buffer.data(), L"key=5");
}

// va_list entry points, reached through the variadic wrappers a caller would write.
int WideV(wchar_t* buf, size_t size, const wchar_t* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int n = _vsnwprintf_s(buf, size, _TRUNCATE, fmt, ap);
    va_end(ap);
    return n;
}

int WideS(wchar_t* buf, size_t size, const wchar_t* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int n = vswprintf_s(buf, size, fmt, ap);
    va_end(ap);
    return n;
}

int NarrowV(char* buf, size_t size, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int n = _vsnprintf_s(buf, size, _TRUNCATE, fmt, ap);
    va_end(ap);
    return n;
}

// The CString::FormatV pattern: measure and format with one va_list.
std::wstring MeasureThenFormat(const wchar_t* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int n = _vscwprintf(fmt, ap);
    std::wstring out;
    if (n >= 0) {
        out.resize(static_cast<size_t>(n) + 1);
        int written = _vsnwprintf_s(out.data(), out.size(), _TRUNCATE, fmt, ap);
        out.resize(written < 0 ? 0 : static_cast<size_t>(written));
    }
    va_end(ap);
    return out;
}

std::string AppendV(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string out = "<";
    bool ok = platform::win32::AppendFormatV(out, fmt, ap);
    va_end(ap);
    return ok ? out : "refused";
}

TEST(FormatVaList, ArgumentsAreReadByConversionAndPrefix) {
    wchar_t buf[128];
    struct Case {
        const char* what;
        int result;
        std::wstring text;
        std::wstring expected;
        bool cut; // -1 expected instead of the length
    };
    auto row = [&](const char* what, int r, const wchar_t* expected, bool cut = false) {
        return Case{what, r, buf, expected, cut};
    };
    const Case cases[] = {
        row("strings and chars",
            WideV(buf, 128, L"%s|%S|%hs|%ws|%c|%C", L"w", "n", "h", L"ws", L'\u00E9', 'x'),
            L"w|n|h|ws|\u00E9|x"),
        row("64-bit prefixes", WideV(buf, 128, L"%I64x %lld %016I64X", 0xABCDEF0123LL, 1LL << 40, 0xABCULL),
            L"abcdef0123 1099511627776 0000000000000ABC"),
        row("l is 32 bits", WideV(buf, 128, L"%ld %lu %lx", -5, 7u, 0xFFFFFFFFu), L"-5 7 ffffffff"),
        row("h cuts the promoted int", WideV(buf, 128, L"%hd %hhu", 70000, 257), L"4464 1"),
        row("size_t and pointers",
            WideV(buf, 128, L"%zu %Iu %p", size_t(1) << 33, size_t(9),
                  reinterpret_cast<void*>(uintptr_t(0xabc))),
            L"8589934592 9 0000000000000ABC"),
        row("floats", WideV(buf, 128, L"%5.1f %e %Lf", 2.25, 100.0, 0.5L), L"  2.2 1.000000e+02 0.500000"),
        row("stars", WideV(buf, 128, L"[%*.*s] [%-*d]", 6, 2, L"abc", 3, 7), L"[    ab] [7  ]"),
        row("null string", WideV(buf, 128, L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)"),
        row("%n refused", WideV(buf, 128, L"%d%n", 1, static_cast<int*>(nullptr)), L"", true),
        row("truncation", WideV(buf, 4, L"%d", 123456), L"123", true),
        row("vswprintf_s cut", WideS(buf, 4, L"%s", L"abcdef"), L"abc", true),
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, c.expected) << c.what;
        EXPECT_EQ(c.result, c.cut ? -1 : static_cast<int>(c.expected.size())) << c.what;
    }
}

TEST(FormatVaList, NarrowFormsAndTheOneListPatterns) {
    char buf[64];
    const char* expected = "n|\xC3\xA9|c|\xC3\xA9|-7";
    EXPECT_EQ(NarrowV(buf, 64, "%s|%S|%c|%lc|%d", "n", L"\u00E9", 'c', L'\u00E9', -7),
              static_cast<int>(std::strlen(expected)));
    EXPECT_STREQ(buf, expected);
    EXPECT_EQ(MeasureThenFormat(L"%s=%08X", L"handle", 0xBEEFu), L"handle=0000BEEF");
    EXPECT_EQ(MeasureThenFormat(L"%n", nullptr), L"");
    EXPECT_EQ(AppendV("%s-%d>", "x", 5), "<x-5>");
    EXPECT_EQ(AppendV("%n", nullptr), "refused");
}

TEST(Placeholders, FillOnlyTheExpectedPlaceholdersInOrder) {
    struct Case {
        const char* what;
        std::wstring got;
        std::wstring expected;
    };
    const Case cases[] = {
        {"string and number", SubstitutePlaceholders(L"Copied %s of %d", {L"file", 3}), L"Copied file of 3"},
        {"stray percent stays", SubstitutePlaceholders(L"50% off for %s", {L"you"}), L"50% off for you"},
        {"escaped percent", SubstitutePlaceholders(L"%d%% done", {42}), L"42% done"},
        {"other conversions stay", SubstitutePlaceholders(L"%x %s %1 %n", {L"a"}), L"%x a %1 %n"},
        {"placeholders beyond the values stay", SubstitutePlaceholders(L"%s and %s", {L"one"}),
         L"one and %s"},
        {"values beyond the placeholders", SubstitutePlaceholders(L"none", {L"x", 1}), L"none"},
        {"trailing percent", SubstitutePlaceholders(L"100%", {1}), L"100%"},
        {"values are not rescanned", SubstitutePlaceholders(L"%s!", {L"%d"}), L"%d!"},
        {"value by its own type", SubstitutePlaceholders(L"%d items", {std::wstring(L"many")}),
         L"many items"},
        {"number in a %s place", SubstitutePlaceholders(L"v%s", {-12}), L"v-12"},
        {"extreme number", SubstitutePlaceholders(L"%d", {INT64_MIN}), L"-9223372036854775808"},
        {"null text", SubstitutePlaceholders(L"[%s]", {static_cast<const wchar_t*>(nullptr)}), L"[(null)]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

} // namespace
