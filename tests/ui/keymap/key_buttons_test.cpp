// The key buttons in a window over the real skin: the capture button's rules, notifications, turbo box
// and key picture; what both buttons draw; the picker button opening the picker and reporting its
// choice.
#include <skinkit/render.h>

#include <string>
#include <vector>

#include "controls/ImgContainerUI.h"
#include "core/Global.h"
#include "dialog_fixture.h"
#include "keymap/KeymapBtnUI.h"
#include "keymap/KeymapSelBtnUI.h"
#include "keymap/KeymapSelkeyWnd.h"
#include "kit_window.h"

using namespace dialog_test;

namespace {

constexpr int kLCtrl = 0xA2, kA = 0x41, kB = 0x42, kC = 0x43;
constexpr uint32_t kMaskA = 1u << 0, kMaskB = 1u << 1, kMaskNoKey = 1u << 2;

// One key's row: its button and its turbo box side by side, its key picture below them.
std::wstring KeyRow(const std::wstring& element, const std::wstring& name, const std::wstring& extra) {
    return L"<VerticalLayout height=\"90\"><HorizontalLayout height=\"40\"><" + element + L" name=\"" + name +
           L"\" width=\"200\" height=\"40\" userdata=\"turbo_" + name +
           L"\" textcolor=\"#FF101010\" selectedtextcolor=\"#FF2040C0\" "
           L"normalimage=\"file='UI/key_strip.png' size='32,32'\" "
           L"selectedimage=\"file='UI/key_strip_remapped.png' size='32,32'\" plusimage=\"file='UI/key_plus.png'\" "
           L"nullimage=\"file='UI/key_null.png' size='32,32'\" " +
           extra + L"/><HorizontalLayout name=\"box_" + name + L"\" width=\"60\"><CheckBox name=\"turbo_" + name +
           L"\" width=\"40\"/></HorizontalLayout></HorizontalLayout>"
           L"<ImgContainer name=\"ImgContainerKeyPicture\" height=\"40\"/></VerticalLayout>";
}

class KeyButtons : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        std::wstring body;
        for (const wchar_t* key : {L"key_a", L"key_b", L"key_share"})
            body += KeyRow(L"KeymapBtn", key,
                           std::wstring(L"group=\"gr_keymap\" defaultmap=\"0:") +
                               std::to_wstring(GetKeyIndexByName(key)) + L"\" selectedbordercolor=\"#FFFF0000\"");
        body += KeyRow(L"KeymapBtn", L"key_x", L"defaultmap=\"0:6\"");
        for (const wchar_t* key : {L"key_x_sel", L"key_share_sel", L"key_left_up"})
            body += KeyRow(L"KeymapSelBtn", key, L"defaultmap=\"0:" + std::to_wstring(GetKeyIndexBySelName(key)) + L"\"");
        window = std::make_unique<skintest::TestWindow>(
            L"<Window size=\"400,700\"><KeymapVerticalLayout name=\"layout\" keymapgroupname=\"gr_keymap\" "
            L"bkcolor=\"#FFFFFFFF\">" + body + L"</KeymapVerticalLayout></Window>",
            skintest::NewLog(), L"KeyButtonsWnd");
        window->onNotify = [this](DuiLib::TNotifyUI& msg) {
            if (msg.pSender && msg.sType != L"windowinit" && msg.sType != L"setfocus" && msg.sType != L"killfocus")
                notes.push_back(msg.sType.str() + L":" + msg.pSender->GetName().str());
        };
        hwnd = window->Make(ownerHwnd);
        host.PumpUntilIdle();
        notes.clear();
    }
    void TearDown() override {
        if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
        host.PumpUntilIdle();
        DialogTest::TearDown();
    }
    template <class T> T* Get(LPCTSTR name) {
        auto* control = dynamic_cast<T*>(window->Find(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    CKeymapBtnUI* Capture(LPCTSTR name) { return Get<CKeymapBtnUI>(name); }
    void ClickOn(LPCTSTR name, Uint8 button = SDL_BUTTON_LEFT) {
        host.Click(hwnd, window->CentreOf(name), button);
        host.PumpUntilIdle();
    }
    void Key(WPARAM vk) {
        SendMessageW(hwnd, WM_KEYDOWN, vk, 0);
        host.PumpUntilIdle();
    }
    bool KeyPictureNormal(LPCTSTR button) {
        DuiLib::CControlUI* row = window->Find(button)->GetParent()->GetParent();
        auto* picture = dynamic_cast<CImgContainerUI*>(
            row->GetManager()->FindSubControlByName(row, L"ImgContainerKeyPicture"));
        return picture && picture->IsShowNormal();
    }

    std::unique_ptr<skintest::TestWindow> window;
    HWND hwnd = nullptr;
    std::vector<std::wstring> notes;
};

TEST_F(KeyButtons, KeyboardCaptureFollowsTheRule) {
    const struct {
        std::vector<int> pressed;
        std::vector<int> keys;
        const wchar_t* text;
    } cases[] = {
        {{kLCtrl, kA, kB, kC}, {kLCtrl, kA, kB}, L"L CTRL+A+B"},
        {{kA, kLCtrl, kB}, {kA, kB}, L"A+B"},
        {{kA, kB, kC}, {kA, kB}, L"A+B"},
        {{kA, kA}, {kA}, L"A"},
        {{VK_ESCAPE, VK_CAPITAL, kC}, {kC}, L"C"},
        {{0x10041}, {kA}, L"A"}, // the code's low 16 bits
    };
    for (const auto& c : cases) {
        CKeymapBtnUI* button = Capture(L"key_a");
        ClickOn(L"key_a");
        for (int key : c.pressed) button->AddKeyboardKey(key);
        EXPECT_EQ(button->GetKeys().keyboardKeys, c.keys) << c.text;
        EXPECT_TRUE(button->GetKeys().padKeys.empty()) << c.text;
        EXPECT_EQ(button->GetText().str(), c.text);
        EXPECT_TRUE(button->IsRemapped());
        EXPECT_FALSE(KeyPictureNormal(L"key_a"));
    }
}

TEST_F(KeyButtons, AKeyWithoutTextLeavesTheOldBindingAndThePressText) {
    CKeymapBtnUI* button = Capture(L"key_a");
    ClickOn(L"key_a");
    button->AddKeyboardKey(VK_CAPITAL);
    button->AddPadKeys(0, 0);
    EXPECT_TRUE(button->IsWaitingKey());
    EXPECT_EQ(button->GetKeys().padKeys, std::vector<int>{4});
    EXPECT_EQ(button->GetPressBindText(), L"Press keys…");
}

TEST_F(KeyButtons, ControllerCaptureTranslatesEachBit) {
    const struct {
        const char* name;
        std::vector<uint32_t> reports;
        std::vector<int> keys;
    } cases[] = {
        {"A and no key", {kMaskA | kMaskNoKey}, {4, -1}},
        {"no key alone ends the binding", {kMaskNoKey, kMaskA, kMaskB}, {-1}},
        {"holding A then B", {kMaskA, kMaskA | kMaskB}, {4, 5}},
        {"a bit without index", {1u << 5}, {-2}},
        {"M1 to M4 and three at most", {(1u << 23) | (1u << 24) | (1u << 25) | (1u << 26)}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        CKeymapBtnUI* button = Capture(L"key_b");
        ClickOn(L"key_b");
        button->AddKeyboardKey(kA); // a controller report replaces a keyboard binding
        for (uint32_t mask : c.reports) button->AddPadKeys(mask, 0);
        EXPECT_EQ(button->GetKeys().padKeys, c.keys) << c.name;
        EXPECT_TRUE(button->GetKeys().keyboardKeys.empty()) << c.name;
        EXPECT_EQ(button->GetText().str(), L"") << c.name;
    }
}

TEST_F(KeyButtons, ClickStartsACaptureEveryTime) {
    CKeymapBtnUI* button = Capture(L"key_a");
    ClickOn(L"key_a");
    EXPECT_EQ(notes, (std::vector<std::wstring>{L"click:key_a", L"selectchanged:key_a", L"keymapstart:key_a"}));
    EXPECT_TRUE(button->IsSelected());
    EXPECT_TRUE(button->IsWaitingKey());
    button->AddKeyboardKey(kA);
    notes.clear();
    ClickOn(L"key_a");
    EXPECT_EQ(notes, (std::vector<std::wstring>{L"click:key_a", L"keymapstart:key_a"}));
    EXPECT_TRUE(button->IsSelected());
    // The new capture replaces what the last one built.
    button->AddKeyboardKey(kB);
    EXPECT_EQ(button->GetKeys().keyboardKeys, std::vector<int>{kB});
    // Another button of the group takes the capture over.
    ClickOn(L"key_b");
    EXPECT_FALSE(button->IsSelected());
    EXPECT_FALSE(button->IsWaitingKey());
}

TEST_F(KeyButtons, RightClickBindsNothingOnlyWhileSelected) {
    CKeymapBtnUI* button = Capture(L"key_a");
    ClickOn(L"key_a", SDL_BUTTON_RIGHT);
    EXPECT_EQ(button->GetKeys().padKeys, std::vector<int>{4});
    EXPECT_TRUE(notes.empty() || notes.back().rfind(L"keymapchange", 0) != 0);
    ClickOn(L"key_a");
    notes.clear();
    ClickOn(L"key_a", SDL_BUTTON_RIGHT);
    EXPECT_EQ(button->GetKeys().padKeys, std::vector<int>{-1});
    EXPECT_EQ(notes.back(), L"keymapchange:key_a");
    EXPECT_FALSE(button->IsWaitingKey());
    EXPECT_EQ(button->KeyPictureDescriptions(button->GetKeys().padKeys, true).size(), 1u);
    button->AddPadKeys(kMaskB, 0);
    EXPECT_EQ(button->GetKeys().padKeys, std::vector<int>{5});
}

TEST_F(KeyButtons, EscEndsTheCapture) {
    CKeymapBtnUI* button = Capture(L"key_a");
    ClickOn(L"key_a");
    notes.clear();
    Key(VK_ESCAPE);
    EXPECT_FALSE(button->IsSelected());
    EXPECT_EQ(notes, (std::vector<std::wstring>{L"selectchanged:key_a", L"keymapstop:key_a"}));
    // Also on a button that is not capturing.
    notes.clear();
    Key(VK_ESCAPE);
    EXPECT_EQ(notes, std::vector<std::wstring>{L"keymapstop:key_a"});
}

TEST_F(KeyButtons, EscOnTheLayoutEndsTheGroupsCaptureSilently) {
    CKeymapBtnUI* button = Capture(L"key_b");
    ClickOn(L"key_b");
    window->Find(L"layout")->SetFocus();
    notes.clear();
    DuiLib::TEventUI event;
    event.Type = DuiLib::UIEVENT_KEYDOWN;
    event.chKey = VK_ESCAPE;
    window->Find(L"layout")->DoEvent(event);
    EXPECT_FALSE(button->IsSelected());
    EXPECT_EQ(notes, std::vector<std::wstring>{L"selectchanged:key_b"});
}

TEST_F(KeyButtons, SpaceAndEnterAreNoClickOfTheCaptureButton) {
    Capture(L"key_a")->SetFocus();
    Key(VK_SPACE);
    Key(VK_RETURN);
    EXPECT_TRUE(notes.empty());
}

TEST_F(KeyButtons, ResetBindsTheOwnKeyAndShowsTurboForTurboKeysOnly) {
    for (const wchar_t* name : {L"key_a", L"key_share"}) {
        CKeymapBtnUI* button = Capture(name);
        ClickOn(name);
        button->AddKeyboardKey(kC);
        Get<DuiLib::COptionUI>((L"turbo_" + std::wstring(name)).c_str())->Selected(true, false);
        button->ResetDefault();
        EXPECT_EQ(button->GetKeys().padKeys, std::vector<int>{button->OwnKey()}) << name;
        EXPECT_FALSE(button->IsSelected()) << name;
        EXPECT_FALSE(button->IsRemapped()) << name;
        EXPECT_TRUE(KeyPictureNormal(name)) << name;
        EXPECT_EQ(button->GetText().str(), L"") << name;
        EXPECT_FALSE(button->GetTurboState()) << name;
        const bool turbo = std::wstring(name) == L"key_a";
        EXPECT_EQ(window->Find((L"box_" + std::wstring(name)).c_str())->IsVisible(), turbo) << name;
        button->SetTurboState(true);
        EXPECT_EQ(button->GetTurboState(), turbo) << name;
    }
}

TEST_F(KeyButtons, RemappedFollowsTheBinding) {
    CKeymapBtnUI* a = Capture(L"key_a");
    const struct {
        int type;
        std::vector<int> keys;
        bool remapped;
    } cases[] = {{0, {4}, false}, {0, {5}, true}, {0, {4, 5}, true}, {0, {}, true}, {1, {kA}, true}};
    for (const auto& c : cases) {
        a->SetKeymap(c.type, c.keys);
        a->UpdateKeyPicture();
        EXPECT_EQ(a->IsRemapped(), c.remapped) << c.keys.size();
        EXPECT_EQ(KeyPictureNormal(L"key_a"), !c.remapped);
    }
}

TEST_F(KeyButtons, KeyPicturesAreStripCellsJoinedByPlus) {
    CKeymapBtnUI* a = Capture(L"key_a"); // 200×40; cells 32×32, plus 12×12
    const std::wstring strip = L"res='UI/key_strip.png' restype='' ";
    const std::wstring remapped = L"res='UI/key_strip_remapped.png' restype='' ";
    const std::wstring plus = L"res='UI/key_plus.png' restype='' ";
    const std::wstring none = L"res='UI/key_null.png' restype='' ";
    const struct {
        std::vector<int> keys;
        bool remapped;
        std::vector<std::wstring> drawn;
    } cases[] = {
        {{4}, false, {strip + L"dest='84,4,116,36' source='128,0,160,32' corner='0,0,0,0'"}},
        {{5}, true, {remapped + L"dest='84,4,116,36' source='160,0,192,32' corner='0,0,0,0'"}},
        {{4, 5},
         true,
         {remapped + L"dest='62,4,94,36' source='128,0,160,32' corner='0,0,0,0'",
          plus + L"dest='94,15,106,27' source='0,0,12,12' corner='0,0,0,0'",
          remapped + L"dest='106,4,138,36' source='160,0,192,32' corner='0,0,0,0'"}},
        // "No key" takes its own cell: after A's picture and the plus, not over A.
        {{4, -1},
         true,
         {remapped + L"dest='62,4,94,36' source='128,0,160,32' corner='0,0,0,0'",
          plus + L"dest='94,15,106,27' source='0,0,12,12' corner='0,0,0,0'",
          none + L"dest='106,4,138,36' source='0,0,32,32' corner='0,0,0,0'"}},
        {{}, true, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(a->KeyPictureDescriptions(c.keys, c.remapped), c.drawn) << c.keys.size();
    const RECT block = a->CalcKeyImagesRect(32, 32, 12, 12, 3);
    const RECT pos = a->GetPos();
    EXPECT_EQ(block.left - pos.left, (200 - 120) / 2);
    EXPECT_EQ(block.top - pos.top, 4);
}

// Text drawing calls of one paint.
class TextRecording : public DuiLib::ITextDrawRecorder {
public:
    TextRecording() { DuiLib::CRenderEngine::SetTextRecorder(this); }
    ~TextRecording() override { DuiLib::CRenderEngine::SetTextRecorder(nullptr); }
    void OnDrawText(const DuiLib::TTextDrawRecord& record) override { records.push_back(record); }
    std::vector<DuiLib::TTextDrawRecord> records;
};

TEST_F(KeyButtons, TheCaptureButtonDrawsThePressTextWhileWaitingAndNoPictures) {
    CKeymapBtnUI* a = Capture(L"key_a");
    ClickOn(L"key_a");
    HDC dc = a->GetManager()->GetPaintDC();
    {
        TextRecording texts;
        a->PaintText(dc);
        ASSERT_EQ(texts.records.size(), 1u);
        EXPECT_EQ(texts.records[0].sText.str(), L"Press keys…");
        EXPECT_EQ(texts.records[0].dwColor, 0xFF2040C0u);
    }
    a->AddKeyboardKey(kC);
    {
        TextRecording texts;
        a->PaintText(dc);
        ASSERT_EQ(texts.records.size(), 1u);
        EXPECT_EQ(texts.records[0].sText.str(), L"C");
    }
    // Not selected and bound to its own key: the normal colour; bound elsewhere: the selected one.
    a->ResetDefault();
    a->SetKeymap(1, {kA});
    {
        TextRecording texts;
        a->PaintText(dc);
        ASSERT_EQ(texts.records.size(), 1u);
        EXPECT_EQ(texts.records[0].dwColor, 0xFF2040C0u);
    }
    EXPECT_EQ(a->GetSelectedBorderColor(), 0xFFFF0000u);
}

TEST_F(KeyButtons, ThePickerButtonShowsTheConfirmedChoiceAndSaysSo) {
    auto* x = Get<CKeymapSelBtnUI>(L"key_x_sel");
    WhenOpen([&](HWND picker) {
        ASSERT_TRUE(Click(picker, L"btn_key_a"));
        ASSERT_TRUE(Click(picker, L"btn_key_b"));
        ASSERT_TRUE(Click(picker, L"btnConfirm"));
    });
    ClickOn(L"key_x_sel");
    EXPECT_EQ(x->GetKeymapType(), 0);
    EXPECT_EQ(*x->GetKeys(), (std::vector<int>{4, 5}));
    EXPECT_TRUE(x->IsRemapped());
    EXPECT_FALSE(KeyPictureNormal(L"key_x_sel"));
    EXPECT_EQ(notes, (std::vector<std::wstring>{L"click:key_x_sel", L"keymapsave:key_x_sel"}));
    EXPECT_EQ(x->KeyPictureDescriptions(*x->GetKeys(), true).size(), 3u);

    // A keyboard binding: its text, no pictures; Space on the focused button opens the picker too.
    notes.clear();
    WhenOpen([&](HWND picker) {
        ASSERT_TRUE(Click(picker, L"opt_keyboard_key"));
        ASSERT_TRUE(Click(picker, L"btn_key_C"));
        ASSERT_TRUE(Click(picker, L"btn_key_leftctrl"));
        ASSERT_TRUE(Click(picker, L"btnConfirm"));
    });
    x->SetFocus();
    Key(VK_SPACE);
    EXPECT_EQ(x->GetKeymapType(), 1);
    EXPECT_EQ(*x->GetKeys(), (std::vector<int>{kLCtrl, kC}));
    EXPECT_EQ(x->GetText().str(), L"L CTRL+C");
    EXPECT_EQ(notes.back(), L"keymapsave:key_x_sel");

    // Cancelled: nothing changes and nothing is said.
    notes.clear();
    WhenOpen([&](HWND picker) {
        ASSERT_TRUE(Click(picker, L"opt_pad_key"));
        ASSERT_TRUE(Click(picker, L"btn_key_a"));
        ASSERT_TRUE(Click(picker, L"btnCancel"));
    });
    ClickOn(L"key_x_sel");
    EXPECT_EQ(*x->GetKeys(), (std::vector<int>{kLCtrl, kC}));
    EXPECT_EQ(notes, std::vector<std::wstring>{L"click:key_x_sel"});
}

TEST_F(KeyButtons, ThePickerOpensOnTheButtonsBinding) {
    auto* share = Get<CKeymapSelBtnUI>(L"key_share_sel");
    share->SetKeymap(0, {18, 4});
    WhenOpen([&](HWND picker) {
        auto* own = dynamic_cast<CKeymapSelkeyWnd*>(WindowOf(picker));
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->ChosenPadKeys(), (std::vector<int>{18, 4}));
        EXPECT_EQ(own->OwnKeyOption(), Find(picker, L"btn_key_share"));
        EXPECT_FALSE(Find(picker, L"checkBoxTurbo")->IsVisible());
        ASSERT_TRUE(Click(picker, L"btnConfirm"));
    });
    ClickOn(L"key_share_sel");
    EXPECT_EQ(*share->GetKeys(), (std::vector<int>{18, 4}));
    share->ResetDefault();
    EXPECT_EQ(*share->GetKeys(), std::vector<int>{18});
    EXPECT_FALSE(window->Find(L"box_key_share_sel")->IsVisible());
    // A button of no key table has no own key: "no key" takes its part in the picker.
    auto* other = Get<CKeymapSelBtnUI>(L"key_left_up");
    EXPECT_EQ(other->OwnKey(), -1);
    WhenOpen([&](HWND picker) {
        auto* own = dynamic_cast<CKeymapSelkeyWnd*>(WindowOf(picker));
        EXPECT_EQ(own->OwnKeyOption(), Find(picker, L"btn_key_null"));
        ASSERT_TRUE(Click(picker, L"btnCancel"));
    });
    ClickOn(L"key_left_up");
}

TEST_F(KeyButtons, PresetBindingsOfTheLayout) {
    EXPECT_EQ(Capture(L"key_x")->GetKeys().padKeys, std::vector<int>{6});
    auto* b = Capture(L"key_b");
    b->SetAttribute(L"defaultmap", L"1:162,67");
    EXPECT_EQ(b->GetKeys().keyboardKeys, (std::vector<int>{162, 67}));
    EXPECT_EQ(b->GetText().str(), L"L CTRL+C");
    b->SetAttribute(L"defaultmap", L"4");
    EXPECT_EQ(b->GetKeys().keyboardKeys, (std::vector<int>{162, 67}));
    b->SetAttribute(L"defaultmap", L"0:4,,5");
    EXPECT_EQ(b->GetKeys().padKeys, (std::vector<int>{4, 0, 5}));
    b->SetAttribute(L"pressbindresourcetext", L"false");
    b->SetAttribute(L"pressbindtext", L"Go");
    EXPECT_EQ(b->GetPressBindText(), L"Go");
}

} // namespace
