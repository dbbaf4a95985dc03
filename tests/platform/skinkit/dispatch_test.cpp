// Routing of notifications: the page named by the sender's (inherited) routing name first, then the
// window's map chain, with the entry-matching rules of the maps.
#include <gtest/gtest.h>

#include "canvas.h"

using namespace DuiLib;

namespace {

std::vector<std::wstring>* g_log = nullptr;

void Record(const wchar_t* what) {
    if (g_log) g_log->push_back(what);
}

class BasePage : public CNotifyPump {
    SKIN_DECLARE_NOTIFY_MAP(BasePage);

protected:
    void OnBaseClick(TNotifyUI&) { Record(L"Base.click"); }
    void OnBaseTab(TNotifyUI&) { Record(L"Base.tabselect"); }
};

SKIN_BEGIN_NOTIFY_MAP(BasePage, CNotifyPump)
SKIN_ON_NOTIFY(L"click", OnBaseClick)
SKIN_ON_NOTIFY(L"tabselect", OnBaseTab)
SKIN_END_NOTIFY_MAP()

class DerivedPage : public BasePage {
    SKIN_DECLARE_NOTIFY_MAP(DerivedPage);

private:
    void OnValue(TNotifyUI&) { Record(L"Derived.valuechanged"); }
};

SKIN_BEGIN_NOTIFY_MAP(DerivedPage, BasePage)
SKIN_ON_NOTIFY(L"valuechanged", OnValue)
SKIN_END_NOTIFY_MAP()

class PageA : public CNotifyPump {
    SKIN_DECLARE_NOTIFY_MAP(PageA);

private:
    void OnClickFirst(TNotifyUI&) { Record(L"A.click.first"); }
    void OnClickLast(TNotifyUI&) { Record(L"A.click.last"); }
    void OnNamed(TNotifyUI&) { Record(L"A.click.named_btn"); }
    void NoAction(TNotifyUI&) {}
};

// The named entry sits between two type-only ones: it wins for its sender, the last type-only entry
// wins for every other sender.
SKIN_BEGIN_NOTIFY_MAP(PageA, CNotifyPump)
SKIN_ON_NOTIFY(L"click", OnClickFirst)
SKIN_ON_NOTIFY_CONTROL(L"click", L"named_btn", OnNamed)
SKIN_ON_NOTIFY(L"click", OnClickLast)
SKIN_ON_NOTIFY(L"mouseenter", NoAction)
SKIN_END_NOTIFY_MAP()

// A window with no "click" entry of its own: clicks reach OnClick through the kit's window map.
class RoutingWindow : public WindowImplBase {
    SKIN_DECLARE_NOTIFY_MAP(RoutingWindow);

    LPCTSTR GetWindowClassName() const override { return L"RoutingWindow"; }
    CDuiString GetSkinFile() override { return CDuiString(); }
    void OnClick(TNotifyUI&) override { Record(L"Wnd.OnClick"); }

private:
    void OnSelect(TNotifyUI&) { Record(L"Wnd.selectchanged"); }
    void OnKill(TNotifyUI&) { Record(L"Wnd.killfocus"); }
    void OnEnter(TNotifyUI&) { Record(L"Wnd.mouseenter"); }
};

SKIN_BEGIN_NOTIFY_MAP(RoutingWindow, WindowImplBase)
SKIN_ON_NOTIFY(L"selectchanged", OnSelect)
SKIN_ON_NOTIFY(L"killfocus", OnKill)
SKIN_ON_NOTIFY(L"mouseenter", OnEnter)
SKIN_END_NOTIFY_MAP()

const wchar_t kLayout[] = LR"(
<VerticalLayout name="root">
  <VerticalLayout name="page_a" virtualwnd="PageA">
    <Button name="a_btn"/>
    <Button name="named_btn"/>
    <VerticalLayout name="nested" virtualwnd="Derived"><Button name="d_btn"/></VerticalLayout>
  </VerticalLayout>
  <Button name="other_case_btn" virtualwnd="pagea"/>
  <Button name="stray_btn" virtualwnd="NoSuchPage"/>
  <Button name="plain_btn"/>
</VerticalLayout>)";

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        ASSERT_NE(scene.Load(kLayout), nullptr);
        scene.pm.AddNotifier(&window);
        ASSERT_TRUE(window.AddVirtualWnd(L"PageA", &pageA));
        ASSERT_TRUE(window.AddVirtualWnd(L"Derived", &derived));
    }
    void TearDown() override { g_log = nullptr; }

    std::vector<std::wstring> Send(const wchar_t* sender, const wchar_t* type) {
        log.clear();
        scene.pm.SendNotify(scene.Find(sender), type);
        return log;
    }

    std::vector<std::wstring> log;
    PageA pageA;
    DerivedPage derived;
    RoutingWindow window;
    skintest::Scene scene{100, 100};
};

TEST_F(DispatchTest, ThePageNamedByTheRoutingNameIsAskedBeforeTheWindowsMap) {
    using V = std::vector<std::wstring>;
    const struct {
        const wchar_t* sender;
        const wchar_t* type;
        V handlers; // in order; the window's handlers are named "Wnd."
    } cases[] = {
        // Inherited routing name, the last type-only entry wins.
        {L"a_btn", L"click", V{L"A.click.last"}},
        // An entry naming the sender wins over the type-only ones.
        {L"named_btn", L"click", V{L"A.click.named_btn"}},
        // A handler that does nothing still takes it: the window never sees it.
        {L"a_btn", L"mouseenter", V{}},
        // Not in the page's map: on to the window's.
        {L"a_btn", L"selectchanged", V{L"Wnd.selectchanged"}},
        // Types compare with case.
        {L"a_btn", L"Click", V{}},
        // The nearest routing name wins; the derived page's map chains to its base's.
        {L"d_btn", L"valuechanged", V{L"Derived.valuechanged"}},
        {L"d_btn", L"tabselect", V{L"Base.tabselect"}},
        {L"d_btn", L"click", V{L"Base.click"}},
        {L"d_btn", L"killfocus", V{L"Wnd.killfocus"}},
        // Page names compare without case.
        {L"other_case_btn", L"click", V{L"A.click.last"}},
        // No page of that name, or no routing name: the window's map, whose base entry calls OnClick.
        {L"stray_btn", L"click", V{L"Wnd.OnClick"}},
        {L"stray_btn", L"mouseenter", V{L"Wnd.mouseenter"}},
        {L"plain_btn", L"click", V{L"Wnd.OnClick"}},
        {L"plain_btn", L"Click", V{}},
    };
    for (const auto& c : cases) EXPECT_EQ(Send(c.sender, c.type), c.handlers) << c.sender << " " << c.type;
}

TEST_F(DispatchTest, TheRoutingNameIsTheSendersOrItsNearestAncestors) {
    TNotifyUI seen;
    class Capture : public INotifyUI {
    public:
        explicit Capture(TNotifyUI& out) : m_out(out) {}
        void Notify(TNotifyUI& msg) override { m_out = msg; }
        TNotifyUI& m_out;
    } capture(seen);
    scene.pm.AddNotifier(&capture);
    const struct {
        const wchar_t* sender;
        const wchar_t* routing;
    } cases[] = {{L"a_btn", L"PageA"}, {L"d_btn", L"Derived"}, {L"nested", L"Derived"},
                 {L"other_case_btn", L"pagea"}, {L"plain_btn", L""}};
    for (const auto& c : cases) {
        scene.pm.SendNotify(scene.Find(c.sender), L"click");
        EXPECT_EQ(seen.sVirtualWnd, c.routing) << c.sender;
    }
}

TEST_F(DispatchTest, PagesRegisterOnceByNameInAnyCaseAndLeaveWhenRemoved) {
    PageA another;
    EXPECT_FALSE(window.AddVirtualWnd(L"PAGEA", &another));
    EXPECT_FALSE(window.AddVirtualWnd(L"", &another));
    EXPECT_EQ(window.GetVirtualWnd(L"pagea"), &pageA);
    EXPECT_TRUE(window.RemoveVirtualWnd(L"pageA"));
    EXPECT_FALSE(window.RemoveVirtualWnd(L"PageA"));
    EXPECT_EQ(Send(L"a_btn", L"click"), std::vector<std::wstring>{L"Wnd.OnClick"});
    EXPECT_TRUE(window.AddVirtualWnd(L"PageA", &another));
}

} // namespace
