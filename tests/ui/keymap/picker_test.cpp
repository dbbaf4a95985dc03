// The key picker over the real skins: what it shows for the binding it is given, the choosing rules,
// the page sizes, the turbo box, and the controller's D-pad.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <skinkit/option.h>

#include "WindowMessages.h"
#include "controls/XinputMonitorCenter.h"
#include "core/ControlLookup.h"
#include "dialog_fixture.h"
#include "keymap/KeymapSelkeyWnd.h"

using namespace dialog_test;

namespace {

constexpr int kLCtrl = 0xA2, kC = 0x43, kV = 0x56, kX = 0x58;

class Picker : public DialogTest {
protected:
    // Opens the picker for the button of `presetKey`, runs `act` inside it, and returns its result.
    int Open(int presetKey, int type, std::vector<int> keys, std::function<void(HWND)> act, int turbo = 0) {
        WhenOpen([&](HWND hwnd) {
            window = dynamic_cast<CKeymapSelkeyWnd*>(WindowOf(hwnd));
            ASSERT_NE(window, nullptr);
            act(hwnd);
        });
        return CKeymapSelkeyWnd::ShowSelWnd(ownerHwnd, &picker, presetKey, type, keys, turbo);
    }
    DuiLib::COptionUI* Option(HWND hwnd, LPCTSTR name) { return dynamic_cast<DuiLib::COptionUI*>(Find(hwnd, name)); }
    bool IsSelected(HWND hwnd, LPCTSTR name) {
        DuiLib::COptionUI* option = Option(hwnd, name);
        return option && option->IsSelected();
    }
    // The selected options of the window, in table order.
    std::vector<std::wstring> SelectedOptions(HWND hwnd) {
        std::vector<std::wstring> names;
        for (const auto* table : {&KeymapPadOptions(), &KeymapKeyboardOptions()})
            for (const stKeyOption& key : *table)
                if (IsSelected(hwnd, key.name)) names.push_back(key.name);
        return names;
    }
    // The user's click on an option (its page shown first).
    void Choose(HWND hwnd, LPCTSTR name) {
        DuiLib::COptionUI* option = Option(hwnd, name);
        ASSERT_NE(option, nullptr) << name;
        const bool keyboard = std::any_of(KeymapKeyboardOptions().begin(), KeymapKeyboardOptions().end(),
                                          [&](const stKeyOption& k) { return std::wstring(k.name) == name; });
        Click(hwnd, keyboard ? L"opt_keyboard_key" : L"opt_pad_key");
        ASSERT_TRUE(Click(hwnd, name)) << name;
    }
    void Confirm(HWND hwnd) { ASSERT_TRUE(Click(hwnd, L"btnConfirm")); }
    std::pair<int, std::vector<int>> Result() const {
        std::pair<int, std::vector<int>> out;
        picker.GetSelectedKeys(out.first, out.second);
        return out;
    }

    CKeymapSelkeyWnd picker;
    CKeymapSelkeyWnd* window = nullptr;
};

TEST_F(Picker, EveryControlItUsesIsInEveryArchive) {
    for (const std::string& archive : ArchiveNames()) {
        TearDownDialogs();
        SetUpDialogs(archive, 3);
        CKeymapSelkeyWnd fresh;
        WhenOpen([&](HWND hwnd) { Click(hwnd, L"btnCancel"); });
        EXPECT_EQ(CKeymapSelkeyWnd::ShowSelWnd(ownerHwnd, &fresh, 4, 0, {4}, 1), 0) << archive;
        EXPECT_EQ(TakeSkinLookupMisses(), std::vector<std::wstring>{}) << archive;
    }
}

TEST_F(Picker, ShowsTheGivenBindingAndReturnsItWhenConfirmedAtOnce) {
    const struct {
        const char* name;
        int preset, type;
        std::vector<int> keys;
        std::vector<std::wstring> shown;
    } cases[] = {
        {"own key", 4, 0, {4}, {L"btn_key_a"}},
        {"own key and another", 4, 0, {4, 5}, {L"btn_key_a", L"btn_key_b"}},
        {"no key", 4, 0, {-1}, {L"btn_key_null"}},
        {"keyboard", 4, 1, {kLCtrl, kC}, {L"btn_key_C", L"btn_key_leftctrl"}},
        {"empty keyboard binding", 4, 1, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Open(c.preset, c.type, c.keys,
                       [&](HWND hwnd) {
                           EXPECT_EQ(SelectedOptions(hwnd), c.shown) << c.name;
                           Confirm(hwnd);
                       }),
                  1)
            << c.name;
        EXPECT_EQ(Result(), std::make_pair(c.type, c.keys)) << c.name;
    }
}

TEST_F(Picker, ControllerChoices) {
    const struct {
        const char* name;
        int preset;
        std::vector<int> keys;
        std::vector<const wchar_t*> chosen;
        std::vector<int> result;
        std::vector<std::wstring> shown;
    } cases[] = {
        {"a key replaces the own key", 4, {4}, {L"btn_key_b"}, {5}, {L"btn_key_b"}},
        {"then keys are added", 4, {4}, {L"btn_key_b", L"btn_key_x"}, {5, 6}, {L"btn_key_b", L"btn_key_x"}},
        {"a fourth key is refused", 4, {4}, {L"btn_key_b", L"btn_key_x", L"btn_key_y", L"btn_key_lb"}, {5, 6, 7},
         {L"btn_key_b", L"btn_key_x", L"btn_key_y"}},
        {"no key clears the others", 4, {4, 5}, {L"btn_key_null"}, {-1}, {L"btn_key_null"}},
        {"a key after no key replaces it", 4, {4}, {L"btn_key_null", L"btn_key_x"}, {6}, {L"btn_key_x"}},
        {"unselecting the last key brings back the own key", 4, {4}, {L"btn_key_b", L"btn_key_b"}, {4},
         {L"btn_key_a"}},
        {"no own key for Turbo", 23, {23}, {L"btn_key_b"}, {23, 5}, {L"btn_key_b"}},
        {"no key is the own key of a button without one", -1, {-1}, {L"btn_key_m1"}, {0}, {L"btn_key_m1"}},
        {"a controller key clears the keyboard choice", 4, {4}, {L"btn_key_C", L"btn_key_y"}, {7}, {L"btn_key_y"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Open(c.preset, 0, c.keys,
                       [&](HWND hwnd) {
                           for (const wchar_t* name : c.chosen) Choose(hwnd, name);
                           EXPECT_EQ(SelectedOptions(hwnd), c.shown) << c.name;
                           Confirm(hwnd);
                       }),
                  1)
            << c.name;
        EXPECT_EQ(Result(), std::make_pair(0, c.result)) << c.name;
    }
}

TEST_F(Picker, KeyboardChoices) {
    const struct {
        const char* name;
        std::vector<const wchar_t*> chosen;
        std::vector<int> result;
    } cases[] = {
        {"the modifier goes first", {L"btn_key_C", L"btn_key_leftctrl", L"btn_key_V"}, {kLCtrl, kC, kV}},
        {"a third other key is refused", {L"btn_key_C", L"btn_key_V", L"btn_key_X"}, {kC, kV}},
        {"a second modifier is refused", {L"btn_key_leftctrl", L"btn_key_leftshift", L"btn_key_C"}, {kLCtrl, kC}},
        {"a keyboard key clears the controller choice", {L"btn_key_b", L"btn_key_X"}, {kX}},
        {"Esc and Caps Lock can be chosen", {L"btn_key_esc", L"btn_key_caps_lock"}, {VK_ESCAPE, VK_CAPITAL}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Open(4, 0, {4},
                       [&](HWND hwnd) {
                           for (const wchar_t* name : c.chosen) Choose(hwnd, name);
                           EXPECT_FALSE(IsSelected(hwnd, L"btn_key_a")) << c.name;
                           Confirm(hwnd);
                       }),
                  1)
            << c.name;
        EXPECT_EQ(Result(), std::make_pair(1, c.result)) << c.name;
    }
}

TEST_F(Picker, CancelAndCloseAnswerZero) {
    for (const wchar_t* how : {L"btnCancel", L"closebtn"}) {
        EXPECT_EQ(Open(4, 0, {4}, [&](HWND hwnd) {
                      Choose(hwnd, L"btn_key_b");
                      ASSERT_TRUE(Click(hwnd, how));
                  }),
                  0)
            << how;
    }
    EXPECT_EQ(Open(4, 0, {4}, [&](HWND hwnd) { PressEscape(hwnd); }), 0);
}

TEST_F(Picker, TurboBoxFollowsItsState) {
    const struct {
        int in;
        bool visible, ticked;
        bool click;
        int out;
    } cases[] = {{0, false, false, false, 0}, {1, true, true, false, 1}, {2, true, false, false, 2},
                 {2, true, false, true, 1},   {1, true, true, true, 2}};
    for (const auto& c : cases) {
        Open(4, 0, {4},
             [&](HWND hwnd) {
                 DuiLib::COptionUI* box = Option(hwnd, L"checkBoxTurbo");
                 ASSERT_NE(box, nullptr);
                 EXPECT_EQ(box->IsVisible(), c.visible) << c.in;
                 EXPECT_EQ(box->IsSelected(), c.ticked) << c.in;
                 if (c.click) ASSERT_TRUE(Click(hwnd, L"checkBoxTurbo"));
                 Confirm(hwnd);
             },
             c.in);
        EXPECT_EQ(picker.GetTurboState(), c.out) << c.in << (c.click ? " clicked" : "");
    }
}

TEST_F(Picker, EachPageHasItsSize) {
    Open(4, 0, {4}, [&](HWND hwnd) {
        DuiLib::CControlUI* tab = Find(hwnd, L"key_sel_tab");
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(ClientSize(hwnd).cy, 430);
        EXPECT_EQ(tab->GetFixedHeight(), 180);
        ASSERT_TRUE(Click(hwnd, L"opt_keyboard_key"));
        EXPECT_EQ(ClientSize(hwnd).cy, 700);
        EXPECT_EQ(tab->GetFixedHeight(), 450);
        // Every key of the page is inside the window.
        for (const stKeyOption& key : KeymapKeyboardOptions()) {
            const RECT rc = Find(hwnd, key.name)->GetPos();
            EXPECT_TRUE(rc.right <= ClientSize(hwnd).cx && rc.bottom <= 700 && rc.right > rc.left) << key.name;
        }
        ASSERT_TRUE(Click(hwnd, L"opt_pad_key"));
        EXPECT_EQ(ClientSize(hwnd).cy, 430);
        EXPECT_EQ(tab->GetFixedHeight(), 180);
        Click(hwnd, L"btnCancel");
    });
}

class PickerGamepad : public Picker {
protected:
    void Release(int button) {
        CXinputMonitorCenter::GetInstance()->PostMessageToAll(WM_GamepadButtonReleased, button, 0);
        host.PumpUntilIdle();
    }
    static std::wstring Focused(HWND hwnd) {
        DuiLib::CControlUI* c = WindowOf(hwnd)->m_PaintManager.GetFocus();
        return c ? c->GetName().str() : L"(none)";
    }
};

TEST_F(PickerGamepad, TheDpadMovesTheFocusBetweenTheKeys) {
    const struct {
        const wchar_t* from;
        int button;
        const wchar_t* to;
    } cases[] = {
        {L"btn_key_up", eiGamepadButton_DPAD_RIGHT, L"btn_key_down"},
        {L"btn_key_down", eiGamepadButton_DPAD_LEFT, L"btn_key_up"},
        {L"btn_key_up", eiGamepadButton_DPAD_DOWN, L"btn_key_l3"},
        {L"btn_key_l3", eiGamepadButton_DPAD_UP, L"btn_key_up"},
        {L"btn_key_a", eiGamepadButton_DPAD_DOWN, L"btn_key_up"},
        {L"btn_key_a", eiGamepadButton_DPAD_RIGHT, L"btn_key_b"},
        // without a link: the nearest candidate in the direction
        {L"opt_pad_key", eiGamepadButton_DPAD_DOWN, L"btn_key_a"},
        {L"btn_key_m1", eiGamepadButton_DPAD_DOWN, L"checkBoxTurbo"},
        // other buttons do nothing, A among them
        {L"btn_key_a", eiGamepadButton_A, L"btn_key_a"},
        {L"btn_key_a", eiGamepadButton_B, L"btn_key_a"},
    };
    Open(4, 0, {4}, [&](HWND hwnd) {
        for (const auto& c : cases) {
            Find(hwnd, c.from)->SetFocus();
            Release(c.button);
            EXPECT_EQ(Focused(hwnd), c.to) << c.from << " button " << c.button;
        }
        EXPECT_TRUE(IsWindow(hwnd));
        EXPECT_EQ(SelectedOptions(hwnd), std::vector<std::wstring>{L"btn_key_a"});
        Click(hwnd, L"btnCancel");
    }, 1);
}

TEST_F(PickerGamepad, ANamedTargetWinsWhenVisible) {
    Open(4, 0, {4}, [&](HWND hwnd) {
        DuiLib::CControlUI* a = Find(hwnd, L"btn_key_a");
        a->RemoveCustomAttribute(L"strNextFocusControlName_Down");
        a->AddCustomAttribute(L"strNextFocusControlName_Down", L"btn_key_share");
        a->SetFocus();
        Release(eiGamepadButton_DPAD_DOWN);
        EXPECT_EQ(Focused(hwnd), L"btn_key_share");
        Find(hwnd, L"btn_key_share")->SetVisible(false);
        a->SetFocus();
        Release(eiGamepadButton_DPAD_DOWN);
        EXPECT_EQ(Focused(hwnd), L"btn_key_up");
        Click(hwnd, L"btnCancel");
    });
}

TEST_F(PickerGamepad, ItHearsTheControllerOnlyWhileOpen) {
    HWND shown = nullptr;
    Open(4, 0, {4}, [&](HWND hwnd) {
        shown = hwnd;
        EXPECT_TRUE(CXinputMonitorCenter::GetInstance()->IsRegistered(hwnd));
        Click(hwnd, L"btnCancel");
    });
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_FALSE(CXinputMonitorCenter::GetInstance()->IsRegistered(shown));
}

TEST_F(PickerGamepad, TheDpadDoesNothingWhileAnotherWindowIsInFront) {
    Open(4, 0, {4}, [&](HWND hwnd) {
        Find(hwnd, L"btn_key_up")->SetFocus();
        SetForegroundWindow(ownerHwnd);
        Release(eiGamepadButton_DPAD_RIGHT);
        EXPECT_EQ(Focused(hwnd), L"btn_key_up");
        Click(hwnd, L"btnCancel");
    });
}

} // namespace
