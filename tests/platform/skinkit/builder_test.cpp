// Building control trees from layouts: element classes, the factory and the callback, unknown
// elements and attributes, attribute order, window roots and failures.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "canvas.h"
#include "win32/errors.h"

using namespace DuiLib;

namespace {

// Records the attributes it is given, in order.
class CRecordingUI : public CControlUI {
public:
    LPCTSTR GetClass() const override { return L"RecordingUI"; }
    void SetAttribute(LPCTSTR name, LPCTSTR value) override {
        seen.push_back(std::wstring(name) + L"=" + value);
        CControlUI::SetAttribute(name, value);
    }
    std::vector<std::wstring> seen;
};

class CRegisteredUI : public CControlUI {
public:
    LPCTSTR GetClass() const override { return L"RegisteredUI"; }
};

class CFromCallbackUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override { return L"FromCallbackUI"; }
};

class Callback : public IDialogBuilderCallback {
public:
    CControlUI* CreateControl(LPCTSTR name) override {
        asked.push_back(name);
        if (std::wstring(name) == L"FromCallback") return new CFromCallbackUI();
        return nullptr;
    }
    std::vector<std::wstring> asked;
};

const wchar_t kLayout[] = LR"(
<Window size="300,200" defaultfontcolor="#FF101010">
  <Font id="3" name="Arial" size="14" default="true"/>
  <Default name="Recording" value="d=&quot;0&quot;"/>
  <Default name="label" value="textcolor=&quot;#FF112233&quot;"/>
  <VerticalLayout name="root">
    <Control name="c_control"/>
    <Container name="c_container"/>
    <HorizontalLayout name="c_hl"/>
    <TileLayout name="c_tile"/>
    <TabLayout name="c_tab"/>
    <Label name="c_label" iDefaultKey="7" textcolor="#FF445566"/>
    <Text name="c_text"/>
    <Button name="c_button"/>
    <registered name="c_registered"/>
    <FromCallback name="c_callback"><Label name="in_callback"/></FromCallback>
    <Unknown name="c_unknown"><Label name="in_unknown"/></Unknown>
    <Recording name="rec" b="2" a="1" width="auto" HEIGHT="Auto" zeta="3"/>
  </VerticalLayout>
</Window>)";

class BuilderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CControlFactory::GetInstance()->RegisterControl(L"CRegisteredUI", [] { return static_cast<CControlUI*>(new CRegisteredUI()); });
        CControlFactory::GetInstance()->RegisterControl(L"CRecordingUI", [] { return static_cast<CControlUI*>(new CRecordingUI()); });
    }
    void SetUp() override { ASSERT_NE(scene.Load(kLayout, &callback), nullptr); }

    skintest::Scene scene{300, 200};
    Callback callback;
};

TEST_F(BuilderTest, ElementsBecomeTheirClasses) {
    const struct {
        const wchar_t* name;
        const wchar_t* cls;
    } cases[] = {
        {L"root", L"VerticalLayoutUI"},   {L"c_control", L"ControlUI"},   {L"c_container", L"ContainerUI"},
        {L"c_hl", L"HorizontalLayoutUI"}, {L"c_tile", L"TileLayoutUI"},   {L"c_tab", L"TabLayoutUI"},
        {L"c_label", L"LabelUI"},         {L"c_text", L"TextUI"},         {L"c_button", L"ButtonUI"},
        {L"c_registered", L"RegisteredUI"}, {L"c_callback", L"FromCallbackUI"}, {L"rec", L"RecordingUI"},
    };
    for (const auto& c : cases) {
        CControlUI* control = scene.Find(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_STREQ(control->GetClass(), c.cls) << c.name;
    }
}

TEST_F(BuilderTest, CallbackIsAskedOnlyForUnregisteredNamesAndItsControlsGetChildren) {
    EXPECT_EQ(callback.asked, (std::vector<std::wstring>{L"FromCallback", L"Unknown"}));
    CControlUI* inside = scene.Find(L"in_callback");
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->GetParent(), scene.Find(L"c_callback"));
}

TEST_F(BuilderTest, UnknownElementIsSkippedWithItsSubtreeAndTheBuildGoesOn) {
    EXPECT_EQ(scene.Find(L"c_unknown"), nullptr);
    EXPECT_EQ(scene.Find(L"in_unknown"), nullptr);
    auto* root = scene.FindAs<CContainerUI>(L"root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetCount(), 11);
    EXPECT_EQ(root->GetItemAt(10), scene.Find(L"rec"));
}

TEST_F(BuilderTest, AttributesArriveInDocumentOrderAfterTheDefaultList) {
    auto* rec = scene.FindAs<CRecordingUI>(L"rec");
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->seen, (std::vector<std::wstring>{L"d=0", L"name=rec", L"b=2", L"a=1", L"width=auto", L"HEIGHT=Auto",
                                                    L"zeta=3"}));
    EXPECT_EQ(rec->GetFixedWidth(), -2);
    EXPECT_EQ(rec->GetFixedHeight(), -2);
    EXPECT_STREQ(rec->GetCustomAttribute(L"zeta"), L"3");
}

TEST_F(BuilderTest, UnknownAttributeBecomesCustomAndOwnAttributesOverrideDefaults) {
    auto* label = scene.FindAs<CLabelUI>(L"c_label");
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->GetCustomAttribute(L"iDefaultKey"), L"7");
    EXPECT_EQ(label->GetCustomAttribute(L"textcolor"), nullptr);
    EXPECT_EQ(label->GetTextColor(), 0xFF445566u);
    // The Default list matched "Label" without regard to case.
    EXPECT_EQ(scene.FindAs<CTextUI>(L"c_text")->GetTextColor(), 0u);
}

TEST_F(BuilderTest, WindowRootConfiguresTheManager) {
    EXPECT_EQ(scene.pm.GetInitSize().cx, 300);
    EXPECT_EQ(scene.pm.GetInitSize().cy, 200);
    EXPECT_EQ(scene.pm.GetDefaultFontColor(), 0xFF101010u);
    EXPECT_EQ(scene.pm.GetDefaultFontInfo()->iSize, 14);
    EXPECT_EQ(scene.pm.GetFont(3), scene.pm.GetDefaultFontInfo());
    EXPECT_EQ(scene.pm.GetFont(99), scene.pm.GetDefaultFontInfo());
}

TEST(BuilderRoots, ControlRootIsItselfTheControlAndLeavesTheManagerAlone) {
    CPaintManagerUI pm;
    CControlUI* root = CDialogBuilder().Create(L"  <HorizontalLayout name='row'><Label name='x'/></HorizontalLayout>",
                                               nullptr, nullptr, &pm);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetClass(), L"HorizontalLayoutUI");
    EXPECT_EQ(pm.GetInitSize().cx, 0);
    // Detached until added: not findable through the manager.
    EXPECT_EQ(root->GetManager(), nullptr);
    EXPECT_EQ(pm.FindControl(L"x"), nullptr);
    ASSERT_TRUE(pm.AttachRoot(root));
    EXPECT_NE(pm.FindControl(L"x"), nullptr);
}

TEST(BuilderRoots, ParentGivenReceivesTheTree) {
    skintest::Scene scene(100, 100);
    ASSERT_NE(scene.Load(L"<VerticalLayout name='list'/>"), nullptr);
    auto* list = scene.FindAs<CContainerUI>(L"list");
    CControlUI* row = CDialogBuilder().Create(L"<Label name='row'/>", nullptr, nullptr, &scene.pm, list);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetParent(), list);
    EXPECT_EQ(scene.Find(L"row"), row);
}

TEST(BuilderRoots, FailuresGiveNull) {
    testing_support::TempDir dir;
    CPaintManagerUI::SetResourceType(1);
    CPaintManagerUI::SetResourcePath(dir.wstr().c_str());
    const struct {
        const wchar_t* what;
        const wchar_t* xml;
    } cases[] = {
        {L"missing file", L"no_such_layout.xml"},
        {L"bad xml", L"<VerticalLayout><Label></VerticalLayout>"},
        {L"unknown root", L"<Nothing name='x'/>"},
        {L"window without control", L"<Window size='10,10'><Font id='1' size='12'/></Window>"},
        {L"empty", L""},
    };
    for (const auto& c : cases) {
        CPaintManagerUI pm;
        EXPECT_EQ(CDialogBuilder().Create(c.xml, nullptr, nullptr, &pm), nullptr) << c.what;
        EXPECT_NE(GetLastError(), 0u) << c.what;
    }
}

TEST(BuilderRoots, IncludeInsertsTheFileInPlace) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "parts");
    dir.Write("parts/inc.xml", "<HorizontalLayout name='included'><Label name='inner'/></HorizontalLayout>");
    CPaintManagerUI::SetResourceType(1);
    CPaintManagerUI::SetResourcePath(dir.wstr().c_str());
    skintest::Scene scene(100, 100);
    ASSERT_NE(scene.Load(L"<VerticalLayout name='v'><Label name='a'/><Include source='parts\\inc.xml'/>"
                         L"<Label name='b'/></VerticalLayout>"),
              nullptr);
    auto* v = scene.FindAs<CContainerUI>(L"v");
    ASSERT_EQ(v->GetCount(), 3);
    EXPECT_EQ(v->GetItemAt(1), scene.Find(L"included"));
    EXPECT_NE(scene.Find(L"inner"), nullptr);
}

TEST(BuilderFactory, SecondRegistrationOfANameKeepsTheFirst) {
    CControlFactory* factory = CControlFactory::GetInstance();
    ASSERT_TRUE(factory->RegisterControl(L"CFirstTwiceUI", [] { return static_cast<CControlUI*>(new CRegisteredUI()); }));
    EXPECT_FALSE(factory->RegisterControl(L"cfirsttwiceui", [] { return static_cast<CControlUI*>(new CLabelUI()); }));
    std::unique_ptr<CControlUI> made(factory->CreateControl(L"CFIRSTTWICEUI"));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetClass(), L"RegisteredUI");
    EXPECT_EQ(factory->CreateControl(L"CNeverRegisteredUI"), nullptr);
}

} // namespace
