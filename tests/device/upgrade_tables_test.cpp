// The upgrade's fixed tables: the error texts the window receives, the codes of the vendor library's
// results, and how the burn tool's output is read.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "upgrade/BurnToolOutput.h"
#include "upgrade/UpgradeErrors.h"

namespace {

TEST(UpgradeErrorText, IsTheCodeInEightLowerCaseDigits) {
    const std::pair<uint32_t, const wchar_t*> cases[] = {
        {UPGRADE_ERR_MISSING_FUNCTION, L"80000001"}, {UPGRADE_ERR_OPEN_DISK, L"8000000a"},
        {UPGRADE_ERR_FOT_SHORT_WRITE, L"80000019"},  {0x1Fu, L"0000001f"},
        {0xFFFFFFFFu, L"ffffffff"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(UpgradeErrorText(code), text) << code;
}

TEST(UfwUpgradeErrorCode, MapsEveryVendorResultAndAnyOtherToTheCatchAll) {
    const std::pair<int32_t, uint32_t> cases[] = {
        {-27, 0x80000015}, {-26, 0x80000014}, {-25, 0x8000000C}, {-24, 0x8000000D}, {-23, 0x8000000B},
        {-22, 0x80000012}, {-21, 0x8000000F}, {-20, 0x8000000E}, {-18, 0x80000009}, {-10, 0x80000013},
        {-9, 0x80000011},  {-6, 0x80000008},  {-5, 0x8000000A},  {-3, 0x80000010},
        // Outside the table: neighbours of its entries, the library's own -1, and positive values.
        {-28, 0x80000016}, {-19, 0x80000016}, {-4, 0x80000016}, {-1, 0x80000016}, {1, 0x80000016},
        {27, 0x80000016},
    };
    for (const auto& [result, code] : cases)
        EXPECT_EQ(UfwUpgradeErrorCode(result), code) << result;
}

struct OutputCase {
    const char* what;
    const wchar_t* output;
    std::optional<int> progress;
    bool succeeded;
    bool error;
    const wchar_t* detail;
};

TEST(BurnToolOutput, IsReadForProgressSuccessAndFailure) {
    const OutputCase cases[] = {
        {"a progress line", L"Burning x\n[##########          ] 50% (5/10)\n", 50, false, false, L""},
        {"the last of several", L"[##  ] 10% (1/10)\n[####] 100% (10/10)\n", 100, false, false, L""},
        {"blanks around the number", L"[ab]   7   % \n", 7, false, false, L""},
        {"blanks before the number", L"abc]   7% x", 7, false, false, L""},
        {"success after progress", L"[####] 100% (4/4)\nAll images burn successfully\n", 100, true, false, L""},
        {"too few characters before the last ']'", L"ab] 42% ", std::nullopt, false, false, L""},
        {"exactly three characters before it", L"abc] 42% ", 42, false, false, L""},
        {"no ']' at all", L"Burning 42% done", std::nullopt, false, false, L""},
        {"a line not yet finished", L"[###] 4", std::nullopt, false, false, L""},
        {"no number", L"[###] abc% ", std::nullopt, false, false, L""},
        {"a negative number", L"[###] -5% ", std::nullopt, false, false, L""},
        {"an error with its detail", L"[###] 3% (1/30)\nError during download (flash write failed)\n", 3, false,
         true, L"flash write failed"},
        {"an error without detail", L"Error: device lost\n", std::nullopt, false, true, L""},
        {"an unclosed detail", L"Error during download (cut", std::nullopt, false, true, L""},
        {"nothing", L"", std::nullopt, false, false, L""},
    };
    for (const OutputCase& c : cases) {
        EXPECT_EQ(burntool::Progress(c.output), c.progress) << c.what;
        EXPECT_EQ(burntool::Succeeded(c.output), c.succeeded) << c.what;
        EXPECT_EQ(burntool::ReportsError(c.output), c.error) << c.what;
        EXPECT_EQ(burntool::ErrorDetail(c.output), c.detail) << c.what;
    }
}

} // namespace
