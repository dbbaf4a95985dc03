// CString: building text, formatting with the Windows meaning of the conversions, comparisons.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <cwchar>

namespace {

TEST(CStringTest, BuildsTextFromPiecesAndTreatsNullAsEmpty) {
    CString s(static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(s.IsEmpty());
    s = L"Quelvar";
    s += L'\\';
    s += CString(L"X_V");
    s += L"1.2";
    s += static_cast<const wchar_t*>(nullptr);
    EXPECT_EQ(s, L"Quelvar\\X_V1.2");
    EXPECT_EQ(s.GetLength(), 14);
    EXPECT_EQ(std::wcslen(s), 14u);
    EXPECT_STREQ(s.GetString(), L"Quelvar\\X_V1.2");

    CString joined = L"<" + s + L">";
    EXPECT_EQ(joined, L"<Quelvar\\X_V1.2>");
    EXPECT_EQ(s, L"Quelvar\\X_V1.2"); // the operands are left as they were

    s = static_cast<const wchar_t*>(nullptr);
    EXPECT_TRUE(s.IsEmpty());
    joined.Empty();
    EXPECT_EQ(joined.GetLength(), 0);
    EXPECT_EQ(joined, CString());
}

TEST(CStringTest, FormatReplacesAndAppendFormatAppends) {
    CString version(L"1.2");
    struct Case {
        const wchar_t* expected;
        CString actual;
    };
    auto formatted = [](auto... args) {
        CString s(L"old text");
        s.Format(args...);
        return s;
    };
    const Case cases[] = {
        {L"80000017", formatted(L"%08x", 0x80000017u)},
        {L"Quelvar\\X_V1.2", formatted(L"Quelvar\\%s_V%s", L"X", version)},
        {L"narrow ok 7", formatted(L"%S ok %d", "narrow", 7)},
        {L"", formatted(L"%n", 1)}, // refused by the formatter
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);

    CString log(L"step ");
    log.AppendFormat(L"%d of %d", 2, 4);
    EXPECT_EQ(log, L"step 2 of 4");
    log.AppendFormat(L"%n", 1);
    EXPECT_EQ(log, L"step 2 of 4");
}

TEST(CStringTest, ComparesExactlyOrWithoutRegardToCase) {
    CString s(L"Gr\u00f6\u00dfe");
    EXPECT_TRUE(s == L"Gr\u00f6\u00dfe");
    EXPECT_TRUE(L"Gr\u00f6\u00dfe" == s);
    EXPECT_FALSE(s == L"GR\u00d6\u00dfE");
    EXPECT_FALSE(s == CString(L"Gr\u00f6\u00df"));

    struct Case {
        const wchar_t* other;
        int sign;
    };
    const Case cases[] = {
        {L"GR\u00d6\u00dfE", 0}, {L"gr\u00f6\u00dfe", 0}, {L"Gr\u00f6\u00dfer", -1},
        {L"Gr\u00f6", 1},       {L"", 1},                {nullptr, 1},
    };
    for (const Case& c : cases) {
        int result = s.CompareNoCase(c.other);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << (c.other ? c.other : L"(null)");
    }
}

} // namespace
