// The curve key picker as its caller drives it: created on the owner, filled in, run, read.
#include <skinkit/option.h>
#include <skinkit/resources.h>

#include <ostream>
#include <string>
#include <vector>

#include "controls/CurveKeySelectDlg.h"
#include "dialog_fixture.h"
#include "win32/text.h"

using namespace dialog_test;

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;

class CurveKeyTest : public DialogTest {
protected:
    // Opens the picker with `current`, lets `act` run inside it, and returns it for reading.
    void Run(const std::wstring& current, std::function<void(HWND)> act) {
        ASSERT_NE(dialog.Create(ownerHwnd, L"", kDialogStyle, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT),
                  nullptr);
        dialog.CenterWindow();
        dialog.SetSelectedKeys(current);
        WhenOpen(std::move(act));
        result = dialog.ShowModal();
    }
    std::vector<std::wstring> SelectedOptions(HWND hwnd) {
        std::vector<std::wstring> selected;
        for (const wchar_t* key : {L"Empty", L"A", L"B", L"X", L"Y", L"Up", L"Down", L"Left", L"Right", L"LB", L"LT",
                                   L"RB", L"RT", L"L3", L"R3", L"Capture", L"Select", L"Start", L"M1", L"M2", L"M3",
                                   L"M4"}) {
            auto* option = dynamic_cast<DuiLib::COptionUI*>(Find(hwnd, (std::wstring(L"option_") + key).c_str()));
            EXPECT_NE(option, nullptr) << "option_" << platform::win32::WideToUtf8(key);
            if (option && option->IsSelected()) selected.push_back(key);
        }
        return selected;
    }

    CCurveKeySelectDlg dialog;
    UINT result = 0;
};

struct stPresetCase {
    const char* name;
    std::wstring keys;
    std::vector<std::wstring> selected;
};

void PrintTo(const stPresetCase& c, std::ostream* os) {
    *os << c.name;
}

const stPresetCase kPresetCases[] = {
    {"PartsAreTrimmed", L" A / Up\r\n", {L"A", L"Up"}},
    {"NamesAreCaseSensitive", L"a/up", {}},
    {"EmptyTextSelectsNothing", L"", {}},
    {"UnknownNamesAreIgnored", L"Turbo//M4", {L"M4"}},
    {"CaptureIsKnown", L"Capture", {L"Capture"}},
};

class CurveKeyPreset : public ::testing::WithParamInterface<stPresetCase>, public CurveKeyTest {};

TEST_P(CurveKeyPreset, SelectsTheNamedKeysWithoutClosing) {
    std::vector<std::wstring> selected;
    Run(GetParam().keys, [&](HWND hwnd) {
        selected = SelectedOptions(hwnd);
        EXPECT_TRUE(IsWindow(hwnd)) << "selecting closed the dialog";
        EXPECT_TRUE(Click(hwnd, L"btnCancel"));
    });
    EXPECT_EQ(selected, GetParam().selected);
    EXPECT_FALSE(dialog.m_bConfirmed);
}

INSTANTIATE_TEST_SUITE_P(Texts, CurveKeyPreset, ::testing::ValuesIn(kPresetCases),
                         [](const ::testing::TestParamInfo<stPresetCase>& info) { return info.param.name; });

TEST_F(CurveKeyTest, ClickingAKeyConfirmsItAtOnce) {
    Run(L"", [&](HWND hwnd) { EXPECT_TRUE(Click(hwnd, L"option_LT")); });
    EXPECT_TRUE(dialog.m_bConfirmed);
    EXPECT_EQ(dialog.m_strSelectedKeys, L"LT");
    EXPECT_EQ(dialog.m_vecSelectedKeys, std::vector<int>{8});
    EXPECT_EQ(result, 1u);
}

struct stClickCase {
    const char* name;
    std::wstring preset;
    const wchar_t* clicked;
    std::wstring keys;
    std::vector<int> numbers;
};

void PrintTo(const stClickCase& c, std::ostream* os) {
    *os << c.name;
}

const stClickCase kClickCases[] = {
    {"ALaterKeyReplacesAnEarlierOne", L"A", L"option_Up", L"Up", {16}},
    {"AKeyBeforeThePresetInTheTableStillWins", L"Up", L"option_A", L"A", {0}},
    {"TheClickedKeyWinsOverSeveralPresetOnes", L"RB/M2", L"option_X", L"X", {3}},
    {"ClickingThePresetKeyClearsIt", L"B", L"option_B", L"Empty", {kNoCurveKey}},
};

class CurveKeyClick : public ::testing::WithParamInterface<stClickCase>, public CurveKeyTest {};

TEST_P(CurveKeyClick, TheKeyJustClickedIsTheChoice) {
    Run(GetParam().preset, [&](HWND hwnd) { EXPECT_TRUE(Click(hwnd, GetParam().clicked)); });
    EXPECT_TRUE(dialog.m_bConfirmed);
    EXPECT_EQ(dialog.m_strSelectedKeys, GetParam().keys);
    EXPECT_EQ(dialog.m_vecSelectedKeys, GetParam().numbers);
}

INSTANTIATE_TEST_SUITE_P(Clicks, CurveKeyClick, ::testing::ValuesIn(kClickCases),
                         [](const ::testing::TestParamInfo<stClickCase>& info) { return info.param.name; });

TEST_F(CurveKeyTest, EmptyIsTheNoKeyNumber) {
    Run(L"", [&](HWND hwnd) { EXPECT_TRUE(Click(hwnd, L"option_Empty")); });
    EXPECT_EQ(dialog.m_strSelectedKeys, L"Empty");
    EXPECT_EQ(dialog.m_vecSelectedKeys, std::vector<int>{kNoCurveKey});
}

TEST_F(CurveKeyTest, ConfirmingWithNothingSelectedReadsAsNoKey) {
    Run(L"", [&](HWND hwnd) { EXPECT_TRUE(Click(hwnd, L"btnConfirm")); });
    EXPECT_TRUE(dialog.m_bConfirmed);
    EXPECT_EQ(dialog.m_strSelectedKeys, L"Empty");
    EXPECT_EQ(dialog.m_vecSelectedKeys, std::vector<int>{kNoCurveKey});
}

TEST_F(CurveKeyTest, ConfirmTakesTheOnePresetKey) {
    Run(L"M2", [&](HWND hwnd) { EXPECT_TRUE(Click(hwnd, L"btnConfirm")); });
    EXPECT_EQ(dialog.m_strSelectedKeys, L"M2");
    EXPECT_EQ(dialog.m_vecSelectedKeys, std::vector<int>{24});
}

TEST_F(CurveKeyTest, ConfirmingSeveralKeysIsRefusedWithATipAndLeavesItOpen) {
    bool open = false;
    std::wstring tip;
    Run(L"RB/M2", [&](HWND hwnd) {
        DuiLib::CControlUI* label = Find(hwnd, L"labelCurveKeyTip");
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->IsVisible());
        EXPECT_TRUE(Click(hwnd, L"btnConfirm"));
        open = IsWindow(hwnd) != FALSE;
        if (label->IsVisible()) tip = label->GetText().GetData();
        EXPECT_TRUE(Click(hwnd, L"btnCancel"));
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(tip, std::wstring(DuiLib::CResourceManager::GetInstance()->GetText(L"curve_key_one_only_text")));
    EXPECT_NE(tip, L"curve_key_one_only_text") << "the tip has no text in the language file";
    EXPECT_FALSE(dialog.m_bConfirmed);
    EXPECT_TRUE(dialog.m_vecSelectedKeys.empty());
}

TEST_F(CurveKeyTest, EscapeLeavesItOpenAndCancelClosesUnconfirmed) {
    bool openAfterEscape = false;
    Run(L"A", [&](HWND hwnd) {
        PressEscape(hwnd);
        openAfterEscape = IsWindow(hwnd);
        if (openAfterEscape) {
            EXPECT_TRUE(Click(hwnd, L"btnCancel"));
        }
    });
    EXPECT_TRUE(openAfterEscape);
    EXPECT_FALSE(dialog.m_bConfirmed);
    EXPECT_TRUE(dialog.m_strSelectedKeys.empty());
    EXPECT_EQ(result, 1u);
}

TEST_F(CurveKeyTest, TheCloseButtonHasTheFocusAndClosesUnconfirmed) {
    Run(L"", [&](HWND hwnd) {
        DuiLib::CControlUI* focus = WindowOf(hwnd)->m_PaintManager.GetFocus();
        EXPECT_TRUE(focus && focus->GetName() == L"btnClose");
        EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
        EXPECT_TRUE(Click(hwnd, L"btnClose"));
    });
    EXPECT_FALSE(dialog.m_bConfirmed);
}

TEST_F(CurveKeyTest, SelectingMissingOptionsIsRefused) {
    Run(L"", [&](HWND hwnd) {
        EXPECT_FALSE(dialog.SetOptionSelected(L"option_Turbo", true));
        EXPECT_FALSE(dialog.IsOptionSelected(L"option_Turbo"));
        EXPECT_TRUE(dialog.SetOptionSelected(L"option_X", true));
        EXPECT_TRUE(dialog.IsOptionSelected(L"option_X"));
        EXPECT_TRUE(IsWindow(hwnd));
        EXPECT_TRUE(Click(hwnd, L"btnCancel"));
    });
}

} // namespace
