// The network library's text helpers: response headers, URL names, Base64, MD5 texts, the IP page.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "HttpUtil.h"
#include "NetText.h"
#include "ProgramFolder.h"

using wevrin::HeaderValues;

TEST(HeaderLines, FileNameAndMd5AreTakenFromTheirHeaders) {
    struct Case {
        const char* line;
        const char* fileName;
        const char* md5;
    };
    const Case cases[] = {
        {"Content-Disposition: attachment; filename=\"abc.bin\"\r\n", "abc.bin", ""},
        {"Content-Disposition: attachment; filename=abc.bin\r\n", "abc.bin", ""},
        {"Content-Disposition: attachment\r\n", "", ""},
        {"Content-Disposition: attachment; name=x; filename=\"a b.fot\"; size=3\r\n", "a b.fot", ""},
        {"Content-Disposition: attachment; filename=\"\r\n", "", ""},
        {"Content-MD5:   q83vASNFZ4mrze8BI0VniQ==  \r\n", "", "q83vASNFZ4mrze8BI0VniQ=="},
        {"Content-MD5: q83vASNFZ4mrze8BI0VniQ==\r\n", "", "q83vASNFZ4mrze8BI0VniQ=="},
        {"content-md5: lower case is another header\r\n", "", ""},
        {"Content-Length: 12\r\n", "", ""},
    };
    for (const Case& c : cases) {
        HeaderValues values;
        wevrin::ParseHeaderLine(c.line, values);
        EXPECT_EQ(values.fileName, c.fileName) << c.line;
        EXPECT_EQ(values.md5, c.md5) << c.line;
    }
}

TEST(UrlNames, DecodingKeepsWhatIsNotAnEscapeAndNeverReadsPastTheText) {
    struct Case {
        const char* text;
        const char* decoded;
    };
    const Case cases[] = {
        {"fw%5Fa.bin", "fw_a.bin"},
        {"fw%5fa.bin", "fw_a.bin"},
        {"a+b", "a b"},
        {"100%", "100%"},
        {"x%4", "x%4"},
        {"%zz1", "%zz1"},
        {"%41%42", "AB"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wevrin::UrlDecode(c.text), c.decoded) << c.text;
    // A '%' at the very end of a view whose bytes go on must not look at them.
    std::string_view cut("ab%41", 3);
    EXPECT_EQ(wevrin::UrlDecode(cut), "ab%");
}

TEST(UrlNames, FileNameIsTheLastDecodedSegmentWithoutQuery) {
    struct Case {
        const char* url;
        const char* name;
    };
    const Case cases[] = {
        {"https://h:8443/Firmware/X/Ambriel2-SE%5FV1.1.0.bin", "Ambriel2-SE_V1.1.0.bin"},
        {"https://h/Firmware/TOLK_V1.2.0%5fchip1.ufw?abcde=2026-12-27 02:00:00", "TOLK_V1.2.0_chip1.ufw"},
        {"fw%5Fa.bin", "fw_a.bin"},
        {"https://h/dir/", ""},
        {"https://h/a%2F..", ".."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wevrin::FileNameOfUrl(c.url), c.name) << c.url;
}

TEST(UrlNames, OnlyPlainNamesAreAccepted) {
    for (const char* name : {"fw.bin", "a b.fot", "..bin", "x..y"})
        EXPECT_TRUE(wevrin::IsPlainFileName(name)) << name;
    for (const char* name : {"", ".", "..", "../x", "a/b", "a\\b", "/etc/passwd"})
        EXPECT_FALSE(wevrin::IsPlainFileName(name)) << name;
    EXPECT_FALSE(wevrin::IsPlainFileName(std::string("a\0b", 3)));
}

TEST(Base64, DecodesSkippingForeignCharactersAndRefusesEmptyText) {
    EXPECT_EQ(wevrin::Base64Decode("QUJD"), (std::vector<uint8_t>{'A', 'B', 'C'}));
    EXPECT_EQ(wevrin::Base64Decode("QU\r\nJD"), (std::vector<uint8_t>{'A', 'B', 'C'}));
    EXPECT_TRUE(wevrin::Base64Decode("!!==**").empty());
    EXPECT_THROW(wevrin::Base64Decode(""), std::invalid_argument);
}

TEST(Base64, Md5TextNeedsExactlySixteenBytes) {
    std::string hex;
    ASSERT_TRUE(wevrin::Md5HexFromBase64("q83vASNFZ4mrze8BI0VniQ==", hex));
    EXPECT_EQ(hex, "ABCDEF0123456789ABCDEF0123456789");
    for (const char* bad : {"", "QUJD", "!!!!", "q83vASNFZ4mrze8BI0VniQABCD=="}) {
        std::string untouched = "kept";
        EXPECT_FALSE(wevrin::Md5HexFromBase64(bad, untouched)) << bad;
        EXPECT_EQ(untouched, "kept") << bad;
    }
}

TEST(IpPage, AddressAndLocationFollowTheMarker) {
    const std::string marker = "\xC4\xFA\xB5\xC4IP\xB5\xD8\xD6\xB7\xD0\xC5\xCF\xA2: ";
    struct Case {
        const char* what;
        std::string page;
        const char* ip;
        const char* location;
    };
    const Case cases[] = {
        {"whole page", "<p>" + marker + "1.2.3.4 somewhere<br>tail", "1.2.3.4", "somewhere"},
        {"no <br>", marker + "1.2.3.4 somewhere else", "1.2.3.4", "somewhere else"},
        {"no marker", "1.2.3.4 somewhere<br>", "", ""},
        {"no blank", marker + "1.2.3.4", "", ""},
        {"marker after a NUL", std::string("x\0", 2) + marker + "1.2.3.4 a<br>", "", ""},
        {"location after a NUL cut", marker + "1.2.3.4 ab" + std::string("\0cd<br>", 7), "1.2.3.4", "ab"},
    };
    for (const Case& c : cases) {
        std::string ip = "old";
        std::string location = "old";
        wevrin::ParseIpPage(c.page, ip, location);
        EXPECT_EQ(ip, c.ip) << c.what;
        EXPECT_EQ(location, c.location) << c.what;
    }
}

TEST(Formatting, StringFormatAndFixedFields) {
    EXPECT_EQ(wevrin::StringFormat("%s/%s", "dir", "name.bin"), "dir/name.bin");
    EXPECT_EQ(wevrin::StringFormat("%d", 42), "42");
    wchar_t field[4] = L"abc";
    EXPECT_TRUE(wevrin::CopyToField(field, 4, L"xyz"));
    EXPECT_STREQ(field, L"xyz");
    EXPECT_FALSE(wevrin::CopyToField(field, 4, L"long"));
    EXPECT_STREQ(field, L"xyz") << "a text that does not fit leaves the field";
}

TEST(Folders, CreateDirectoriesMakesEveryLevelAndRefusesBlankPaths) {
    std::filesystem::path base = common_test::TempFolder() / "dirs";
    EXPECT_FALSE(wevrin::CreateDirectories(L""));
    EXPECT_FALSE(wevrin::CreateDirectories(L"   \r\n"));
    std::filesystem::path deep = base / "A" / "B";
    EXPECT_TRUE(wevrin::CreateDirectories(deep.wstring().c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(wevrin::CreateDirectories(deep.wstring().c_str())) << "an existing path does no harm";
}
