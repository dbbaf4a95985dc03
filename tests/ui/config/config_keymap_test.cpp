// The classic editor's key map section as the user works it, over a simulated controller of each
// profile form: each turbo box's tick is checked on the image the controller then holds and on the
// number of image writes it caused.
#include <gtest/gtest.h>

#include <skinkit/container.h>
#include <skinkit/layouts.h>
#include <skinkit/option.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "config/ConfigUIMgr.h"
#include "editor_fixture.h"
#include "keymap/KeyCodes.h"
#include "win32/text.h"

namespace {

class KeymapSection : public config_test::EditorOnController {
protected:
    DuiLib::COptionUI* Box(const std::wstring& key) {
        return dynamic_cast<DuiLib::COptionUI*>(Editor(L"checkbox_turbo_" + key));
    }
    // The user's click on a box: its state flips and its handler runs.
    void Toggle(const std::wstring& key) {
        DuiLib::COptionUI* box = Box(key);
        ASSERT_NE(box, nullptr);
        box->Selected(!box->IsSelected(), true);
        m_host.PumpUntilIdle();
    }
};

struct stTurboCase {
    const char* what;
    const wchar_t* key;
    int index;
    int clicks;       // ticks and unticks in turn, starting unticked
    bool keyboard;    // the key is bound to a keyboard key first
    int turboEdited;  // bTurbo in the profile under edit afterwards
    int turboStored;  // bTurbo in the controller's image afterwards
};

TEST_P(KeymapSection, ATurboBoxWritesOnlyItsKeysFlagAndSendsEachChange) {
    const stTurboCase cases[] = {
        {"ticking M1", L"m1", 0, 1, false, 1, 1},
        {"ticking and unticking Y", L"y", 7, 2, false, 0, 0},
        {"ticking R3", L"r3", 17, 1, false, 1, 1},
        {"ticking A while it types a key", L"a", 4, 1, true, 1, 1},
        // Share cannot repeat a controller button: the flag stays in the profile but not on the controller.
        {"ticking Share", L"share", 18, 1, false, 1, 0},
        {"ticking View while it types a key", L"view", 20, 1, true, 1, 1},
    };
    for (const stTurboCase& c : cases) {
        SCOPED_TRACE(c.what);
        stProfile start = Stored();
        for (stKeyMap& entry : start.keymap) entry.bTurbo = 0;
        if (c.keyboard) {
            start.keymap[c.index].nMapType = 1;
            start.keymap[c.index].vecKeys = {0x41};
        } else {
            start.keymap[c.index].nMapType = 0;
            start.keymap[c.index].vecKeys = {c.index};
        }
        CProfileAdaptor::GetInstance()->Apply2Gamepad(&start, false);
        Settle();
        start = Stored();
        ASSERT_FALSE(Box(c.key)->IsSelected());
        const size_t writes = WritesOf([&] {
            for (int i = 0; i < c.clicks; ++i) Toggle(c.key);
            EXPECT_EQ(Edited().keymap[c.index].bTurbo, c.turboEdited);
        });
        EXPECT_EQ(writes, size_t(c.clicks));
        stProfile expected = start;
        expected.keymap[c.index].bTurbo = c.turboStored;
        const stProfile stored = Stored();
        EXPECT_EQ(stored.keymap[c.index].nMapType, start.keymap[c.index].nMapType);
        EXPECT_EQ(stored.keymap[c.index].vecKeys, start.keymap[c.index].vecKeys);
        EXPECT_TRUE(stored == expected) << "another field changed";
    }
}

TEST_P(KeymapSection, ABoxWhoseKeyIsNotFoundWritesNothing) {
    const stProfile before = Stored();
    for (const wchar_t* userData : {L"key_nothing", L"", L"checkbox_turbo_b"}) {
        SCOPED_TRACE(platform::win32::WideToUtf8(userData));
        DuiLib::COptionUI* box = Box(L"b");
        ASSERT_NE(box, nullptr);
        const DuiLib::CDuiString own = box->GetUserData();
        box->SetUserData(userData);
        EXPECT_EQ(WritesOf([&] { Toggle(L"b"); }), 0u);
        box->SetUserData(own.GetData());
        EXPECT_EQ(Edited().keymap[5].bTurbo, before.keymap[5].bTurbo);
    }
    EXPECT_TRUE(Stored() == before);
}

TEST_P(KeymapSection, FillingTheEditorTicksTheBoxesAndWritesNothing) {
    stProfile changed = Stored();
    for (stKeyMap& entry : changed.keymap) entry.bTurbo = 0;
    changed.keymap[5].bTurbo = 1;
    changed.keymap[13].bTurbo = 1;
    CProfileAdaptor::GetInstance()->Apply2Gamepad(&changed, false);
    Settle();
    // The report of that image fills the editor; the fill sends nothing.
    EXPECT_EQ(WritesOf([] {}), 0u);
    // The key page is the one the option shows.
    auto* option = dynamic_cast<DuiLib::COptionUI*>(Editor(L"opt_keymap"));
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(WritesOf([&] {
                  option->Selected(true, true);
                  m_host.PumpUntilIdle();
              }),
              0u);
    EXPECT_EQ(dynamic_cast<DuiLib::CTabLayoutUI*>(Editor(L"tablayout_sub_config"))->GetCurSel(), 6);
    for (int key = 0; key < 21; ++key) {
        const std::wstring button = GetKeySelButtonName(key);
        const std::wstring name = button.substr(4, button.size() - 8);
        SCOPED_TRACE(platform::win32::WideToUtf8(name));
        EXPECT_EQ(Box(name)->IsSelected(), key == 5 || key == 13);
        // Only the keys that can repeat show their box.
        EXPECT_EQ(Box(name)->GetParent()->IsVisible(), key < 18);
    }
    RenderSection(L"opt_keymap", "keymap");
}

struct stRestoreCase {
    const char* what;
    int answer;    // what the question is closed with; -1: no question may open
    bool remapped; // the key map differs from the defaults first
    size_t writes;
};

TEST_P(KeymapSection, TheRestoreAsksAndPutsEveryKeyBackToItself) {
    const stRestoreCase cases[] = {
        {"declined", 0, true, 0},
        {"confirmed", 1, true, 1},
        {"nothing to restore", -1, false, 0},
    };
    for (const stRestoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        stProfile start = Stored();
        const stProfile defaults;
        for (int i = 0; i < kProfileKeyMapCount; ++i) start.keymap[i] = defaults.keymap[i];
        if (c.remapped) {
            start.keymap[4] = {4, 1, 1, {0x41}};
            start.keymap[12] = {12, 0, 1, {5}};
        }
        CProfileAdaptor::GetInstance()->Apply2Gamepad(&start, false);
        Settle();
        start = Stored();
        int questions = 0;
        m_host.SetModalLoopHook([&](HWND hwnd) {
            ++questions;
            auto* wnd = dynamic_cast<DuiLib::WindowImplBase*>(
                reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
            ASSERT_NE(wnd, nullptr);
            DuiLib::CControlUI* button = wnd->m_PaintManager.FindControl(c.answer == 1 ? L"btnConfirm" : L"btnCancel");
            ASSERT_NE(button, nullptr);
            wnd->m_PaintManager.SendNotify(button, L"click");
        });
        EXPECT_EQ(WritesOf([&] { Click(L"btn_keymap_restore"); }), c.writes);
        m_host.SetModalLoopHook(nullptr);
        EXPECT_EQ(questions, c.answer < 0 ? 0 : 1);
        const stProfile stored = Stored();
        stProfile expected = start;
        if (c.writes)
            for (int i = 0; i < 21; ++i) expected.keymap[i] = {i, 0, 0, {i}};
        EXPECT_TRUE(stored == expected) << "the controller holds another image";
        EXPECT_EQ(Box(L"a")->IsSelected(), stored.keymap[4].bTurbo != 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, KeymapSection, ::testing::ValuesIn(config_test::kEveryForm),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
