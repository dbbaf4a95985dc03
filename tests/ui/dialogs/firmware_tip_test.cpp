// The firmware notes: which page each device and language gets, its address, and the dialog itself.
#include <skinkit/resources.h>

#include <filesystem>
#include <fstream>

#include "Ini.h"
#include "StaticPubFunc.h"
#include "controls/FirmwareUpgradeTipDlg.h"
#include "core/Global.h"
#include <ostream>

#include "dialog_fixture.h"
#include "win32/text.h"

using namespace dialog_test;

namespace {

struct stPageCase {
    const char* name;
    int type;
    int model;
    const wchar_t* language;
    std::wstring page;
    int cy;
};

void PrintTo(const stPageCase& c, std::ostream* os) {
    *os << c.name;
}

const stPageCase kPageCases[] = {
    {"ControllerChinese", 0, 5, L"chs", L"/FirmwareUpgradeTip_zh_cn.html", 446},
    {"ControllerInUpgradeModeSameAsNormal", 11, 0, L"chs", L"/FirmwareUpgradeTip_zh_cn.html", 446},
    {"ControllerLastModel", 0, 13, L"kr", L"/FirmwareUpgradeTip_ko_KR.html", 489},
    {"ControllerTraditionalChineseIsEnglish", 24, 0, L"cht", L"/FirmwareUpgradeTip_en_us.html", 544},
    {"ControllerJapanese", 19, 0, L"jp", L"/FirmwareUpgradeTip_ja_JP.html", 518},
    {"ReceiverEnglish", 12, 0, L"en", L"/DongleFirmwareUpgradeTip_en_us.html", 338},
    {"ReceiverKorean", 25, 0, L"kr", L"/DongleFirmwareUpgradeTip_ko_KR.html", 346},
    {"ReceiverTraditionalChineseFallsBackToEnglish", 14, 0, L"cht", L"/DongleFirmwareUpgradeTip_en_us.html", 338},
    {"UnknownLanguageFallsBackToEnglish", 0, 6, L"de", L"/FirmwareUpgradeTip_en_us.html", 544},
    {"LanguageCodesAreCaseSensitive", 0, 6, L"JP", L"/FirmwareUpgradeTip_en_us.html", 544},
    {"OlderModelGetsTheEnglishControllerPage", 0, 4, L"jp", L"/FirmwareUpgradeTip_en_us.html", 544},
    {"UnknownDeviceGetsTheEnglishControllerPage", 17, 0, L"chs", L"/FirmwareUpgradeTip_en_us.html", 544},
};

class FirmwareTipPage : public ::testing::TestWithParam<stPageCase> {};

TEST_P(FirmwareTipPage, ChoosesThePageAndItsSize) {
    const stPageCase& c = GetParam();
    const stFirmwareTipPage page = ::FirmwareTipPage(c.type, c.model, c.language);
    EXPECT_EQ(page.page, c.page);
    EXPECT_EQ(page.cx, 630);
    EXPECT_EQ(page.cy, c.cy);
}

INSTANTIATE_TEST_SUITE_P(Devices, FirmwareTipPage, ::testing::ValuesIn(kPageCases),
                         [](const ::testing::TestParamInfo<stPageCase>& info) { return info.param.name; });

TEST(FirmwareTipAddress, IsFileSchemeAndTheAbsolutePathWithForwardSlashes) {
    const stFirmwareTipPage page{L"/FirmwareUpgradeTip_en_us.html", 630, 544};
    EXPECT_EQ(FirmwareTipAddress(L"/opt/korvane/", 0, page), L"file:///opt/korvane/html/FirmwareUpgradeTip_en_us.html");
    EXPECT_EQ(FirmwareTipAddress(L"/opt/korvane/", 1, page),
              L"file:///opt/korvane/html_Morvessa/FirmwareUpgradeTip_en_us.html");
    EXPECT_EQ(FirmwareTipAddress(L"/opt/korvane/", 2, page), L"file:///opt/korvane/html/FirmwareUpgradeTip_en_us.html");
    EXPECT_EQ(FirmwareTipAddress(L"C:\\Korvane\\", 0, page), L"file://C:/Korvane/html/FirmwareUpgradeTip_en_us.html");
}

class FirmwareTipDialog : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
        record.nDeviceType = 12;
        record.nDeviceSubType = 0;
    }
    static void StoreSkin(const wchar_t* value) {
        const std::wstring path = CStaticPubFunc::GetExeDirectory() + L"Skin.ini";
        if (!value)
            std::filesystem::remove(platform::win32::WideToUtf8(path));
        else
            CIni(path.c_str()).WriteString(L"General", L"Skin", value);
    }
    // Runs the dialog as the classic main window does and returns the address it showed.
    std::wstring Run(UINT* result = nullptr, SIZE* client = nullptr) {
        CFirmwareUpgradeTipDlg dialog;
        EXPECT_NE(dialog.Create(ownerHwnd, L"", WS_POPUP | WS_VISIBLE, 0), nullptr);
        dialog.CenterWindow();
        std::wstring address;
        WhenOpen([&](HWND hwnd) {
            if (client) *client = ClientSize(hwnd);
            address = dialog.GetBrowser() ? dialog.GetBrowser()->GetCurrentUrl().GetData() : L"";
            EXPECT_TRUE(Click(hwnd, L"btnOK"));
        });
        const UINT r = dialog.ShowModal();
        if (result) *result = r;
        return address;
    }
};

TEST_F(FirmwareTipDialog, ShowsTheEditionsPageAtItsSizeAndOkClosesWithOne) {
    StoreSkin(L"1");
    UINT result = 0;
    SIZE client{};
    const std::wstring address = Run(&result, &client);
    const std::wstring folder = CStaticPubFunc::GetExeDirectory();
    EXPECT_EQ(address, L"file://" + folder + L"html_Morvessa/DongleFirmwareUpgradeTip_en_us.html");
    EXPECT_EQ(address.find(L'\\'), std::wstring::npos);
    EXPECT_EQ(client.cx, 630);
    EXPECT_EQ(client.cy, 338);
    EXPECT_EQ(result, 1u);
}

TEST_F(FirmwareTipDialog, EnterClosesTheNotesAsOkDoes) {
    CFirmwareUpgradeTipDlg dialog;
    ASSERT_NE(dialog.Create(ownerHwnd, L"", WS_POPUP | WS_VISIBLE, 0), nullptr);
    WhenOpen([&](HWND hwnd) {
        host.PumpUntilIdle();
        host.KeyPress(SDL_SCANCODE_RETURN);
        host.PumpUntilIdle();
        EXPECT_FALSE(IsWindow(hwnd)) << "Enter left the notes open";
    });
    EXPECT_EQ(dialog.ShowModal(), 1u);
}

TEST_F(FirmwareTipDialog, OtherSkinValuesAndAMissingFileTakeTheStandardPages) {
    for (const wchar_t* skin : {L"0", L"2", L"x", static_cast<const wchar_t*>(nullptr)}) {
        StoreSkin(skin);
        EXPECT_NE(Run().find(L"/html/DongleFirmwareUpgradeTip_en_us.html"), std::wstring::npos)
            << (skin ? platform::win32::WideToUtf8(skin) : "missing");
    }
}

TEST_F(FirmwareTipDialog, TheWindowIsAToolWindowTitledInTheLanguage) {
    CFirmwareUpgradeTipDlg dialog;
    ASSERT_NE(dialog.Create(ownerHwnd, L"", WS_POPUP | WS_VISIBLE, 0), nullptr);
    WhenOpen([&](HWND hwnd) {
        EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
        wchar_t title[64] = {};
        GetWindowTextW(hwnd, title, 64);
        EXPECT_EQ(DuiLib::CDuiString(title), DuiLib::CResourceManager::GetInstance()->GetText(L"zhu_yi_shi_xiang_text"));
        EXPECT_EQ(dialog.GetBrowser()->GetOwnerWnd(), hwnd);
        EXPECT_TRUE(Click(hwnd, L"closebtn"));
    });
    EXPECT_EQ(dialog.ShowModal(), 0u);
}

TEST_F(FirmwareTipDialog, EscapeClosesTheNotesAsTheCloseButtonDoes) {
    CFirmwareUpgradeTipDlg dialog;
    ASSERT_NE(dialog.Create(ownerHwnd, L"", WS_POPUP | WS_VISIBLE, 0), nullptr);
    WhenOpen([&](HWND hwnd) {
        PressEscape(hwnd);
        host.PumpUntilIdle();
        EXPECT_FALSE(IsWindow(hwnd)) << "Escape left the notes open";
    });
    EXPECT_EQ(dialog.ShowModal(), 0u);
}

} // namespace
