// Options and check boxes: notifications only on a change, the loser of a group before the gainer,
// silent selection, activation ("click" first), bound tab pages and group membership over time.
#include <gtest/gtest.h>

#include <functional>

#include "canvas.h"

using namespace DuiLib;

namespace {

const wchar_t kLayout[] = LR"(
<VerticalLayout name="root">
  <Option name="a" group="g" bindtablayoutname="tabs" bindtabindex="0"/>
  <Option name="b" group="g" selected="true" bindtablayoutname="tabs" bindtabindex="1"/>
  <Option name="c" group="g" bindtablayoutname="tabs" bindtabindex="2"/>
  <Option name="free"/>
  <CheckBox name="check"/>
  <TabLayout name="tabs" selectedid="1"><Control name="p0"/><Control name="p1"/><Control name="p2"/></TabLayout>
</VerticalLayout>)";

class Listener : public INotifyUI {
public:
    void Notify(TNotifyUI& msg) override {
        log.push_back(msg.sType.str() + L":" + (msg.pSender ? msg.pSender->GetName().str() : L"") + L":" +
                      std::to_wstring(msg.wParam) + L":" + std::to_wstring(msg.lParam));
        if (onNotify) onNotify(msg);
    }
    std::vector<std::wstring> log;
    std::function<void(TNotifyUI&)> onNotify;
};

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(scene.Load(kLayout), nullptr);
        scene.pm.AddNotifier(&listener);
    }
    COptionUI* Opt(LPCTSTR name) { return scene.FindAs<COptionUI>(name); }
    std::wstring Selected() {
        std::wstring names;
        for (const wchar_t* name : {L"a", L"b", L"c", L"free", L"check"})
            if (Opt(name)->IsSelected()) names += std::wstring(names.empty() ? L"" : L",") + name;
        return names;
    }
    std::vector<std::wstring> GroupNames(LPCTSTR group) {
        std::vector<std::wstring> names;
        if (const auto* members = scene.pm.GetOptionGroup(group))
            for (CControlUI* c : *members) names.push_back(c->GetName().str());
        return names;
    }

    skintest::Scene scene{200, 200};
    Listener listener;
};

TEST_F(OptionsTest, SelectionNotifiesOnlyChangesAndTheLoserBeforeTheGainer) {
    using V = std::vector<std::wstring>;
    const struct {
        const char* what;
        std::function<void()> act;
        V notes;
        std::wstring selected;
        int page;
    } steps[] = {
        {"with events", [&] { Opt(L"a")->Selected(true); },
         V{L"selectchanged:b:0:0", L"tabselect:tabs:0:1", L"selectchanged:a:1:0"}, L"a", 0},
        {"no change", [&] { Opt(L"a")->Selected(true); }, V{}, L"a", 0},
        {"silent still unselects the others", [&] { Opt(L"c")->Selected(true, false); }, V{}, L"c", 2},
        {"unselecting leaves none", [&] { Opt(L"c")->Selected(false); }, V{L"selectchanged:c:0:0"}, L"", 2},
        {"activate clicks first", [&] { EXPECT_TRUE(Opt(L"b")->Activate()); },
         V{L"click:b:0:0", L"tabselect:tabs:1:2", L"selectchanged:b:1:0"}, L"b", 1},
        {"activating a selected grouped option only clicks", [&] { Opt(L"b")->Activate(); }, V{L"click:b:0:0"}, L"b", 1},
        {"an ungrouped option toggles", [&] { Opt(L"free")->Activate(); },
         V{L"click:free:0:0", L"selectchanged:free:1:0"}, L"b,free", 1},
        {"and back", [&] { Opt(L"free")->Activate(); }, V{L"click:free:0:0", L"selectchanged:free:0:0"}, L"b", 1},
        {"a check box toggles", [&] { Opt(L"check")->Activate(); },
         V{L"click:check:0:0", L"selectchanged:check:1:0"}, L"b,check", 1},
        {"a disabled option does nothing", [&] { Opt(L"c")->SetEnabled(false); EXPECT_FALSE(Opt(L"c")->Activate()); },
         V{}, L"b,check", 1},
    };
    EXPECT_EQ(Selected(), L"b");
    for (const auto& step : steps) {
        listener.log.clear();
        step.act();
        EXPECT_EQ(listener.log, step.notes) << step.what;
        EXPECT_EQ(Selected(), step.selected) << step.what;
        EXPECT_EQ(scene.FindAs<CTabLayoutUI>(L"tabs")->GetCurSel(), step.page) << step.what;
    }
}

TEST_F(OptionsTest, AHandlerOfTheLoserSeesTheGainerNotYetSelected) {
    std::vector<bool> gainerSelected;
    listener.onNotify = [&](TNotifyUI& msg) {
        if (msg.sType == L"selectchanged" && msg.wParam == 0) gainerSelected.push_back(Opt(L"c")->IsSelected());
    };
    Opt(L"c")->Selected(true);
    EXPECT_EQ(gainerSelected, std::vector<bool>{false});
    EXPECT_EQ(Selected(), L"c");
}

TEST_F(OptionsTest, ClassesAndInterfacesOfOptionsAndCheckBoxes) {
    const struct {
        const wchar_t* name;
        const wchar_t* cls;
        bool checkBox;
    } cases[] = {{L"a", L"OptionUI", false}, {L"check", L"CheckBoxUI", true}};
    for (const auto& c : cases) {
        CControlUI* control = scene.Find(c.name);
        EXPECT_STREQ(control->GetClass(), c.cls);
        EXPECT_EQ(control->GetInterface(L"option"), control) << c.name;
        EXPECT_EQ(control->GetInterface(L"Button"), control) << c.name;
        EXPECT_EQ(control->GetInterface(L"CheckBox") != nullptr, c.checkBox) << c.name;
        EXPECT_EQ(dynamic_cast<CCheckBoxUI*>(control) != nullptr, c.checkBox) << c.name;
    }
    EXPECT_STREQ(Opt(L"a")->GetGroup(), L"g");
}

TEST_F(OptionsTest, GroupsKeepJoiningOrderAndRemovedOptionsLeaveThem) {
    EXPECT_EQ(GroupNames(L"g"), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(scene.pm.GetOptionGroup(L"G"), nullptr); // exact names
    auto* root = scene.FindAs<CContainerUI>(L"root");
    CDialogBuilder builder;
    // Rows added later join in the order they are added, wherever they are inserted.
    CControlUI* d = builder.Create(L"<Option name='d' group='g'/>", nullptr, nullptr, &scene.pm);
    CControlUI* e = builder.Create(L"<HorizontalLayout><Option name='e' group='g'/></HorizontalLayout>", nullptr,
                                   nullptr, &scene.pm);
    ASSERT_TRUE(d && e);
    EXPECT_EQ(GroupNames(L"g"), (std::vector<std::wstring>{L"a", L"b", L"c"})); // detached until added
    ASSERT_TRUE(root->Add(d));
    ASSERT_TRUE(root->AddAt(e, 0));
    EXPECT_EQ(GroupNames(L"g"), (std::vector<std::wstring>{L"a", L"b", L"c", L"d", L"e"}));

    Opt(L"d")->Selected(true, false);
    ASSERT_TRUE(root->Remove(Opt(L"d")));
    ASSERT_TRUE(root->Remove(Opt(L"b")));
    EXPECT_EQ(GroupNames(L"g"), (std::vector<std::wstring>{L"a", L"c", L"e"}));
    listener.log.clear();
    Opt(L"a")->Selected(true); // nothing left to unselect: the removed, selected "d" is no longer in the group
    EXPECT_EQ(listener.log, (std::vector<std::wstring>{L"tabselect:tabs:0:1", L"selectchanged:a:1:0"}));

    // A regrouped option moves to the end of its new group.
    Opt(L"c")->SetGroup(L"other");
    EXPECT_EQ(GroupNames(L"g"), (std::vector<std::wstring>{L"a", L"e"}));
    EXPECT_EQ(GroupNames(L"other"), std::vector<std::wstring>{L"c"});
    for (const wchar_t* name : {L"a", L"e", L"c"}) {
        CControlUI* option = scene.Find(name);
        ASSERT_TRUE(option->GetParent()->GetInterface(L"Container"));
        static_cast<CContainerUI*>(option->GetParent()->GetInterface(L"Container"))->Remove(option);
    }
    EXPECT_EQ(scene.pm.GetOptionGroup(L"g"), nullptr);
    EXPECT_EQ(scene.pm.GetOptionGroup(L"other"), nullptr);
}

TEST_F(OptionsTest, SelectedOptionsPaintTheirSelectedTextColour) {
    skintest::TextRecorder recorder;
    scene.pm.SetDefaultFontColor(0xFF101010);
    auto* option = Opt(L"free");
    option->SetText(L"opt");
    option->SetTextColor(0xFF0000FF);
    const struct {
        bool selected;
        DWORD selectedColor;
        DWORD expected;
    } cases[] = {{false, 0xFFFF0000, 0xFF0000FF}, {true, 0xFFFF0000, 0xFFFF0000}, {true, 0, 0xFF101010}};
    for (const auto& c : cases) {
        option->SetSelectedTextColor(c.selectedColor);
        option->Selected(c.selected, false);
        recorder.records.clear();
        scene.Render();
        bool found = false;
        for (const auto& r : recorder.records)
            if (r.sText == L"opt") {
                found = true;
                EXPECT_EQ(r.dwColor, c.expected) << c.selected << " " << std::hex << c.selectedColor;
            }
        EXPECT_TRUE(found);
    }
}

} // namespace
