// Display events to window messages: the translation table as a pure function of SDL events, then the
// keys through the message layer (scan codes, extended and context bits, Print Screen, hot keys).
#include <gtest/gtest.h>

#include <cstring>

#include "kit_window.h"

using namespace DuiLib;

namespace {

constexpr Uint32 kWindow = 7;
constexpr POINT kOrigin{100, 200};
constexpr int kCaptionHeight = 20;

// A window at (100, 200) whose top 20 pixels are its caption.
class StubContext : public IInputContext {
public:
    POINT ClientOrigin(Uint32) override { return kOrigin; }
    LRESULT HitTest(Uint32, POINT screen) override {
        ++hitTests;
        return screen.y - kOrigin.y < kCaptionHeight ? HTCAPTION : HTCLIENT;
    }
    int hitTests = 0;
};

SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = kWindow;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Button(bool down, Uint8 button, int x, int y, Uint8 clicks = 1) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = kWindow;
    e.button.button = button;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Wheel(int notches, Uint32 direction, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = kWindow;
    e.wheel.y = notches;
    e.wheel.direction = direction;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}

SDL_Event Key(bool down, SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = kWindow;
    e.key.keysym.scancode = scancode;
    return e;
}

SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = kWindow;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

SDL_Event WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = kWindow;
    e.window.event = event;
    return e;
}

// One message as "name wParam lParam" (lParam as x,y), or a key as "key vk scan ext up".
std::wstring Show(const TInputAction& a) {
    auto hex = [](unsigned long long v) {
        wchar_t buf[32];
        swprintf(buf, 32, L"%llx", v);
        return std::wstring(buf);
    };
    switch (a.kind) {
    case TInputAction::Kind::Key:
        return L"key " + hex(a.key.vk) + L" " + hex(a.key.scan) + (a.key.extended ? L" ext" : L"") +
               (a.key.up ? L" up" : L"");
    case TInputAction::Kind::Activate: return L"activate";
    case TInputAction::Kind::Deactivate: return L"deactivate";
    case TInputAction::Kind::Repaint: return L"repaint";
    case TInputAction::Kind::Moved: return L"moved";
    case TInputAction::Kind::Resized: return L"resized";
    case TInputAction::Kind::Message: break;
    }
    std::wstring out = hex(a.message) + L" " + hex(a.wParam) + L" " + std::to_wstring(GET_X_LPARAM(a.lParam)) + L"," +
                       std::to_wstring(GET_Y_LPARAM(a.lParam));
    if (a.toFocus) out += L" focus";
    if (a.post) out += L" post";
    return out;
}

TEST(InputTranslation, SdlEventsBecomeTheWindowMessagesOfTheTable) {
    using V = std::vector<std::wstring>;
    const std::wstring setCursorClient = L"20 0 1,512";  // WM_SETCURSOR, HTCLIENT, WM_MOUSEMOVE
    const std::wstring setCursorCaption = L"20 0 2,512"; // HTCAPTION
    const struct {
        const char* what;
        std::vector<SDL_Event> before; // events that set the state up, their output ignored
        SDL_Event event;
        V expected;
    } cases[] = {
        {"move in the client area", {}, Motion(10, 50), V{L"200 0 10,50", setCursorClient}},
        {"move over the caption", {}, Motion(10, 5), V{L"a0 2 110,205", setCursorCaption}},
        {"move with Shift held", {Key(true, SDL_SCANCODE_RSHIFT)}, Motion(10, 50), V{L"200 4 10,50", setCursorClient}},
        {"left press", {}, Button(true, SDL_BUTTON_LEFT, 10, 50), V{L"201 1 10,50"}},
        {"second press of a double click", {}, Button(true, SDL_BUTTON_LEFT, 10, 50, 2), V{L"203 1 10,50"}},
        {"third press is a press", {}, Button(true, SDL_BUTTON_LEFT, 10, 50, 3), V{L"201 1 10,50"}},
        {"release", {Button(true, SDL_BUTTON_LEFT, 10, 50)}, Button(false, SDL_BUTTON_LEFT, 12, 52), V{L"202 0 12,52"}},
        {"a pressed button keeps the pointer in the client area",
         {Button(true, SDL_BUTTON_LEFT, 10, 50)},
         Motion(10, 5),
         V{L"200 1 10,5", setCursorClient}},
        {"caption press", {}, Button(true, SDL_BUTTON_LEFT, 10, 5), V{L"a1 2 110,205"}},
        {"caption double click", {}, Button(true, SDL_BUTTON_LEFT, 10, 5, 2), V{L"a3 2 110,205"}},
        {"caption release", {Button(true, SDL_BUTTON_LEFT, 10, 5)}, Button(false, SDL_BUTTON_LEFT, 10, 5),
         V{L"a2 2 110,205"}},
        {"a release without its press", {}, Button(false, SDL_BUTTON_LEFT, 10, 50), V{}},
        {"right press and release",
         {Button(true, SDL_BUTTON_RIGHT, 10, 50)},
         Button(false, SDL_BUTTON_RIGHT, 10, 50),
         V{L"205 0 10,50"}},
        {"middle press", {}, Button(true, SDL_BUTTON_MIDDLE, 10, 50), V{L"207 10 10,50"}},
        {"wheel away from the user", {}, Wheel(1, SDL_MOUSEWHEEL_NORMAL, 10, 50), V{L"20a 780000 110,250"}},
        {"wheel towards the user, two notches", {}, Wheel(-2, SDL_MOUSEWHEEL_NORMAL, 10, 50),
         V{L"20a ff100000 110,250"}},
        {"flipped wheel", {}, Wheel(1, SDL_MOUSEWHEEL_FLIPPED, 10, 50), V{L"20a ff880000 110,250"}},
        {"left Shift", {}, Key(true, SDL_SCANCODE_LSHIFT), V{L"key a0 2a"}},
        {"right Shift", {}, Key(true, SDL_SCANCODE_RSHIFT), V{L"key a1 36"}},
        {"left Ctrl", {}, Key(true, SDL_SCANCODE_LCTRL), V{L"key a2 1d"}},
        {"right Ctrl", {}, Key(true, SDL_SCANCODE_RCTRL), V{L"key a3 1d ext"}},
        {"left Alt", {}, Key(true, SDL_SCANCODE_LALT), V{L"key a4 38"}},
        {"right Alt released", {}, Key(false, SDL_SCANCODE_RALT), V{L"key a5 38 ext up"}},
        {"arrow", {}, Key(true, SDL_SCANCODE_UP), V{L"key 26 48 ext"}},
        {"keypad Enter", {}, Key(true, SDL_SCANCODE_KP_ENTER), V{L"key d 1c ext"}},
        {"Enter", {}, Key(true, SDL_SCANCODE_RETURN), V{L"key d 1c"}},
        {"Print Screen", {}, Key(true, SDL_SCANCODE_PRINTSCREEN), V{L"key 2c 37 ext"}},
        {"a key without a Windows code", {}, Key(true, SDL_SCANCODE_AC_BACK), V{}},
        {"text, one character per code point", {}, Text("a\xC3\xA9\xE4\xB8\xAD"),
         V{L"102 61 1,0 focus", L"102 e9 1,0 focus", L"102 4e2d 1,0 focus"}},
        {"no text with Ctrl held", {Key(true, SDL_SCANCODE_LCTRL)}, Text("a"), V{}},
        {"text again once Ctrl is up", {Key(true, SDL_SCANCODE_LCTRL), Key(false, SDL_SCANCODE_LCTRL)}, Text("a"),
         V{L"102 61 1,0 focus"}},
        {"the desktop's close request", {}, WindowEvent(SDL_WINDOWEVENT_CLOSE), V{L"112 f060 0,0 post"}},
        {"the pointer leaves", {}, WindowEvent(SDL_WINDOWEVENT_LEAVE), V{L"2a3 0 0,0"}},
        {"keyboard focus gained", {}, WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), V{L"activate"}},
        {"keyboard focus lost", {}, WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), V{L"deactivate"}},
        {"exposed", {}, WindowEvent(SDL_WINDOWEVENT_EXPOSED), V{L"repaint"}},
    };
    for (const auto& c : cases) {
        StubContext context;
        TInputState state;
        for (const SDL_Event& e : c.before) TranslateSdlEvent(e, state, context);
        V got;
        for (const TInputAction& a : TranslateSdlEvent(c.event, state, context)) {
            EXPECT_EQ(a.windowId, kWindow) << c.what;
            got.push_back(Show(a));
        }
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

// ---- the same keys through the host and the message layer

const wchar_t kLayout[] = LR"(<Window size="100,60"><VerticalLayout name="root"/></Window>)";

std::vector<std::wstring>* g_hook = nullptr;

LRESULT RecordingHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (g_hook && code == HC_ACTION)
        g_hook->push_back((wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN ? L"down " : L"up ") +
                          std::to_wstring(key->vkCode));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class KeyPathTest : public ::testing::Test, public skintest::KitFixtureBase {
protected:
    void SetUp() override {
        ASSERT_NE(window.Make(), nullptr);
        ASSERT_TRUE(host.PumpUntilIdle());
        window.onCustom = [this](UINT msg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) -> LRESULT {
            bHandled = FALSE;
            const wchar_t* name = msg == WM_KEYDOWN      ? L"keydown"
                                  : msg == WM_SYSKEYDOWN ? L"syskeydown"
                                  : msg == WM_KEYUP      ? L"keyup"
                                  : msg == WM_SYSKEYUP   ? L"syskeyup"
                                  : msg == WM_HOTKEY     ? L"hotkey"
                                                         : nullptr;
            if (!name) return 0;
            std::wstring line = std::wstring(name) + L" " + std::to_wstring(wParam);
            if (msg != WM_HOTKEY) {
                const unsigned scan = (lParam >> 16) & 0xFF;
                line += L" scan " + std::to_wstring(scan);
                if (lParam & (1 << 24)) line += L" ext";
                if (lParam & (1 << 29)) line += L" alt";
            }
            seen.push_back(line);
            return 0;
        };
    }
    void Keys(const std::vector<std::pair<bool, SDL_Scancode>>& keys) {
        seen.clear();
        for (const auto& [down, key] : keys) down ? host.KeyDown(key) : host.KeyUp(key);
        ASSERT_TRUE(host.PumpUntilIdle());
    }

    skintest::Log log = skintest::NewLog();
    skintest::TestWindow window{kLayout, log};
    std::vector<std::wstring> seen;
};

TEST_F(KeyPathTest, ModifiersKeepTheirSideInScanCodeAndExtendedBit) {
    const struct {
        SDL_Scancode key;
        std::wstring down;
        UINT sideSpecific; // what the program makes of the bits
    } cases[] = {
        {SDL_SCANCODE_LSHIFT, L"keydown 16 scan 42", VK_LSHIFT},
        {SDL_SCANCODE_RSHIFT, L"keydown 16 scan 54", VK_RSHIFT},
        {SDL_SCANCODE_LCTRL, L"keydown 17 scan 29", VK_LCONTROL},
        {SDL_SCANCODE_RCTRL, L"keydown 17 scan 29 ext", VK_RCONTROL},
        {SDL_SCANCODE_LALT, L"syskeydown 18 scan 56 alt", VK_LMENU},
        {SDL_SCANCODE_RALT, L"syskeydown 18 scan 56 ext alt", VK_RMENU},
    };
    for (const auto& c : cases) {
        Keys({{true, c.key}, {false, c.key}});
        ASSERT_EQ(seen.size(), 2u) << c.down;
        EXPECT_EQ(seen[0], c.down);
        const bool extended = c.down.find(L"ext") != std::wstring::npos;
        const UINT scan = std::stoul(c.down.substr(c.down.find(L"scan ") + 5));
        const UINT fromScan = MapVirtualKeyW(extended ? 0xE000 | scan : scan, MAPVK_VSC_TO_VK_EX);
        EXPECT_EQ(fromScan, c.sideSpecific) << c.down;
    }
}

TEST_F(KeyPathTest, AltMakesSystemKeysAndAHotKeyIsConsumed) {
    Keys({{true, SDL_SCANCODE_LALT}, {true, SDL_SCANCODE_A}, {false, SDL_SCANCODE_A}, {false, SDL_SCANCODE_LALT}});
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"syskeydown 18 scan 56 alt", L"syskeydown 65 scan 30 alt",
                                                L"syskeyup 65 scan 30 alt", L"syskeyup 18 scan 56 alt"}));
    ASSERT_TRUE(RegisterHotKey(window, 1, MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_NOREPEAT, 'D'));
    Keys({{true, SDL_SCANCODE_LCTRL}, {true, SDL_SCANCODE_LSHIFT}, {true, SDL_SCANCODE_LALT}, {true, SDL_SCANCODE_D},
          {false, SDL_SCANCODE_D}, {false, SDL_SCANCODE_LALT}, {false, SDL_SCANCODE_LSHIFT}, {false, SDL_SCANCODE_LCTRL}});
    EXPECT_NE(std::find(seen.begin(), seen.end(), L"hotkey 1"), seen.end());
    for (const auto& line : seen) EXPECT_EQ(line.find(L"keydown 68"), std::wstring::npos) << line;
    UnregisterHotKey(window, 1);
}

TEST_F(KeyPathTest, PrintScreenReachesTheHookButNoKeyDownOfItsOwn) {
    std::vector<std::wstring> hooked;
    g_hook = &hooked;
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, RecordingHook, nullptr, 0);
    ASSERT_NE(hook, nullptr);
    Keys({{true, SDL_SCANCODE_PRINTSCREEN}, {false, SDL_SCANCODE_PRINTSCREEN}});
    UnhookWindowsHookEx(hook);
    g_hook = nullptr;
    EXPECT_EQ(hooked, (std::vector<std::wstring>{L"down 44", L"up 44"}));
    EXPECT_EQ(seen, std::vector<std::wstring>{L"keyup 44 scan 55 ext"});
}

} // namespace
