// The edit field: each user change (typing, deleting, cutting, pasting) sends "textchanged" and SetText
// none; the caret; the password mode and the placeholder as painted; focus notifications; Enter.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "canvas.h"
#include "kit_window.h"
#include "win32/heap.h"
#include "win32/misc.h"

using namespace DuiLib;
using skintest::TestWindow;

namespace {

const wchar_t kLayout[] = LR"(
<Window size="300,120">
  <VerticalLayout name="root" bkcolor="#FFFFFFFF">
    <Edit name="e1" height="30" tipvalue="Type here"/>
    <Edit name="e2" height="30" maxchar="6"/>
    <Button name="b" height="30"/>
  </VerticalLayout>
</Window>)";

// Counts the Enter key-downs that reach it, then edits as the kit does.
class EnterProbe : public CEditUI {
public:
    void DoEvent(TEventUI& event) override {
        if (event.Type == UIEVENT_KEYDOWN && event.chKey == VK_RETURN) ++enters;
        CEditUI::DoEvent(event);
    }
    int enters = 0;
};

void SetClipboardText(const std::wstring& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

class EditTest : public ::testing::Test, public skintest::KitFixtureBase {
protected:
    void SetUp() override {
        hwnd = window.Make();
        ASSERT_NE(hwnd, nullptr);
        Pump();
        e1 = dynamic_cast<CEditUI*>(window.Find(L"e1"));
        e2 = dynamic_cast<CEditUI*>(window.Find(L"e2"));
        ASSERT_TRUE(e1 && e2);
        log->clear();
    }
    void Pump() { ASSERT_TRUE(host.PumpUntilIdle()); }
    int Count(const std::wstring& line) const { return static_cast<int>(std::count(log->begin(), log->end(), line)); }
    void Key(SDL_Scancode key) {
        host.KeyPress(key);
        Pump();
    }
    void Chord(SDL_Scancode modifier, SDL_Scancode key) {
        host.KeyDown(modifier);
        Pump();
        Key(key);
        host.KeyUp(modifier);
        Pump();
    }
    void Type(const std::wstring& text) {
        host.Text(text);
        Pump();
    }
    // Texts painted inside the edit at the next paint.
    std::vector<std::wstring> Painted(CControlUI* control) {
        skintest::TextRecorder recorder;
        window.m_PaintManager.Invalidate();
        Pump();
        return recorder.TextsIn(control->GetPos());
    }

    skintest::Log log = skintest::NewLog();
    TestWindow window{kLayout, log};
    HWND hwnd = nullptr;
    CEditUI* e1 = nullptr;
    CEditUI* e2 = nullptr;
};

TEST_F(EditTest, EveryUserChangeSendsTextChangedAndSetTextNone) {
    e1->SetFocus();
    const struct {
        const char* what;
        std::function<void()> act;
        const wchar_t* text;
        int notes; // "textchanged" sent by this step
    } steps[] = {
        {"typing", [&] { Type(L"ab"); }, L"ab", 2},
        {"backspace", [&] { Key(SDL_SCANCODE_BACKSPACE); }, L"a", 1},
        {"delete at the end changes nothing", [&] { Key(SDL_SCANCODE_DELETE); }, L"a", 0},
        {"home, delete", [&] { Key(SDL_SCANCODE_HOME); Key(SDL_SCANCODE_DELETE); }, L"", 1},
        {"backspace on empty", [&] { Key(SDL_SCANCODE_BACKSPACE); }, L"", 0},
        {"SetText", [&] { e1->SetText(L"12"); }, L"12", 0},
        {"the caret is at the end after SetText", [&] { Type(L"3"); }, L"123", 1},
        {"SetSel moves it", [&] { e1->SetSel(0, 0); Type(L"x"); }, L"x123", 1},
        {"SetSel to the end", [&] { e1->SetSel(-1, -1); Type(L"y"); }, L"x123y", 1},
        {"left arrow", [&] { Key(SDL_SCANCODE_LEFT); Type(L"-"); }, L"x123-y", 1},
        {"shift+home selects, typing replaces",
         [&] { Chord(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_HOME); Type(L"z"); }, L"zy", 1},
        {"paste at the caret", [&] { SetClipboardText(L"PQ\nnext line"); Chord(SDL_SCANCODE_LCTRL, SDL_SCANCODE_V); },
         L"zPQy", 1},
        {"select all and cut", [&] { Chord(SDL_SCANCODE_LCTRL, SDL_SCANCODE_A); Chord(SDL_SCANCODE_LCTRL, SDL_SCANCODE_X); },
         L"", 1},
        {"paste back", [&] { Chord(SDL_SCANCODE_LCTRL, SDL_SCANCODE_V); }, L"zPQy", 1},
        {"an empty clipboard pastes nothing", [&] { SetClipboardText(L""); Chord(SDL_SCANCODE_LCTRL, SDL_SCANCODE_V); },
         L"zPQy", 0},
        {"read-only takes no change", [&] { e1->SetReadOnly(true); Type(L"q"); Key(SDL_SCANCODE_BACKSPACE); },
         L"zPQy", 0},
    };
    for (const auto& step : steps) {
        log->clear();
        step.act();
        EXPECT_EQ(e1->GetText().str(), step.text) << step.what;
        EXPECT_EQ(Count(L"textchanged:e1"), step.notes) << step.what;
    }
    EXPECT_EQ(ClipboardText(), L"");
}

TEST_F(EditTest, AFilterMaySetTheTextFromItsOwnTextChangedHandler) {
    // The digit filter of the pages: no notification of its own SetText, so no recursion.
    int calls = 0;
    window.onNotify = [&](TNotifyUI& msg) {
        if (msg.sType != L"textchanged") return;
        ++calls;
        auto* edit = static_cast<CEditUI*>(msg.pSender);
        const std::wstring text = edit->GetText().str();
        std::wstring digits;
        for (wchar_t c : text)
            if (c >= L'0' && c <= L'9') digits += c;
        if (digits != text) {
            edit->SetText(digits.c_str());
            edit->SetSel(-1, -1);
        }
    };
    e1->SetFocus();
    Type(L"1a2");
    Key(SDL_SCANCODE_LEFT);
    Type(L"b3");
    EXPECT_EQ(e1->GetText().str(), L"123"); // the filter put the caret at the end
    EXPECT_EQ(calls, 5);
}

TEST_F(EditTest, TheMaximumLengthLimitsTypingAndPasting) {
    e2->SetFocus();
    Type(L"12345");
    SetClipboardText(L"abc");
    Chord(SDL_SCANCODE_LCTRL, SDL_SCANCODE_V);
    EXPECT_EQ(e2->GetText(), L"12345a");
    log->clear();
    Type(L"7");
    EXPECT_EQ(e2->GetText(), L"12345a");
    EXPECT_EQ(Count(L"textchanged:e2"), 0);
    e2->SetText(L"too long a text");
    EXPECT_EQ(e2->GetText(), L"too lo");
}

TEST_F(EditTest, PasswordModePaintsStarsAndCopiesNothing) {
    e1->SetText(L"secret");
    e1->SetPasswordMode(true);
    e1->SetFocus();
    Pump();
    EXPECT_EQ(Painted(e1), std::vector<std::wstring>{L"******"});
    EXPECT_EQ(e1->GetText(), L"secret");
    SetClipboardText(L"kept");
    Chord(SDL_SCANCODE_LCTRL, SDL_SCANCODE_A);
    Chord(SDL_SCANCODE_LCTRL, SDL_SCANCODE_C);
    Chord(SDL_SCANCODE_LCTRL, SDL_SCANCODE_X);
    EXPECT_EQ(ClipboardText(), L"kept");
    EXPECT_EQ(e1->GetText(), L"secret");
    e1->SetPasswordMode(false);
    Chord(SDL_SCANCODE_LCTRL, SDL_SCANCODE_C);
    EXPECT_EQ(ClipboardText(), L"secret");
}

TEST_F(EditTest, ThePlaceholderShowsOnlyWhileEmptyAndUnfocused) {
    const struct {
        const wchar_t* text;
        bool focused;
        std::vector<std::wstring> painted;
    } cases[] = {
        {L"", false, {L"Type here"}},
        {L"", true, {}},
        {L"hi", false, {L"hi"}},
    };
    for (const auto& c : cases) {
        e1->SetText(c.text);
        window.m_PaintManager.SetFocus(c.focused ? e1 : nullptr);
        EXPECT_EQ(Painted(e1), c.painted) << c.focused;
        EXPECT_EQ(e1->GetText().str(), c.text); // never the placeholder
    }
}

TEST_F(EditTest, APointerPressPutsTheCaretAtTheNearestBoundary) {
    e1->SetText(L"abc");
    const RECT rc = e1->GetPos();
    const int y = (rc.top + rc.bottom) / 2;
    const struct {
        const char* what;
        std::function<void()> press;
        const wchar_t* typed;
        const wchar_t* text;
    } steps[] = {
        {"left of the text", [&] { host.Click(hwnd, POINT{rc.left + 1, y}); }, L"x", L"xabc"},
        {"right of the text", [&] { host.Click(hwnd, POINT{rc.right - 2, y}); }, L"y", L"xabcy"},
        {"a double click selects everything", [&] { host.DoubleClick(hwnd, POINT{rc.left + 1, y}); }, L"z", L"z"},
    };
    for (const auto& step : steps) {
        step.press();
        Pump();
        Type(step.typed);
        EXPECT_EQ(e1->GetText().str(), step.text) << step.what;
    }
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM)); // over an edit
}

TEST_F(EditTest, FocusMovesSendKillFocusThenSetFocus) {
    using V = std::vector<std::wstring>;
    auto focusNotes = [&] {
        V out;
        for (const auto& line : *log)
            if (line.rfind(L"setfocus:", 0) == 0 || line.rfind(L"killfocus:", 0) == 0) out.push_back(line);
        return out;
    };
    host.Click(hwnd, window.CentreOf(L"e1"));
    Pump();
    EXPECT_EQ(focusNotes(), V{L"setfocus:e1"});
    log->clear();
    host.Click(hwnd, window.CentreOf(L"e2"));
    Pump();
    EXPECT_EQ(focusNotes(), (V{L"killfocus:e1", L"setfocus:e2"}));
    log->clear();
    Key(SDL_SCANCODE_TAB);
    EXPECT_EQ(focusNotes(), (V{L"killfocus:e2", L"setfocus:b"}));
    log->clear();
    window.m_PaintManager.SetFocus(window.Find(L"b")); // already focused: nothing
    EXPECT_TRUE(focusNotes().empty());
}

TEST_F(EditTest, EnterReachesTheFocusedEditWithoutChangingIt) {
    auto* probe = new EnterProbe;
    probe->SetName(L"probe");
    probe->SetText(L"42");
    probe->SetFixedHeight(20);
    ASSERT_TRUE(dynamic_cast<CContainerUI*>(window.Find(L"root"))->Add(probe));
    Pump();
    probe->SetFocus();
    log->clear();
    Key(SDL_SCANCODE_RETURN);
    EXPECT_EQ(probe->enters, 1);
    EXPECT_EQ(probe->GetText(), L"42");
    EXPECT_EQ(Count(L"textchanged:probe"), 0);
    EXPECT_EQ(Count(L"click:b"), 0);
}

TEST(RichEdit, WrapsItsTextAndShowsTheBarOnlyWhileTheTextDoesNotFit) {
    skintest::Scene scene(120, 200);
    ASSERT_NE(scene.Load(L"<VerticalLayout><RichEdit name='r' height='60'/></VerticalLayout>"), nullptr);
    auto* rich = scene.FindAs<CRichEditUI>(L"r");
    ASSERT_NE(rich, nullptr);
    EXPECT_STREQ(rich->GetClass(), L"RichEditUI");
    const struct {
        const wchar_t* text;
        bool rich;
        bool scrolls;
    } cases[] = {
        {L"short", false, false},
        {L"a long release note that wraps over many lines of this narrow box and more than fills it", false, true},
        {L"<c #ff0000>11111111</c>111<n>222", true, false},
    };
    for (const auto& c : cases) {
        skintest::TextRecorder recorder;
        rich->SetText(c.text);
        rich->SetRich(c.rich);
        scene.Render();
        EXPECT_EQ(rich->GetVerticalScrollBar()->GetScrollRange() > 0, c.scrolls) << c.text;
        ASSERT_EQ(recorder.records.size(), 1u) << c.text;
        EXPECT_EQ(recorder.records[0].sText.str(), c.text);
        EXPECT_EQ(recorder.records[0].bHtml, c.rich);
        EXPECT_TRUE(recorder.records[0].uStyle & DT_WORDBREAK);
    }
    EXPECT_GT(rich->GetTextHeight(), 0);
    // Scrolled by the bar, the text moves up by as much.
    rich->SetText(cases[1].text);
    rich->SetRich(false);
    scene.Render();
    skintest::TextRecorder recorder;
    rich->SetScrollPos(SIZE{0, 10}, false);
    scene.Render();
    ASSERT_EQ(recorder.records.size(), 1u);
    EXPECT_EQ(recorder.records[0].rc.top, rich->GetTextViewRect().top - 10);
}

} // namespace
