// Finding controls by name, effective visibility, removal and the keyboard focus order.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "canvas.h"

using namespace DuiLib;

namespace {

const wchar_t kLayout[] = LR"(
<VerticalLayout name="root">
  <HorizontalLayout name="row1">
    <Button name="dup" userdata="deep"/>
  </HorizontalLayout>
  <Button name="dup" userdata="shallow"/>
  <Button name="btn_key_a" userdata="pad"/>
  <Button name="btn_key_A" userdata="keyboard"/>
  <Label name="hidden" visible="false"/>
  <VerticalLayout name="hidden_parent" visible="false"><Button name="under_hidden"/></VerticalLayout>
  <Button name="disabled" enabled="false"/>
  <Button name="no_keyboard" keyboard="false"/>
  <TabLayout name="tabs">
    <Container name="page0"><Button name="on_page0"/></Container>
    <Container name="page1"><Button name="on_page1"/></Container>
  </TabLayout>
</VerticalLayout>)";

// Records the notifications it receives as "type:sender".
class Listener : public INotifyUI {
public:
    void Notify(TNotifyUI& msg) override {
        log.push_back(msg.sType.str() + L":" + (msg.pSender ? msg.pSender->GetName().str() : L"") + L":" +
                      std::to_wstring(msg.wParam) + L":" + std::to_wstring(msg.lParam));
    }
    std::vector<std::wstring> log;
};

class LookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(scene.Load(kLayout), nullptr);
        scene.pm.AddNotifier(&listener);
    }
    CControlUI* Find(LPCTSTR name) { return scene.Find(name); }

    skintest::Scene scene{200, 400};
    Listener listener;
};

TEST_F(LookupTest, FindControlComparesExactlyAndTakesTheFirstInDocumentOrder) {
    const struct {
        const wchar_t* name;
        const wchar_t* userdata; // null: not found
    } cases[] = {
        {L"dup", L"deep"},       {L"btn_key_a", L"pad"}, {L"btn_key_A", L"keyboard"},
        {L"BTN_KEY_A", nullptr}, {L"Dup", nullptr},      {L"", nullptr},
    };
    for (const auto& c : cases) {
        CControlUI* found = Find(c.name);
        if (!c.userdata) {
            EXPECT_EQ(found, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->GetUserData(), c.userdata) << c.name;
    }
}

TEST_F(LookupTest, FindSubControlSearchesDescendantsOrTheWholeTree) {
    EXPECT_EQ(scene.pm.FindSubControlByName(nullptr, L"dup"), Find(L"dup"));
    EXPECT_EQ(scene.pm.FindSubControlByName(Find(L"row1"), L"dup")->GetUserData(), L"deep");
    EXPECT_EQ(scene.pm.FindSubControlByName(Find(L"row1"), L"row1"), nullptr);
    EXPECT_EQ(scene.pm.FindSubControlByName(Find(L"page1"), L"on_page0"), nullptr);
    EXPECT_EQ(scene.pm.FindSubControlByName(Find(L"tabs"), L"on_page1"), Find(L"on_page1"));
}

TEST_F(LookupTest, HiddenControlsAreFoundButNotVisible) {
    const struct {
        const wchar_t* name;
        bool visible;
    } cases[] = {
        {L"root", true},      {L"hidden", false},  {L"hidden_parent", false}, {L"under_hidden", false},
        {L"page0", true},     {L"on_page0", true}, {L"page1", false},         {L"on_page1", false},
        {L"disabled", true},
    };
    for (const auto& c : cases) {
        CControlUI* control = Find(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->IsVisible(), c.visible) << c.name;
    }
}

TEST_F(LookupTest, SelectingATabPageSwapsVisibilityAndNotifiesOnlyOnChange) {
    auto* tabs = scene.FindAs<CTabLayoutUI>(L"tabs");
    EXPECT_EQ(tabs->GetCurSel(), 0);
    EXPECT_TRUE(tabs->SelectItem(1));
    EXPECT_TRUE(tabs->SelectItem(1));
    EXPECT_FALSE(tabs->SelectItem(2));
    EXPECT_FALSE(Find(L"on_page0")->IsVisible());
    EXPECT_TRUE(Find(L"on_page1")->IsVisible());
    EXPECT_EQ(listener.log, (std::vector<std::wstring>{L"tabselect:tabs:1:0"}));
}

TEST(TabLayout, SelectedIdShowsItsPageOnceAddedAndRemovalKeepsAPageShown) {
    skintest::Scene scene(50, 50);
    ASSERT_NE(scene.Load(L"<TabLayout name='t' selectedid='1'><Control name='p0'/><Control name='p1'/>"
                         L"<Control name='p2'/></TabLayout>"),
              nullptr);
    auto* tabs = scene.FindAs<CTabLayoutUI>(L"t");
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_FALSE(scene.Find(L"p0")->IsVisible());
    EXPECT_TRUE(scene.Find(L"p1")->IsVisible());
    ASSERT_TRUE(tabs->Remove(scene.Find(L"p0")));
    EXPECT_EQ(tabs->GetCurSel(), 0);
    ASSERT_TRUE(tabs->RemoveAt(0));
    EXPECT_EQ(tabs->GetCurSel(), 0);
    EXPECT_TRUE(scene.Find(L"p2")->IsVisible());
}

TEST_F(LookupTest, RemovedControlsAreNotFound) {
    auto* root = scene.FindAs<CContainerUI>(L"root");
    ASSERT_TRUE(root->Remove(Find(L"row1")));
    EXPECT_EQ(Find(L"row1"), nullptr);
    EXPECT_EQ(Find(L"dup")->GetUserData(), L"shallow");
    ASSERT_TRUE(root->Remove(Find(L"dup")));
    EXPECT_EQ(Find(L"dup"), nullptr);
    scene.FindAs<CContainerUI>(L"page0")->RemoveAll();
    EXPECT_EQ(Find(L"on_page0"), nullptr);
    EXPECT_FALSE(root->Remove(nullptr));
}

// A window's initialisation looks up many names in one unchanged tree, which then answers from one walk
// of the whole tree: the same first control in document order, and changes still show.
TEST_F(LookupTest, ManyLookupsInOneTreeAnswerAsOneLookupDoes) {
    auto manyLookups = [&] {
        for (const wchar_t* absent : {L"x1", L"x2", L"x3", L"x4", L"x5", L"x6"}) EXPECT_EQ(Find(absent), nullptr);
    };
    manyLookups();
    EXPECT_EQ(Find(L"dup")->GetUserData(), L"deep");
    EXPECT_EQ(Find(L"BTN_KEY_A"), nullptr);
    EXPECT_EQ(Find(L""), nullptr);
    EXPECT_NE(Find(L"under_hidden"), nullptr);
    EXPECT_NE(Find(L"on_page1"), nullptr);
    Find(L"on_page1")->SetName(L"dup");
    manyLookups();
    EXPECT_EQ(Find(L"dup")->GetUserData(), L"deep");
    EXPECT_EQ(Find(L"on_page1"), nullptr);
    ASSERT_TRUE(scene.FindAs<CContainerUI>(L"root")->Remove(Find(L"row1")));
    manyLookups();
    EXPECT_EQ(Find(L"dup")->GetUserData(), L"shallow");
    EXPECT_EQ(Find(L"row1"), nullptr);
}

// Lookups are answered from memory once made: each change of the tree must show in the next answer.
TEST(LookupAfterChange, EachChangeOfTheTreeShowsInTheNextAnswer) {
    auto button = [](const wchar_t* name, const wchar_t* userdata) {
        auto* control = new CButtonUI();
        control->SetName(name);
        control->SetUserData(userdata);
        return control;
    };
    struct Expect {
        const wchar_t* name;
        const wchar_t* userdata; // null: not found
    };
    const struct {
        const char* change;
        std::function<void(skintest::Scene&)> apply;
        std::vector<Expect> after;
    } cases[] = {
        {"a control added where none had the name",
         [&](skintest::Scene& s) { s.FindAs<CContainerUI>(L"row")->Add(button(L"late", L"new")); },
         {{L"late", L"new"}, {L"a", L"first"}}},
        {"a control of the same name put before the found one",
         [&](skintest::Scene& s) { s.FindAs<CContainerUI>(L"root")->AddAt(button(L"a", L"earlier"), 0); },
         {{L"a", L"earlier"}}},
        {"the found control renamed, another given its name",
         [&](skintest::Scene& s) {
             s.Find(L"a")->SetName(L"renamed");
             s.Find(L"b")->SetName(L"a");
         },
         {{L"a", L"second"}, {L"renamed", L"first"}, {L"b", nullptr}}},
        {"the found control's container removed",
         [&](skintest::Scene& s) { s.FindAs<CContainerUI>(L"root")->Remove(s.Find(L"row")); },
         {{L"a", nullptr}, {L"row", nullptr}, {L"b", L"second"}}},
        {"a combo's item added",
         [&](skintest::Scene& s) { s.FindAs<CComboUI>(L"combo")->Add(button(L"item", L"in combo")); },
         {{L"item", L"in combo"}}},
        {"another tree attached",
         [&](skintest::Scene& s) { s.Load(L"<VerticalLayout name='other'><Button name='b' userdata='third'/></VerticalLayout>"); },
         {{L"a", nullptr}, {L"b", L"third"}, {L"root", nullptr}}},
    };
    for (const auto& c : cases) {
        skintest::Scene scene(100, 100);
        ASSERT_NE(scene.Load(L"<VerticalLayout name='root'><HorizontalLayout name='row'><Button name='a' userdata='first'/>"
                             L"</HorizontalLayout><Button name='b' userdata='second'/><Combo name='combo'/></VerticalLayout>"),
                  nullptr);
        for (const Expect& e : c.after) {
            scene.Find(e.name);
            scene.pm.FindSubControlByName(scene.Find(L"root"), e.name);
        }
        c.apply(scene);
        for (const Expect& e : c.after) {
            CControlUI* found = scene.Find(e.name);
            CControlUI* below = scene.Find(L"root") ? scene.pm.FindSubControlByName(scene.Find(L"root"), e.name) : found;
            if (!e.userdata) {
                EXPECT_EQ(found, nullptr) << c.change << ": " << e.name;
                EXPECT_EQ(below, nullptr) << c.change << ": " << e.name;
                continue;
            }
            EXPECT_EQ(found ? found->GetUserData().str() : L"(none)", e.userdata) << c.change << ": " << e.name;
            EXPECT_EQ(below, found) << c.change << ": " << e.name;
        }
    }
}

TEST_F(LookupTest, ControlRemovedDuringDispatchStaysValidUntilTheDispatchEnds) {
    auto* row = scene.FindAs<CContainerUI>(L"row1");
    CControlUI* button = row->GetItemAt(0);
    {
        CDispatchScope scope;
        ASSERT_TRUE(row->RemoveAt(0));
        EXPECT_EQ(Find(L"dup")->GetUserData(), L"shallow");
        // Still valid memory, detached: a handler may read its sender after removing it.
        EXPECT_EQ(button->GetUserData(), L"deep");
        EXPECT_EQ(button->GetManager(), nullptr);
        EXPECT_EQ(button->GetParent(), nullptr);
    }
    EXPECT_EQ(row->GetCount(), 0);
}

TEST_F(LookupTest, FocusChangesNotifyTheLoserFirst) {
    Find(L"btn_key_a")->SetFocus();
    Find(L"btn_key_A")->SetFocus();
    Find(L"btn_key_A")->SetFocus();
    EXPECT_EQ(listener.log, (std::vector<std::wstring>{L"setfocus:btn_key_a:0:0", L"killfocus:btn_key_a:0:0",
                                                       L"setfocus:btn_key_A:0:0"}));
    EXPECT_TRUE(Find(L"btn_key_A")->IsFocused());
    EXPECT_FALSE(Find(L"btn_key_a")->IsFocused());
}

TEST_F(LookupTest, ControlsThatCannotHoldTheFocusNeitherTakeNorKeepIt) {
    for (const wchar_t* name : {L"hidden_parent", L"under_hidden", L"disabled", L"no_keyboard", L"on_page1", L"row1"}) {
        Find(name)->SetFocus();
        EXPECT_EQ(scene.pm.GetFocus(), nullptr) << name;
    }
    Find(L"on_page0")->SetFocus();
    ASSERT_EQ(scene.pm.GetFocus(), Find(L"on_page0"));
    scene.FindAs<CTabLayoutUI>(L"tabs")->SelectItem(1);
    EXPECT_EQ(scene.pm.GetFocus(), nullptr);
    Find(L"btn_key_a")->SetFocus();
    scene.FindAs<CContainerUI>(L"root")->Remove(Find(L"btn_key_a"));
    EXPECT_EQ(scene.pm.GetFocus(), nullptr);
}

TEST_F(LookupTest, TabOrderSkipsHiddenAndDisabledControlsAndWraps) {
    std::vector<std::wstring> forward;
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(scene.pm.SetNextTabControl(true));
        forward.push_back(scene.pm.GetFocus()->GetName().str());
    }
    EXPECT_EQ(forward, (std::vector<std::wstring>{L"dup", L"dup", L"btn_key_a", L"btn_key_A", L"on_page0", L"dup",
                                                  L"dup"}));
    ASSERT_TRUE(scene.pm.SetNextTabControl(false));
    ASSERT_TRUE(scene.pm.SetNextTabControl(false));
    EXPECT_EQ(scene.pm.GetFocus()->GetName(), L"on_page0");
}

} // namespace

#ifndef NDEBUG
namespace {

TEST(ThreadOwnership, KitCallsFromAnotherThreadAssertInDebugBuilds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    skintest::Scene scene(10, 10);
    ASSERT_NE(scene.Load(L"<Button name='b'/>"), nullptr);
    EXPECT_DEATH(std::thread([&scene] { scene.pm.SendNotify(scene.Find(L"b"), L"click"); }).join(), "does not own");
}

} // namespace
#endif
