// The tab layout: "tabselect" (new, previous) at once and only on a change, the other pages hidden with
// their contents, indices outside the pages refused.
#include <gtest/gtest.h>

#include "canvas.h"

using namespace DuiLib;

namespace {

class TabRecorder : public INotifyUI {
public:
    void Notify(TNotifyUI& msg) override {
        auto* tab = static_cast<CTabLayoutUI*>(msg.pSender->GetInterface(L"TabLayout"));
        // Synchronous: the handler already sees the new page selected.
        log.push_back(msg.sType.str() + L":" + std::to_wstring(msg.wParam) + L":" + std::to_wstring(msg.lParam) +
                      L" now " + std::to_wstring(tab ? tab->GetCurSel() : -9));
    }
    std::vector<std::wstring> log;
};

TEST(TabLayoutSelect, NotifiesOnlyOnChangeAndShowsOnePage) {
    skintest::Scene scene(100, 100);
    ASSERT_NE(scene.Load(L"<TabLayout name='tabs'>"
                         L"<VerticalLayout name='p0'><Button name='b0'/></VerticalLayout>"
                         L"<VerticalLayout name='p1'><Button name='b1'/></VerticalLayout>"
                         L"<VerticalLayout name='p2'><Button name='b2'/></VerticalLayout></TabLayout>"),
              nullptr);
    TabRecorder recorder;
    scene.pm.AddNotifier(&recorder);
    auto* tabs = scene.FindAs<CTabLayoutUI>(L"tabs");
    using V = std::vector<std::wstring>;
    const struct {
        int index;
        bool trigger;
        bool result;
        V notes;
        int shown;
    } cases[] = {
        {2, true, true, V{L"tabselect:2:0 now 2"}, 2},
        {2, true, true, V{}, 2},          // no change
        {3, true, false, V{}, 2},         // past the last page: refused, not clamped
        {-1, true, false, V{}, 2},
        {0, false, true, V{}, 0},         // silent
        {1, true, true, V{L"tabselect:1:0 now 1"}, 1},
    };
    for (const auto& c : cases) {
        recorder.log.clear();
        EXPECT_EQ(tabs->SelectItem(c.index, c.trigger), c.result) << c.index;
        EXPECT_EQ(recorder.log, c.notes) << c.index;
        EXPECT_EQ(tabs->GetCurSel(), c.shown) << c.index;
        for (int page = 0; page < 3; ++page) {
            const std::wstring n = std::to_wstring(page);
            EXPECT_EQ(scene.Find((L"p" + n).c_str())->IsVisible(), page == c.shown) << c.index << " page " << page;
            EXPECT_EQ(scene.Find((L"b" + n).c_str())->IsVisible(), page == c.shown) << c.index << " page " << page;
        }
    }
    // A focused control on a page that goes out of view loses the focus.
    scene.pm.SetFocus(scene.Find(L"b1"));
    ASSERT_EQ(scene.pm.GetFocus(), scene.Find(L"b1"));
    tabs->SelectItem(0);
    EXPECT_EQ(scene.pm.GetFocus(), nullptr);
}

} // namespace
