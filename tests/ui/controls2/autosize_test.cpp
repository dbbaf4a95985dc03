// Auto-size layouts add up their children with padding and gaps; the auto-size text measures itself,
// wraps to the available width, and a language switch resizes the row that holds it.
#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "canvas.h"
#include "controls/AutoSizeUI.h"
#include "keymap/ControlRegistry.h"
#include "skin_files.h"

using namespace DuiLib;

namespace {

class AutoSize : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterCustomControls(); }

    // The estimate of the control named "probe" in `xml` for an available size.
    SIZE Estimate(const std::wstring& xml, SIZE available = {500, 500}) {
        skintest::Scene scene(10, 10);
        if (!scene.Load(xml.c_str())) return SIZE{-1, -1};
        return scene.Find(L"probe")->EstimateSize(available);
    }
};

TEST_F(AutoSize, LayoutsAddTheirChildrenWithPaddingAndGaps) {
    const struct {
        const char* what;
        const wchar_t* xml;
        SIZE expected;
    } cases[] = {
        {"fixed size: the children are not asked",
         L"<AutoSizeHorizontalLayout name='probe' width='120' height='40'><Control width='500'/>"
         L"</AutoSizeHorizontalLayout>",
         {120, 40}},
        {"widths added with the gaps, fixed height kept",
         L"<AutoSizeHorizontalLayout name='probe' width='auto' height='30' childpadding='5'>"
         L"<Control width='20'/><Control width='30'/><Control width='40'/></AutoSizeHorizontalLayout>",
         {100, 30}},
        {"both automatic: the tallest child with its padding",
         L"<AutoSizeHorizontalLayout name='probe' width='AUTO' height='auto' childpadding='5'>"
         L"<Control width='20' height='10'/><Control width='30' height='25' padding='1,2,3,4'/>"
         L"</AutoSizeHorizontalLayout>",
         {20 + 30 + 1 + 3 + 5, 25 + 2 + 4}},
        {"no children: the layout's own padding",
         L"<HorizontalLayout><AutoSizeHorizontalLayout name='probe' width='auto' height='auto' "
         L"padding='1,2,3,4'/>"
         L"</HorizontalLayout>",
         {4, 6}},
        {"one child: no gap",
         L"<AutoSizeHorizontalLayout name='probe' width='auto' height='auto' childpadding='7'>"
         L"<Control width='20' height='10'/></AutoSizeHorizontalLayout>",
         {20, 10}},
        {"hidden and floating children do not count",
         L"<AutoSizeHorizontalLayout name='probe' width='auto' height='auto' childpadding='5'>"
         L"<Control width='20' height='10'/><Control width='300' height='300' visible='false'/>"
         L"<Control width='300' height='300' float='true' pos='0,0,300,300'/></AutoSizeHorizontalLayout>",
         {20, 10}},
        {"a child is cut to its maximum width",
         L"<AutoSizeHorizontalLayout name='probe' width='auto' height='auto'>"
         L"<Control width='50' height='10' maxwidth='30'/><Control width='5' height='10' minwidth='12'/>"
         L"</AutoSizeHorizontalLayout>",
         {42, 10}},
        {"vertical: heights added, the widest child",
         L"<AutoSizeVerticalLayout name='probe' width='auto' height='auto' childpadding='3'>"
         L"<Control width='20' height='10'/><Control width='35' height='15' padding='2,1,2,1'/>"
         L"<Control width='10' height='5'/></AutoSizeVerticalLayout>",
         {39, 10 + 17 + 5 + 6}},
        {"vertical with a fixed width keeps it",
         L"<AutoSizeVerticalLayout name='probe' width='80' height='auto'>"
         L"<Control width='20' height='10'/><Control width='35' height='15'/></AutoSizeVerticalLayout>",
         {80, 25}},
    };
    for (const auto& c : cases) {
        const SIZE size = Estimate(c.xml);
        EXPECT_EQ(size.cx, c.expected.cx) << c.what;
        EXPECT_EQ(size.cy, c.expected.cy) << c.what;
    }
}

TEST_F(AutoSize, ALayoutEstimatesAgainWhenAChildChangesSize) {
    skintest::Scene scene(10, 10);
    ASSERT_NE(scene.Load(L"<AutoSizeHorizontalLayout name='probe' width='auto' height='20'>"
                         L"<Control name='a' width='20'/><Control width='30'/></AutoSizeHorizontalLayout>"),
              nullptr);
    CControlUI* row = scene.Find(L"probe");
    EXPECT_EQ(row->EstimateSize(SIZE{500, 500}).cx, 50);
    scene.Find(L"a")->SetFixedWidth(70);
    EXPECT_EQ(row->EstimateSize(SIZE{500, 500}).cx, 100);
    scene.Find(L"a")->SetVisible(false);
    EXPECT_EQ(row->EstimateSize(SIZE{500, 500}).cx, 30);
}

// The auto-size text and a plain measure of the same text in the same font.
class AutoSizeText : public AutoSize {
protected:
    SIZE Measure(skintest::Scene& scene, const wchar_t* text) {
        RECT rc{0, 0, 9999, 9999};
        CRenderEngine::DrawText(scene.pm.GetPaintDC(), &scene.pm, rc, text, 0, -1,
                                DT_WORDBREAK | DT_CALCRECT);
        return SIZE{rc.right - rc.left, rc.bottom - rc.top};
    }
};

TEST_F(AutoSizeText, TakesItsMeasuredSizePlusTextPaddingOrWrapsToTheAvailableWidth) {
    skintest::Scene scene(10, 10);
    ASSERT_NE(scene.Load(L"<VerticalLayout><AutoSizeText name='probe' text='Sensitivity of the left stick' "
                         L"textpadding='2,3,4,5'/></VerticalLayout>"),
              nullptr);
    CControlUI* text = scene.Find(L"probe");
    const SIZE m = Measure(scene, L"Sensitivity of the left stick");
    ASSERT_GT(m.cx, 20);
    const struct {
        const char* what;
        int available;
        SIZE expected;
    } cases[] = {
        {"fits", 1000, {m.cx + 6, m.cy + 8}},
        {"exactly fits", m.cx + 6, {m.cx + 6, m.cy + 8}},
        {"half the room: two lines", (m.cx + 1) / 2 + 6, {(m.cx + 1) / 2 + 6, 2 * m.cy + 8}},
        {"a third of the room: three lines", (m.cx + 2) / 3 + 6, {(m.cx + 2) / 3 + 6, 3 * m.cy + 8}},
        {"no room beside the padding: one line", 6, {6, m.cy + 8}},
        {"less than the padding: one line", 3, {3, m.cy + 8}},
    };
    for (const auto& c : cases) {
        const SIZE size = text->EstimateSize(SIZE{c.available, 0});
        EXPECT_EQ(size.cx, c.expected.cx) << c.what;
        EXPECT_EQ(size.cy, c.expected.cy) << c.what;
        EXPECT_EQ(text->GetFixedWidth(), c.expected.cx) << c.what;
    }
    EXPECT_EQ(text->GetInterface(L"Label"), nullptr);
    EXPECT_EQ(text->GetInterface(L"autosizetext"), text);
}

TEST_F(AutoSizeText, ARowOfTextsFollowsANewText) {
    skintest::Scene scene(400, 40);
    ASSERT_NE(scene.Load(L"<HorizontalLayout><AutoSizeHorizontalLayout name='row' width='auto' height='30' "
                         L"childpadding='4'><AutoSizeText name='a' text='On'/><AutoSizeText text='B'/>"
                         L"</AutoSizeHorizontalLayout><Control/></HorizontalLayout>"),
              nullptr);
    scene.Render();
    CControlUI* row = scene.Find(L"row");
    EXPECT_EQ(row->GetWidth(), Measure(scene, L"On").cx + 4 + Measure(scene, L"B").cx);
    scene.Find(L"a")->SetText(L"Switched off for now");
    EXPECT_TRUE(scene.pm.IsUpdateNeeded());
    scene.Render();
    EXPECT_EQ(row->GetWidth(), Measure(scene, L"Switched off for now").cx + 4 + Measure(scene, L"B").cx);
}

class LanguageSwitch : public AutoSizeText {
protected:
    void SetUp() override {
        skintest::WriteZip(
            (dir / "skin.dll").string(),
            {{"lang/lan_en.xml", "<Language code='en'><Text id='mode'>Mode</Text></Language>"},
             {"lang/lan_kr.xml",
              "<Language code='kr'><Text id='mode'>A much longer mode name</Text></Language>"}});
        CPaintManagerUI::SetResourceType(2);
        CPaintManagerUI::SetResourcePath(dir.wstr().c_str());
        ASSERT_TRUE(CPaintManagerUI::SetResourceZip(L"skin.dll"));
    }
    void TearDown() override { texts.SetLanguage(L"en"); }

    testing_support::TempDir dir;
    CResourceManager& texts = *CResourceManager::GetInstance();
};

TEST_F(LanguageSwitch, ResizesTheAutoSizeRow) {
    texts.SetLanguage(L"en");
    ASSERT_TRUE(texts.LoadLanguage(L"lang\\lan_en.xml"));
    skintest::Scene scene(400, 40);
    ASSERT_NE(scene.Load(L"<HorizontalLayout><AutoSizeHorizontalLayout name='row' width='auto' height='30'>"
                         L"<AutoSizeText resourcetext='true' text='mode' textpadding='5,0,5,0'/>"
                         L"</AutoSizeHorizontalLayout><Control name='rest'/></HorizontalLayout>"),
              nullptr);
    scene.Render();
    const int before = scene.Find(L"row")->GetWidth();
    EXPECT_EQ(before, Measure(scene, L"Mode").cx + 10);

    texts.SetLanguage(L"kr");
    ASSERT_TRUE(texts.LoadLanguage(L"lang\\lan_kr.xml"));
    texts.ReloadText();
    scene.Render();
    const int after = scene.Find(L"row")->GetWidth();
    EXPECT_EQ(after, Measure(scene, L"A much longer mode name").cx + 10);
    EXPECT_GT(after, before);
    // The rest of the row gives way.
    EXPECT_EQ(scene.Find(L"rest")->GetPos().left, after);
}

} // namespace
