// The macro step buttons over the real skin: the step's key rule, the capture button's controller
// reports, states and notifications, what both draw, and the macro key picker they open.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <skinkit/option.h>

#include "core/ControlLookup.h"
#include "dialog_fixture.h"
#include "DeviceTypes.h"
#include "WindowMessages.h"
#include "keymap/MacroKeyWnd.h"
#include "keymap/MacroKeys.h"
#include "keymap/MacromapBtnUI.h"
#include "keymap/MacromapSelKeyWnd.h"
#include "kit_window.h"

using namespace dialog_test;

namespace {

constexpr uint32_t kA = 1u << 0, kB = 1u << 1, kX = 1u << 3, kY = 1u << 4, kLB = 1u << 6, kRB = 1u << 7,
                   kLT = 1u << 8, kDLeft = 1u << 18, kDRight = 1u << 19;

TEST(MacroStepRule, OneDirectionPerStickNoOppositeDpadAtMostEight) {
    const struct {
        std::vector<int> held;
        int code;
        bool accepted;
    } cases[] = {
        {{}, 0, true},          {{6}, 1, false},        {{6}, 8, true},          {{8}, 15, false},
        {{21}, 18, false},      {{18}, 21, false},      {{19}, 20, false},       {{20}, 19, false},
        {{18}, 19, true},       {{22}, 22, false},      {{22, 23, 24, 25, 26, 27, 28}, 29, true},
        {{22, 23, 24, 25, 26, 27, 28, 29}, 30, false},
    };
    for (const auto& c : cases) EXPECT_EQ(CanAddMacroKey(c.held, c.code), c.accepted) << c.code;
}

TEST(MacroStepRule, AControllerReportGivesItsButtonsThenOneStickDirection) {
    const struct {
        uint32_t mask;
        uint8_t sticks;
        std::vector<int> codes;
    } cases[] = {
        {kA | kB, 0x01, {22, 23, 0}}, {0, 0x90, {9}},  {0, 0x11, {}},       {kLT | kRB, 0, {28, 27}},
        {1u << 2, 0, {}},             {1u << 23, 0, {}}, {kDLeft | kDRight, 0x06, {18, 21, 5}},
    };
    for (const auto& c : cases) EXPECT_EQ(MacroKeysOfPadReport(c.mask, c.sticks), c.codes) << std::hex << c.mask;
    EXPECT_EQ(ParseMacroKeyList(L"22,,23"), (std::vector<int>{22, 0, 23}));
    EXPECT_EQ(ParseMacroKeyList(L"22,"), std::vector<int>{22});
    EXPECT_EQ(ParseMacroKeyList(nullptr), std::vector<int>{});
}

class StepButtons : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        const std::wstring look = L" width=\"300\" height=\"40\" normalimage=\"file='UI/macro_key_strip.png' size='32,32'\" "
                                  L"selectedimage=\"file='UI/macro_key_strip_selected.png' size='32,32'\" "
                                  L"plusnormalimage=\"file='UI/key_plus.png'\" plusselectedimage=\"file='UI/key_plus.png'\"";
        window = std::make_unique<skintest::TestWindow>(
            L"<Window size=\"400,200\"><VerticalLayout name=\"macro_list_vlayout\" bkcolor=\"#FFFFFFFF\">"
            L"<MacromapBtn name=\"macromap_keys\" group=\"gr_macromap\"" + look + L"/>"
            L"<MacromapBtn name=\"macromap_keys_2\" group=\"gr_macromap\" mapstate=\"22,23\"" + look + L"/>"
            L"<MacromapSelBtn name=\"macromap_keys_sel\" text=\"clickbind\" resourcetext=\"true\"" + look + L"/>"
            L"</VerticalLayout></Window>",
            skintest::NewLog(), L"StepButtonsWnd");
        window->onNotify = [this](DuiLib::TNotifyUI& msg) {
            if (msg.pSender && msg.sType != L"windowinit" && msg.sType != L"setfocus" && msg.sType != L"killfocus")
                notes.push_back(msg.sType.str() + L":" + msg.pSender->GetName().str());
        };
        hwnd = window->Make(ownerHwnd);
        host.PumpUntilIdle();
        capture = dynamic_cast<CMacromapBtnUI*>(window->Find(L"macromap_keys"));
        picked = dynamic_cast<CMacromapSelBtnUI*>(window->Find(L"macromap_keys_sel"));
        ASSERT_NE(capture, nullptr);
        ASSERT_NE(picked, nullptr);
        notes.clear();
    }
    void TearDown() override {
        if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
        host.PumpUntilIdle();
        DialogTest::TearDown();
    }
    void ClickOn(LPCTSTR name, Uint8 button = SDL_BUTTON_LEFT) {
        host.Click(hwnd, window->CentreOf(name), button);
        host.PumpUntilIdle();
    }

    std::unique_ptr<skintest::TestWindow> window;
    HWND hwnd = nullptr;
    CMacromapBtnUI* capture = nullptr;
    CMacromapSelBtnUI* picked = nullptr;
    std::vector<std::wstring> notes;
};

TEST_F(StepButtons, ReportsBuildTheStepUnderItsRule) {
    const struct {
        const char* name;
        std::vector<int> before;
        std::vector<std::pair<uint32_t, uint8_t>> reports;
        std::vector<int> keys;
    } cases[] = {
        {"A, B and the left stick up", {}, {{kA | kB, 0x01}}, {22, 23, 0}},
        {"a second left stick direction", {}, {{0, 0x04}, {0, 0x09}}, {6}},
        {"the opposite D-pad direction", {}, {{kDRight, 0}, {kDLeft, 0}}, {21}},
        {"seven held and three new", {}, {{kA | kB | kX | kY | kLB | kRB | kLT, 0}, {(1u << 9) | (1u << 13) | (1u << 14), 0}},
         {22, 23, 24, 25, 26, 28, 27, 29}},
        {"the first report replaces the old keys", {30, 31}, {{kA, 0}}, {22}},
    };
    for (const auto& c : cases) {
        capture->SetMapKeys(c.before);
        capture->Selected(false);
        ClickOn(L"macromap_keys");
        EXPECT_EQ(capture->GetMapState(), CMacromapBtnUI::kWaiting) << c.name;
        for (auto [mask, sticks] : c.reports) capture->AddPadKeys(mask, sticks);
        EXPECT_EQ(capture->GetMapKeys(), c.keys) << c.name;
        EXPECT_EQ(capture->GetMapState(), CMacromapBtnUI::kBound) << c.name;
    }
    // A report without keys changes nothing.
    ClickOn(L"macromap_keys_2");
    ClickOn(L"macromap_keys");
    capture->AddPadKeys(1u << 2, 0x11);
    EXPECT_EQ(capture->GetMapState(), CMacromapBtnUI::kWaiting);
}

TEST_F(StepButtons, StatesAndNotifications) {
    EXPECT_EQ(capture->GetMapState(), CMacromapBtnUI::kEmpty);
    auto* second = dynamic_cast<CMacromapBtnUI*>(window->Find(L"macromap_keys_2"));
    EXPECT_EQ(second->GetMapKeys(), (std::vector<int>{22, 23}));
    EXPECT_EQ(second->GetMapState(), CMacromapBtnUI::kBound);

    ClickOn(L"macromap_keys");
    EXPECT_EQ(notes, (std::vector<std::wstring>{L"click:macromap_keys", L"selectchanged:macromap_keys",
                                                L"macromapstart:macromap_keys"}));
    // Deselected while waiting with no keys: empty again.
    ClickOn(L"macromap_keys_2");
    EXPECT_EQ(capture->GetMapState(), CMacromapBtnUI::kEmpty);
    EXPECT_EQ(second->GetMapState(), CMacromapBtnUI::kWaiting);
    // Deselected while waiting with keys: bound again.
    ClickOn(L"macromap_keys");
    EXPECT_EQ(second->GetMapState(), CMacromapBtnUI::kBound);

    notes.clear();
    capture->AddPadKeys(kA, 0);
    ClickOn(L"macromap_keys", SDL_BUTTON_RIGHT);
    EXPECT_TRUE(capture->GetMapKeys().empty());
    EXPECT_EQ(capture->GetMapState(), CMacromapBtnUI::kWaiting);
    EXPECT_NE(std::find(notes.begin(), notes.end(), L"macromapchange:macromap_keys"), notes.end());

    notes.clear();
    capture->SetFocus();
    SendMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    host.PumpUntilIdle();
    EXPECT_FALSE(capture->IsSelected());
    EXPECT_EQ(notes, (std::vector<std::wstring>{L"selectchanged:macromap_keys", L"macromapstop:macromap_keys"}));
}

TEST_F(StepButtons, KeysAreStripCellsByCode) {
    capture->SetMapKeys({22, 0});
    const std::vector<std::wstring> normal = MacroKeyPictures(*capture, capture->GetMapKeys(), L"file='UI/key_plus.png'",
                                                              L"file='UI/key_plus.png'");
    ASSERT_EQ(normal.size(), 3u);
    EXPECT_NE(normal[0].find(L"res='UI/macro_key_strip.png'"), std::wstring::npos);
    EXPECT_NE(normal[0].find(L"source='704,0,736,32'"), std::wstring::npos); // 22 × 32
    EXPECT_NE(normal[2].find(L"source='0,0,32,32'"), std::wstring::npos);
    capture->Selected(true, false);
    const std::vector<std::wstring> selected = MacroKeyPictures(*capture, capture->GetMapKeys(), L"file='UI/key_plus.png'",
                                                                L"file='UI/key_plus.png'");
    EXPECT_NE(selected[0].find(L"res='UI/macro_key_strip_selected.png'"), std::wstring::npos);
}

TEST_F(StepButtons, ThePickerButtonTakesTheConfirmedKeysSorted) {
    picked->SetMapKeys({22, 0});
    WhenOpen([&](HWND picker) {
        EXPECT_TRUE(dynamic_cast<DuiLib::COptionUI*>(Find(picker, L"btn_key_a"))->IsSelected());
        EXPECT_TRUE(dynamic_cast<DuiLib::COptionUI*>(Find(picker, L"btn_lstick_up"))->IsSelected());
        ASSERT_TRUE(Click(picker, L"btn_lstick_right")); // a second left stick direction: refused
        EXPECT_FALSE(dynamic_cast<DuiLib::COptionUI*>(Find(picker, L"btn_lstick_right"))->IsSelected());
        ASSERT_TRUE(Click(picker, L"btn_key_y"));
        ASSERT_TRUE(Click(picker, L"btnConfirm"));
    });
    ClickOn(L"macromap_keys_sel");
    EXPECT_EQ(picked->GetMapKeys(), (std::vector<int>{0, 22, 25}));
    EXPECT_EQ(notes, (std::vector<std::wstring>{L"click:macromap_keys_sel", L"macromapsave:macromap_keys_sel"}));
    EXPECT_EQ(TakeSkinLookupMisses(), std::vector<std::wstring>{});

    // Every key deselected empties the step; a cancelled picker changes nothing.
    WhenOpen([&](HWND picker) {
        for (LPCTSTR name : {L"btn_key_a", L"btn_lstick_up", L"btn_key_y"}) ASSERT_TRUE(Click(picker, name));
        ASSERT_TRUE(Click(picker, L"btnConfirm"));
    });
    ClickOn(L"macromap_keys_sel");
    EXPECT_TRUE(picked->GetMapKeys().empty());
    notes.clear();
    WhenOpen([&](HWND picker) {
        ASSERT_TRUE(Click(picker, L"btn_key_b"));
        ASSERT_TRUE(Click(picker, L"btnCancel"));
    });
    ClickOn(L"macromap_keys_sel");
    EXPECT_TRUE(picked->GetMapKeys().empty());
    EXPECT_EQ(notes, std::vector<std::wstring>{L"click:macromap_keys_sel"});
}

TEST_F(StepButtons, ThePickerRefusesANinthKey) {
    CMacromapSelKeyWnd picker;
    const std::vector<int> eight{22, 23, 24, 25, 26, 27, 28, 29};
    WhenOpen([&](HWND hwnd) {
        ASSERT_TRUE(Click(hwnd, L"btn_key_l3"));
        EXPECT_FALSE(dynamic_cast<DuiLib::COptionUI*>(Find(hwnd, L"btn_key_l3"))->IsSelected());
        ASSERT_TRUE(Click(hwnd, L"btn_key_a")); // one less makes room
        ASSERT_TRUE(Click(hwnd, L"btn_key_l3"));
        // A name that differs only in case still confirms.
        DuiLib::CControlUI* confirm = Find(hwnd, L"btnConfirm");
        confirm->SetName(L"BTNCONFIRM");
        ASSERT_TRUE(Click(hwnd, L"BTNCONFIRM"));
    });
    EXPECT_EQ(picker.ShowSelWnd(ownerHwnd, &eight), 1);
    std::vector<int> keys{99};
    picker.GetSelectedKeys(keys);
    EXPECT_EQ(keys, (std::vector<int>{23, 24, 25, 26, 27, 28, 29, 30}));
}

TEST_F(StepButtons, ThePickersKeysAreInEveryArchive) {
    for (const std::string& archive : ArchiveNames()) {
        TearDownDialogs();
        SetUpDialogs(archive, 5);
        CMacromapSelKeyWnd picker;
        WhenOpen([&](HWND hwnd) { Click(hwnd, L"btnCancel"); });
        const std::vector<int> none;
        EXPECT_EQ(picker.ShowSelWnd(ownerHwnd, &none), 0) << archive;
        EXPECT_EQ(TakeSkinLookupMisses(), std::vector<std::wstring>{}) << archive;
    }
}

// The trigger-key picker: what it opens with, and what confirming and cancelling leave in the key.
TEST_F(StepButtons, TheTriggerKeyPickerChoosesOneOfTheFourMacroKeys) {
    const wchar_t* const options[] = {L"macro_key_m1", L"macro_key_m2", L"macro_key_m3", L"macro_key_m4"};
    const struct {
        const char* what;
        int start;
        const wchar_t* click; // null: nothing chosen
        const wchar_t* close;
        int result;
        int key;
    } cases[] = {
        {"M3 shown, M4 confirmed", 2, L"macro_key_m4", L"btnConfirm", 1, 3},
        {"M3 shown, confirmed as it is", 2, nullptr, L"btnConfirm", 1, 2},
        {"M1 shown, M2 cancelled", 0, L"macro_key_m2", L"btnCancel", 0, 0},
        // A key outside M1 to M4 shows no option; confirming without a choice keeps the key.
        {"no key shown, confirmed without a choice", 5, nullptr, L"btnConfirm", 1, 5},
        {"no key shown, M1 confirmed by a name in other case", -1, L"macro_key_m1", L"BTNCONFIRM", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WhenOpen([&](HWND hwnd) {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(dynamic_cast<DuiLib::COptionUI*>(Find(hwnd, options[i]))->IsSelected(), i == c.start);
            if (c.click) {
                ASSERT_TRUE(Click(hwnd, c.click));
            }
            if (std::wstring(c.close) == L"BTNCONFIRM") Find(hwnd, L"btnConfirm")->SetName(L"BTNCONFIRM");
            ASSERT_TRUE(Click(hwnd, c.close));
        });
        int key = c.start;
        EXPECT_EQ(CMacroKeyWnd::ShowMacroKeyWnd(ownerHwnd, &key), c.result);
        EXPECT_EQ(key, c.key);
    }
    EXPECT_EQ(TakeSkinLookupMisses(), std::vector<std::wstring>{});
}

TEST_F(StepButtons, TheTriggerKeyPickerIsInEveryArchive) {
    for (const std::string& archive : ArchiveNames()) {
        TearDownDialogs();
        SetUpDialogs(archive, 5);
        WhenOpen([&](HWND hwnd) {
            ASSERT_TRUE(Click(hwnd, L"macro_key_m2"));
            ASSERT_TRUE(Click(hwnd, L"btnConfirm"));
        });
        int key = 0;
        EXPECT_EQ(CMacroKeyWnd::ShowMacroKeyWnd(ownerHwnd, &key), 1) << archive;
        EXPECT_EQ(key, 1) << archive;
        EXPECT_EQ(TakeSkinLookupMisses(), std::vector<std::wstring>{}) << archive;
    }
}

} // namespace
