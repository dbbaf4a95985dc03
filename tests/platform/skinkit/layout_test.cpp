// The layout engine: fixed, stretch, limits, padding, gaps, inset, float, tiles, DPI and estimates.
#include <gtest/gtest.h>

#include "canvas.h"

using namespace DuiLib;

namespace {

// A horizontal layout that sizes an "auto" width to its content, as the system's auto-size layouts do:
// children's estimated widths within their limits, their padding, and the child padding between them.
class CAutoRowUI : public CHorizontalLayoutUI {
public:
    LPCTSTR GetClass() const override { return L"AutoRowUI"; }
    SIZE EstimateSize(SIZE available) override {
        SIZE size{m_cxyFixed.cx, m_cxyFixed.cy};
        if (GetFixedWidth() != -2) return CHorizontalLayoutUI::EstimateSize(available);
        int width = 0, count = 0;
        for (int i = 0; i < GetCount(); ++i) {
            CControlUI* child = GetItemAt(i);
            if (!child->IsVisible() || child->IsFloat()) continue;
            ++count;
            SIZE s = child->EstimateSize(available);
            if (s.cx < child->GetMinWidth()) s.cx = child->GetMinWidth();
            if (child->GetMaxWidth() >= 0 && s.cx > child->GetMaxWidth()) s.cx = child->GetMaxWidth();
            width += s.cx + child->GetPadding().left + child->GetPadding().right;
        }
        if (count >= 2) width += (count - 1) * GetChildPadding();
        size.cx = width + GetPadding().left + GetPadding().right;
        return size;
    }
};

class AutoRowCallback : public IDialogBuilderCallback {
public:
    CControlUI* CreateControl(LPCTSTR name) override {
        return std::wstring(name) == L"AutoRow" ? new CAutoRowUI() : nullptr;
    }
};

struct Expect {
    const wchar_t* name;
    RECT rc;
};

struct LayoutCase {
    const char* what;
    const wchar_t* xml;
    int width;
    int height;
    std::vector<Expect> expect;
    int dpi = 100;
};

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& rc) {
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

TEST(Layout, ChildrenArePlacedAsTheAttributesSay) {
    const std::vector<LayoutCase> cases = {
        {"vertical fixed and stretch",
         L"<VerticalLayout><Control name='a' height='20'/><Control name='b'/><Control name='c' height='30'/></VerticalLayout>",
         50, 100, {{L"a", {0, 0, 50, 20}}, {L"b", {0, 20, 50, 70}}, {L"c", {0, 70, 50, 100}}}},
        {"stretch shares equally",
         L"<VerticalLayout><Control name='a'/><Control name='b'/><Control name='c' height='10'/></VerticalLayout>",
         10, 100, {{L"a", {0, 0, 10, 45}}, {L"b", {0, 45, 10, 90}}, {L"c", {0, 90, 10, 100}}}},
        {"a share above its maximum leaves the rest to the others",
         L"<VerticalLayout><Control name='a' maxheight='10'/><Control name='b'/><Control name='c'/></VerticalLayout>",
         10, 100, {{L"a", {0, 0, 10, 10}}, {L"b", {0, 10, 10, 55}}, {L"c", {0, 55, 10, 100}}}},
        {"a share below its minimum",
         L"<VerticalLayout><Control name='a' minheight='70'/><Control name='b'/></VerticalLayout>", 10, 100,
         {{L"a", {0, 0, 10, 70}}, {L"b", {0, 70, 10, 100}}}},
        {"fixed height limited by its maximum",
         L"<VerticalLayout><Control name='a' height='80' maxheight='25'/><Control name='b'/></VerticalLayout>", 10, 100,
         {{L"a", {0, 0, 10, 25}}, {L"b", {0, 25, 10, 100}}}},
        {"fixed width in a vertical layout",
         L"<VerticalLayout><Control name='a' width='30' height='10'/><Control name='b' height='10' minwidth='60'/></VerticalLayout>",
         50, 100, {{L"a", {0, 0, 30, 10}}, {L"b", {0, 10, 60, 20}}}},
        {"negative maximum width sets no limit",
         L"<VerticalLayout><Control name='a' width='80' maxwidth='-1' height='10'/><Control name='b' width='80' maxwidth='40' height='10'/></VerticalLayout>",
         50, 100, {{L"a", {0, 0, 80, 10}}, {L"b", {0, 10, 40, 20}}}},
        {"padding, child padding and inset",
         L"<VerticalLayout inset='10,5,10,5' childpadding='4'><Control name='a' height='20' padding='2,3,4,5'/>"
         L"<Control name='b'/></VerticalLayout>",
         100, 100, {{L"a", {12, 8, 86, 28}}, {L"b", {10, 37, 90, 95}}}},
        {"horizontal fixed widths with gaps",
         L"<HorizontalLayout childpadding='5'><Control name='a' width='20'/><Control name='b' width='30'/>"
         L"<Control name='c' width='40'/><Control name='d'/></HorizontalLayout>",
         120, 30, {{L"a", {0, 0, 20, 30}}, {L"b", {25, 0, 55, 30}}, {L"c", {60, 0, 100, 30}}, {L"d", {105, 0, 120, 30}}}},
        {"horizontal fixed height and min width",
         L"<HorizontalLayout><Control name='a' height='10' minwidth='70'/><Control name='b'/></HorizontalLayout>", 100, 30,
         {{L"a", {0, 0, 70, 10}}, {L"b", {70, 0, 100, 30}}}},
        {"hidden children take no space",
         L"<HorizontalLayout><Control name='a' width='20' visible='false'/><Control name='b' width='20'/></HorizontalLayout>",
         100, 30, {{L"b", {0, 0, 20, 30}}}},
        {"floating children are placed by pos and take no flow space",
         L"<VerticalLayout inset='5,5,5,5'><Control name='f' float='true' pos='10,20,50,60'/><Control name='a'/></VerticalLayout>",
         100, 100, {{L"f", {10, 20, 50, 60}}, {L"a", {5, 5, 95, 95}}}},
        {"nested layouts",
         L"<VerticalLayout><HorizontalLayout name='row' height='40' inset='2,2,2,2'><Control name='x' width='10'/>"
         L"<Control name='y'/></HorizontalLayout><Control name='z'/></VerticalLayout>",
         60, 100, {{L"row", {0, 0, 60, 40}}, {L"x", {2, 2, 12, 38}}, {L"y", {12, 2, 58, 38}}, {L"z", {0, 40, 60, 100}}}},
        {"container gives every child the inner rectangle",
         L"<Container inset='4,4,4,4'><Control name='a'/><Control name='b' padding='1,1,1,1'/></Container>", 40, 40,
         {{L"a", {4, 4, 36, 36}}, {L"b", {5, 5, 35, 35}}}},
        {"tab pages get the inner rectangle",
         L"<TabLayout inset='1,2,3,4'><Control name='p0'/><Control name='p1'/></TabLayout>", 40, 40,
         {{L"p0", {1, 2, 37, 36}}}},
        {"tiles in columns",
         L"<TileLayout columns='2' childpadding='4'><Control name='a' height='10'/><Control name='b' height='20'/>"
         L"<Control name='c' height='10'/></TileLayout>",
         104, 100, {{L"a", {0, 0, 50, 20}}, {L"b", {54, 0, 104, 20}}, {L"c", {0, 24, 50, 34}}}},
        {"tiles of a given size",
         L"<TileLayout itemsize='30,20'><Control name='a'/><Control name='b'/><Control name='c'/><Control name='d'/></TileLayout>",
         100, 100, {{L"a", {0, 0, 30, 20}}, {L"c", {60, 0, 90, 20}}, {L"d", {0, 20, 30, 40}}}},
        {"auto width from an estimate: 20 + 30 + 40 with child padding 5",
         L"<HorizontalLayout><AutoRow name='auto' width='auto' height='30' childpadding='5'><Control name='a' width='20'/>"
         L"<Control name='b' width='30'/><Control name='c' width='40'/></AutoRow><Control name='rest'/></HorizontalLayout>",
         300, 50, {{L"auto", {0, 0, 100, 30}}, {L"a", {0, 0, 20, 30}}, {L"c", {60, 0, 100, 30}}, {L"rest", {100, 0, 300, 50}}}},
        {"an auto marker nobody resolves stretches",
         L"<VerticalLayout><Control name='a' height='auto'/><Control name='b' height='20'/></VerticalLayout>", 10, 100,
         {{L"a", {0, 0, 10, 80}}}},
        {"DPI scale applies to fixed sizes, padding, gaps and insets",
         L"<VerticalLayout inset='5,5,5,5' childpadding='5'><Control name='a' height='20' padding='5,0,0,0'/>"
         L"<Control name='b'/></VerticalLayout>",
         200, 200, {{L"a", {20, 10, 190, 50}}, {L"b", {10, 60, 190, 190}}}, 200},
    };
    AutoRowCallback callback;
    for (const auto& c : cases) {
        skintest::Scene scene(c.width, c.height);
        scene.pm.SetDpiScale(c.dpi);
        ASSERT_NE(scene.Load(c.xml, &callback), nullptr) << c.what;
        scene.Render();
        for (const auto& e : c.expect) {
            CControlUI* control = scene.Find(e.name);
            ASSERT_NE(control, nullptr) << c.what;
            EXPECT_TRUE(SameRect(control->GetPos(), e.rc))
                << c.what << ": " << std::string(e.name, e.name + wcslen(e.name)) << " at " << Show(control->GetPos())
                << ", expected " << Show(e.rc);
        }
    }
}

TEST(Layout, ChangesApplyAtTheNextPaintAgainstTheCurrentClientSize) {
    skintest::Scene scene(100, 100);
    ASSERT_NE(scene.Load(L"<VerticalLayout><Control name='a' height='20'/><Control name='b'/></VerticalLayout>"), nullptr);
    scene.Render();
    CControlUI* a = scene.Find(L"a");
    CControlUI* b = scene.Find(L"b");
    a->SetFixedHeight(50);
    EXPECT_TRUE(scene.pm.IsUpdateNeeded());
    EXPECT_EQ(b->GetPos().top, 20);
    scene.pm.Render(scene.canvas.dc(), SIZE{100, 80}, RECT{0, 0, 100, 80});
    EXPECT_TRUE(SameRect(b->GetPos(), RECT{0, 50, 100, 80}));
    a->SetVisible(false);
    scene.pm.Render(scene.canvas.dc(), SIZE{100, 80}, RECT{0, 0, 100, 80});
    EXPECT_TRUE(SameRect(b->GetPos(), RECT{0, 0, 100, 80}));
}

// SetPos overrides see the final rectangle their parent computed.
class CPosRecorderUI : public CControlUI {
public:
    void SetPos(RECT rc, bool invalidate) override {
        CControlUI::SetPos(rc, invalidate);
        seen = GetPos();
    }
    RECT seen{-1, -1, -1, -1};
};

TEST(Layout, AddedControlsAreLaidOutAndTheirSetPosRuns) {
    skintest::Scene scene(100, 60);
    ASSERT_NE(scene.Load(L"<HorizontalLayout name='row'><Control width='40'/></HorizontalLayout>"), nullptr);
    scene.Render();
    auto* added = new CPosRecorderUI();
    ASSERT_TRUE(scene.FindAs<CContainerUI>(L"row")->AddAt(added, 5));
    EXPECT_EQ(scene.FindAs<CContainerUI>(L"row")->GetItemIndex(added), 1);
    scene.Render();
    EXPECT_TRUE(SameRect(added->seen, RECT{40, 0, 100, 60})) << Show(added->seen);
}

} // namespace
