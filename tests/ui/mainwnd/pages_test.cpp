// Both main windows built from the project's archives with recording pages in place of the library's:
// every page is registered by name before the window exists, handed its set-up calls and the
// window's messages in the window's orders, reached by key presses through the key handlers, and
// withdrawn and destroyed with the window.
#include <gtest/gtest.h>

#include <skinkit/container.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/paint_manager.h>

#include <algorithm>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "WindowMessages.h"
#include "app/MainWnd.h"
#include "app/MainWndModern.h"
#include "core/KeyHandlers.h"
#include "keymap/MacromapHandler.h"
#include "main_window.h"

namespace {

struct Event {
    std::wstring page;
    std::string op;
    uintptr_t arg = 0;
};
std::vector<Event> g_events;
std::vector<std::wstring> g_requested; // the pages the window asked the factory for, in order
DuiLib::CNotifyPump* g_pump = nullptr; // the window the pages belong to

class RecordingPage : public CPageBase, public IKeymapHandler, public IKeyTestHandler, public IMacromapHandler {
public:
    explicit RecordingPage(std::wstring name) : m_name(std::move(name)) {}
    ~RecordingPage() override {
        // Still registered at its destruction would leave the pump pointing at a dead page.
        g_events.push_back({m_name, "destroyed", g_pump && g_pump->GetVirtualWnd(m_name.c_str()) ? 1u : 0u});
    }
    void SetPaintManager(DuiLib::CPaintManagerUI* pm, HWND hWnd) override {
        CPageBase::SetPaintManager(pm, hWnd);
        Note("SetPaintManager", reinterpret_cast<uintptr_t>(pm) | (hWnd ? 1 : 0));
    }
    void SetHWND(HWND hWnd) override { Note("SetHWND", reinterpret_cast<uintptr_t>(hWnd)); }
    void InitWindow() override { Note("InitWindow"); }
    void OnWindowInitialized(DuiLib::TNotifyUI& msg) override { Note("OnWindowInitialized"); }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        if (uMsg == m_watched) Note("HandleMessage");
        return 1; // a page's result never stops the others
    }
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override {
        if (uMsg == m_watched) Note("HandleCustomMessage");
        bHandled = TRUE;
        return 1;
    }
    void NotifyKeyDown(UINT uMsg, WPARAM key, LPARAM lParam) override { Note("NotifyKeyDown", key); }
    void NotifyGamepadKey(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        Note("NotifyGamepadKey", wParam);
    }
    void OnMacroMapStart(DuiLib::CControlUI*, WPARAM wParam, LPARAM) override { Note("OnMacroMapStart", wParam); }
    void OnMacroMapStop(DuiLib::CControlUI*, WPARAM wParam, LPARAM) override { Note("OnMacroMapStop", wParam); }
    void OnMacroMapChange(DuiLib::CControlUI*, WPARAM wParam, LPARAM) override { Note("OnMacroMapChange", wParam); }
    void OnMacroMapSave(DuiLib::CControlUI*, WPARAM wParam, LPARAM) override { Note("OnMacroMapSave", wParam); }

    static inline UINT m_watched = 0;

private:
    void Note(const char* op, uintptr_t arg = 0) { g_events.push_back({m_name, op, arg}); }
    std::wstring m_name;
};

// The pages that saw the operation, in order.
std::vector<std::wstring> Calls(const std::string& op) {
    std::vector<std::wstring> pages;
    for (const Event& e : g_events)
        if (e.op == op) pages.push_back(e.page);
    return pages;
}

std::vector<uintptr_t> Args(const std::string& op) {
    std::vector<uintptr_t> args;
    for (const Event& e : g_events)
        if (e.op == op) args.push_back(e.arg);
    return args;
}

using Names = std::vector<std::wstring>;

// The orders each window must keep, written out here so that a slip in the window's tables shows.
template <class Window> struct Layout;
template <> struct Layout<CMainWnd> {
    static constexpr const char* archive = "skin.dll";
    static inline const Names registration = {L"DebugVirtualWnd",
                                              L"DebugHomepageVirtualWnd",
                                              L"DebugSettingVirtualWnd",
                                              L"DeviceStatusVirtualWnd",
                                              L"CalibrationVirtualWnd",
                                              L"CalibrationHomepageVirtualWnd",
                                              L"CalibrationRockerVirtualWnd",
                                              L"CalibrationGyroscopeVirtualWnd",
                                              L"ConfigVirtualWnd",
                                              L"MacroVirtualWnd",
                                              L"TestKeyVirtualWnd",
                                              L"UpgradeVirtualWnd",
                                              L"LightVirtualWnd"};
    static inline const Names members = {L"DebugVirtualWnd",
                                         L"DebugHomepageVirtualWnd",
                                         L"DebugSettingVirtualWnd",
                                         L"DeviceStatusVirtualWnd",
                                         L"CalibrationVirtualWnd",
                                         L"CalibrationHomepageVirtualWnd",
                                         L"CalibrationRockerVirtualWnd",
                                         L"CalibrationGyroscopeVirtualWnd",
                                         L"LightVirtualWnd"};
    static inline const Names setHwnd = members;
    // The key test finds its controls last, once the key handlers are set.
    static inline const Names initWindow = {L"ConfigVirtualWnd",
                                            L"DebugVirtualWnd",
                                            L"DebugSettingVirtualWnd",
                                            L"DeviceStatusVirtualWnd",
                                            L"DebugHomepageVirtualWnd",
                                            L"CalibrationVirtualWnd",
                                            L"CalibrationHomepageVirtualWnd",
                                            L"CalibrationRockerVirtualWnd",
                                            L"CalibrationGyroscopeVirtualWnd",
                                            L"TestKeyVirtualWnd"};
    static inline const Names windowInitialized = {L"ConfigVirtualWnd", L"UpgradeVirtualWnd",
                                                   L"DebugSettingVirtualWnd",
                                                   L"CalibrationGyroscopeVirtualWnd"};
    static inline const Names messages = {L"DebugVirtualWnd",
                                          L"DebugSettingVirtualWnd",
                                          L"DeviceStatusVirtualWnd",
                                          L"DebugHomepageVirtualWnd",
                                          L"CalibrationVirtualWnd",
                                          L"CalibrationHomepageVirtualWnd",
                                          L"CalibrationRockerVirtualWnd",
                                          L"CalibrationGyroscopeVirtualWnd",
                                          L"ConfigVirtualWnd",
                                          L"MacroVirtualWnd",
                                          L"TestKeyVirtualWnd",
                                          L"UpgradeVirtualWnd"};
};
// The modern window has no managers: it asks for its pages by name and tells every one of them
// everything, in the order it asked for them. Which pages find their controls at initialisation is each
// page's own business, so only their order is the window's.
template <> struct Layout<CMainWndModern> {
    static constexpr const char* archive = "skin_Modern.dll";
    static constexpr size_t pageCount = 22;
    static inline const Names& registration = g_requested;
    static inline const Names& members = g_requested;
    static inline const Names& setHwnd = g_requested;
    static inline const Names& messages = g_requested;
};

// Names in the order the window registered them, each once.
bool InRegistrationOrder(const Names& names, const Names& registration) {
    auto at = registration.begin();
    for (const std::wstring& name : names) {
        at = std::find(at, registration.end(), name);
        if (at == registration.end()) return false;
        ++at;
    }
    return true;
}

// Every page area of the window's layout names the page that handles it.
void CollectPageAreas(DuiLib::CControlUI* control, Names& areas) {
    if (!control) return;
    const DuiLib::CDuiString page = control->GetVirtualWnd();
    if (!page.IsEmpty()) areas.push_back(page.GetData());
    if (auto* container = dynamic_cast<DuiLib::CContainerUI*>(control))
        for (int i = 0; i < container->GetCount(); ++i)
            CollectPageAreas(container->GetItemAt(i), areas);
}

template <class Window> class HostedPages : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        g_requested.clear();
        RecordingPage::m_watched = 0;
        m_previous =
            SetPageFactory([this](const wchar_t* name, const stPageContext&) -> std::unique_ptr<CPageBase> {
                g_requested.push_back(name);
                if (!m_only.empty() && std::find(m_only.begin(), m_only.end(), name) == m_only.end())
                    return nullptr;
                return std::make_unique<RecordingPage>(name);
            });
        mainwnd_test::UseArchive(Layout<Window>::archive);
    }
    void Construct() {
        m_window = new Window();
        g_pump = m_window;
    }
    void Open() {
        if (!m_window) Construct();
        m_hWnd = mainwnd_test::CreateShown(*m_window, m_host);
        ASSERT_NE(m_hWnd, nullptr);
    }
    void Destroy() {
        mainwnd_test::DestroyAndDrain(m_hWnd);
        m_hWnd = nullptr;
    }
    void TearDown() override {
        Destroy();
        g_pump = nullptr;
        SetPageFactory(m_previous);
    }
    DuiLib::COffscreenHost m_host;
    Window* m_window = nullptr;
    HWND m_hWnd = nullptr;
    std::vector<std::wstring> m_only; // empty: every name has a page
    PageFactory m_previous;
};

using Windows = ::testing::Types<CMainWnd, CMainWndModern>;
TYPED_TEST_SUITE(HostedPages, Windows);

TYPED_TEST(HostedPages, EveryPageIsRegisteredByNameWithThePaintManagerBeforeTheWindowExists) {
    this->Construct();
    using Expected = Layout<TypeParam>;
    for (const std::wstring& name : Expected::registration) {
        ASSERT_NE(this->m_window->FindPage(name.c_str()), nullptr) << platform::win32::WideToUtf8(name);
        EXPECT_EQ(this->m_window->GetVirtualWnd(name.c_str()), this->m_window->FindPage(name.c_str()));
    }
    // Pages get the paint manager and no window yet; managers are built with it instead.
    EXPECT_EQ(Calls("SetPaintManager"), Expected::members);
    for (uintptr_t arg : Args("SetPaintManager"))
        EXPECT_EQ(arg, reinterpret_cast<uintptr_t>(&this->m_window->m_PaintManager));
    this->Open();
}

TYPED_TEST(HostedPages, SetUpCallsFollowTheWindowsOrders) {
    this->Open();
    using Expected = Layout<TypeParam>;
    EXPECT_EQ(Calls("SetHWND"), Expected::setHwnd);
    for (uintptr_t arg : Args("SetHWND"))
        EXPECT_EQ(arg, reinterpret_cast<uintptr_t>(this->m_hWnd));
    if constexpr (std::is_same_v<TypeParam, CMainWnd>) {
        EXPECT_EQ(Calls("InitWindow"), Expected::initWindow);
        EXPECT_EQ(Calls("OnWindowInitialized"), Expected::windowInitialized);
    } else {
        EXPECT_FALSE(Calls("InitWindow").empty());
        EXPECT_TRUE(InRegistrationOrder(Calls("InitWindow"), Expected::registration));
        EXPECT_FALSE(Calls("OnWindowInitialized").empty());
        EXPECT_TRUE(InRegistrationOrder(Calls("OnWindowInitialized"), Expected::registration));
    }
    // A page finds its controls only once it has the window.
    const auto first = [](const std::string& op) {
        return std::find_if(g_events.begin(), g_events.end(), [&](const Event& e) { return e.op == op; });
    };
    EXPECT_LT(std::distance(g_events.begin(), first("SetHWND")),
              std::distance(g_events.begin(), first("InitWindow")));
}

using ModernPages = HostedPages<CMainWndModern>;

TEST_F(ModernPages, TheWindowHostsItsTwentyTwoPagesEachUnderItsOwnName) {
    Construct();
    const Names& pages = Layout<CMainWndModern>::registration;
    EXPECT_EQ(pages.size(), Layout<CMainWndModern>::pageCount);
    EXPECT_EQ(std::set<std::wstring>(pages.begin(), pages.end()).size(), pages.size());
    for (const std::wstring& name : pages) {
        EXPECT_TRUE(name.size() > 10 && name.ends_with(L"VirtualWnd")) << platform::win32::WideToUtf8(name);
        EXPECT_NE(m_window->FindPage(name.c_str()), nullptr) << platform::win32::WideToUtf8(name);
    }
    Open();
}

TYPED_TEST(HostedPages, EveryPageAreaOfTheLayoutHasItsPage) {
    this->Open();
    Names areas;
    CollectPageAreas(this->m_window->m_PaintManager.GetRoot(), areas);
    EXPECT_FALSE(areas.empty());
    for (const std::wstring& area : areas)
        EXPECT_NE(this->m_window->GetVirtualWnd(area.c_str()), nullptr) << platform::win32::WideToUtf8(area);
}

TYPED_TEST(HostedPages, EveryMessageReachesThePagesInOrderWhateverTheyAnswer) {
    this->Open();
    const Names& expected = Layout<TypeParam>::messages;
    struct {
        UINT msg;
        const char* op;
    } cases[] = {{WM_APP_CHECK_UPDATE, "HandleCustomMessage"},
                 {WM_LanguageChanged, "HandleCustomMessage"},
                 {WM_KEYDOWN, "HandleMessage"},
                 {WM_TIMER, "HandleMessage"}};
    for (const auto& c : cases) {
        g_events.clear();
        RecordingPage::m_watched = c.msg;
        SendMessageW(this->m_hWnd, c.msg, 'A', 0);
        EXPECT_EQ(Calls(c.op), expected) << std::hex << c.msg;
    }
}

TYPED_TEST(HostedPages, DestructionWithdrawsEveryPageAndThenDestroysThemLastToFirst) {
    this->Open();
    g_events.clear();
    this->Destroy();
    Names reversed = Layout<TypeParam>::registration;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(Calls("destroyed"), reversed);
    for (uintptr_t stillRegistered : Args("destroyed"))
        EXPECT_EQ(stillRegistered, 0u);
}

TYPED_TEST(HostedPages, APageThatHasNotLandedIsSimplyAbsent) {
    this->m_only = {L"CalibrationRockerVirtualWnd", L"CalibrationGyroscopeVirtualWnd"};
    this->Open();
    EXPECT_EQ(this->m_window->FindPage(L"LightVirtualWnd"), nullptr);
    EXPECT_EQ(this->m_window->GetVirtualWnd(L"LightVirtualWnd"), nullptr);
    EXPECT_EQ(Calls("SetHWND"), this->m_only);
    EXPECT_EQ(Calls("InitWindow"), this->m_only);
    EXPECT_EQ(Calls("OnWindowInitialized"), std::vector<std::wstring>{L"CalibrationGyroscopeVirtualWnd"});
}

// ---- key presses

using ClassicKeys = HostedPages<CMainWnd>;
using ModernKeys = HostedPages<CMainWndModern>;

struct KeyCase {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    WPARAM key; // what the handlers are told
};
const KeyCase kKeyCases[] = {
    {WM_KEYDOWN, 'A', 0x001E0001, 'A'},
    {WM_KEYDOWN, VK_CONTROL, 0x011D0001, VK_RCONTROL}, // extended: the right Ctrl
    {WM_KEYDOWN, VK_CONTROL, 0x001D0001, VK_LCONTROL},
    {WM_SYSKEYDOWN, VK_MENU, 0x20380001, VK_LMENU},
    {WM_SYSKEYDOWN, VK_MENU, 0x21380001, VK_RMENU},
    {WM_KEYDOWN, VK_SHIFT, 0x00360001, VK_RSHIFT}, // scan code of the right Shift
    {WM_KEYDOWN, VK_SHIFT, 0x002A0001, VK_LSHIFT},
    {WM_PAD_KEY_DOWN, 0x1234, 0, 0x1234}, // the controller's keys pass unchanged
};

TEST_F(ClassicKeys, KeyDownsReachTheConfigurationThenTheMacroManagerSideSpecific) {
    Open();
    for (const KeyCase& c : kKeyCases) {
        g_events.clear();
        SendMessageW(m_hWnd, c.msg, c.wParam, c.lParam);
        EXPECT_EQ(Calls("NotifyKeyDown"),
                  (std::vector<std::wstring>{L"ConfigVirtualWnd", L"MacroVirtualWnd"}))
            << std::hex << c.msg << " " << c.wParam;
        EXPECT_EQ(Args("NotifyKeyDown"), (std::vector<uintptr_t>{c.key, c.key})) << std::hex << c.wParam;
    }
    EXPECT_FALSE(
        m_window->AddKeymapHandler(dynamic_cast<IKeymapHandler*>(m_window->FindPage(L"ConfigVirtualWnd"))));
}

TEST_F(ClassicKeys, TheMacroStepButtonsNotificationsReachTheMacroPage) {
    Open();
    const struct {
        const wchar_t* type;
        const char* handler;
    } cases[] = {{L"macromapstart", "OnMacroMapStart"},
                 {L"macromapstop", "OnMacroMapStop"},
                 {L"macromapchange", "OnMacroMapChange"},
                 {L"macromapsave", "OnMacroMapSave"}};
    for (const auto& c : cases) {
        g_events.clear();
        m_window->m_PaintManager.SendNotify(m_window->m_PaintManager.GetRoot(), c.type, 7, 0);
        EXPECT_EQ(Calls(c.handler), std::vector<std::wstring>{L"MacroVirtualWnd"}) << c.handler;
        EXPECT_EQ(Args(c.handler), std::vector<uintptr_t>{7}) << c.handler;
    }
    // Without a macro page (or a configuration manager) nothing happens.
    g_events.clear();
    m_window->m_PaintManager.SendNotify(m_window->m_PaintManager.GetRoot(), L"keymapstart", 0, 0);
    EXPECT_TRUE(Calls("OnMacroMapStart").empty());
}

TEST_F(ClassicKeys, ControllerKeyRecordsReachTheKeyTestOnly) {
    Open();
    g_events.clear();
    SendMessageW(m_hWnd, WM_TRANS_GAMEPAD_KEY, 7, 0);
    EXPECT_EQ(Calls("NotifyGamepadKey"), std::vector<std::wstring>{L"TestKeyVirtualWnd"});
    EXPECT_TRUE(Calls("NotifyKeyDown").empty());
}

TEST_F(ModernKeys, TheModernWindowRegistersNoKeyHandler) {
    Open();
    g_events.clear();
    for (const KeyCase& c : kKeyCases)
        SendMessageW(m_hWnd, c.msg, c.wParam, c.lParam);
    SendMessageW(m_hWnd, WM_TRANS_GAMEPAD_KEY, 7, 0);
    EXPECT_TRUE(Calls("NotifyKeyDown").empty());
    EXPECT_TRUE(Calls("NotifyGamepadKey").empty());
}

} // namespace

namespace {

constexpr UINT kShowHideModifiers = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_NOREPEAT;

TEST_F(ModernKeys, TheShowHideHotKeyMinimisesTheActiveWindowAndBringsItBack) {
    Open();
    // Held by the window while it lives.
    EXPECT_FALSE(RegisterHotKey(nullptr, 7, kShowHideModifiers, 'D'));
    ASSERT_EQ(GetForegroundWindow(), m_hWnd);
    SendMessageW(m_hWnd, WM_HOTKEY, 1, 0);
    EXPECT_TRUE(IsIconic(m_hWnd));
    SendMessageW(m_hWnd, WM_HOTKEY, 1, 0);
    EXPECT_FALSE(IsIconic(m_hWnd));
    EXPECT_EQ(GetForegroundWindow(), m_hWnd);
    // Another hot key id is not the window's.
    SendMessageW(m_hWnd, WM_HOTKEY, 2, 0);
    EXPECT_FALSE(IsIconic(m_hWnd));
}

TEST_F(ModernKeys, TheHotKeyIsReleasedWithTheWindow) {
    Open();
    Destroy();
    EXPECT_TRUE(RegisterHotKey(nullptr, 7, kShowHideModifiers, 'D'));
    UnregisterHotKey(nullptr, 7);
}

} // namespace

namespace {

TYPED_TEST(HostedPages, ARestoreRequestShowsTheWindowInFront) {
    this->Open();
    ShowWindow(this->m_hWnd, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(this->m_hWnd));
    SendMessageW(this->m_hWnd, WM_RESTORE_WND, 0, 0);
    EXPECT_FALSE(IsIconic(this->m_hWnd));
    EXPECT_TRUE(IsWindowVisible(this->m_hWnd));
    EXPECT_EQ(GetForegroundWindow(), this->m_hWnd);
}

TEST_F(ModernKeys, ThePagesCaptureEndTimerTicksOnceAfterThePagesSawIt) {
    Open();
    ASSERT_NE(SetTimer(m_hWnd, 40002, 100000, nullptr), 0u);
    ASSERT_NE(SetTimer(m_hWnd, 40001, 100000, nullptr), 0u);
    g_events.clear();
    RecordingPage::m_watched = WM_TIMER;
    SendMessageW(m_hWnd, WM_TIMER, 40002, 0);
    EXPECT_EQ(Calls("HandleMessage").size(), Layout<CMainWndModern>::messages.size());
    EXPECT_FALSE(KillTimer(m_hWnd, 40002)); // the window killed it already
    // The key-capture tick keeps running.
    SendMessageW(m_hWnd, WM_TIMER, 40001, 0);
    EXPECT_TRUE(KillTimer(m_hWnd, 40001));
}

} // namespace
