// Custom attributes, the standard attributes the skins rely on, and interface answers.
#include <gtest/gtest.h>

#include <functional>

#include "canvas.h"
#include "win32/errors.h"

using namespace DuiLib;

namespace {

TEST(CustomAttributes, AddNeverReplacesAndIgnoresEmptyValues) {
    // Each step runs on the same control; `expect` is the value of "iPercent" afterwards (null = absent).
    const struct {
        const char* step;
        std::function<void(CControlUI&)> run;
        const wchar_t* expect;
    } steps[] = {
        {"absent at first", [](CControlUI&) {}, nullptr},
        {"add", [](CControlUI& c) { c.AddCustomAttribute(L"iPercent", L"10"); }, L"10"},
        {"add again keeps", [](CControlUI& c) { c.AddCustomAttribute(L"iPercent", L"20"); }, L"10"},
        {"set attribute keeps", [](CControlUI& c) { c.SetAttribute(L"iPercent", L"30"); }, L"10"},
        {"remove", [](CControlUI& c) { EXPECT_TRUE(c.RemoveCustomAttribute(L"iPercent")); }, nullptr},
        {"remove absent", [](CControlUI& c) { EXPECT_FALSE(c.RemoveCustomAttribute(L"iPercent")); }, nullptr},
        {"empty ignored", [](CControlUI& c) { c.AddCustomAttribute(L"iPercent", L""); }, nullptr},
        {"set after removal adds", [](CControlUI& c) { c.SetAttribute(L"iPercent", L"40"); }, L"40"},
        {"remove then add replaces",
         [](CControlUI& c) {
             c.RemoveCustomAttribute(L"iPercent");
             c.AddCustomAttribute(L"iPercent", L"50");
         },
         L"50"},
    };
    CControlUI control;
    for (const auto& s : steps) {
        s.run(control);
        LPCTSTR value = control.GetCustomAttribute(L"iPercent");
        if (s.expect) {
            ASSERT_NE(value, nullptr) << s.step;
            EXPECT_STREQ(value, s.expect) << s.step;
        } else {
            EXPECT_EQ(value, nullptr) << s.step;
        }
    }
    // Custom names are exact; kit names are not custom at all.
    EXPECT_EQ(control.GetCustomAttribute(L"ipercent"), nullptr);
    control.SetAttribute(L"BkColor", L"#FF000001");
    EXPECT_EQ(control.GetCustomAttribute(L"BkColor"), nullptr);
    EXPECT_EQ(control.GetBkColor(), 0xFF000001u);
}

struct AttributeCase {
    const wchar_t* element;
    const wchar_t* name;
    const wchar_t* value;
    std::function<bool(CControlUI&)> holds;
    const char* what;
};

TEST(StandardAttributes, EachAttributeSetsItsProperty) {
    const AttributeCase cases[] = {
        {L"Control", L"text", L"hello", [](CControlUI& c) { return c.GetText() == L"hello"; }, "text"},
        {L"Control", L"TOOLTIP", L"tip", [](CControlUI& c) { return c.GetToolTip() == L"tip"; }, "name case"},
        {L"Control", L"userdata", L"u1", [](CControlUI& c) { return c.GetUserData() == L"u1"; }, "userdata"},
        {L"Control", L"tag", L"12345", [](CControlUI& c) { return c.GetTag() == 12345u; }, "tag"},
        {L"Control", L"visible", L"false", [](CControlUI& c) { return !c.IsVisible(); }, "visible"},
        {L"Control", L"enabled", L"false", [](CControlUI& c) { return !c.IsEnabled(); }, "enabled"},
        {L"Control", L"mouse", L"false", [](CControlUI& c) { return !c.IsMouseEnabled(); }, "mouse"},
        {L"Control", L"keyboard", L"false", [](CControlUI& c) { return !c.IsKeyboardEnabled(); }, "keyboard"},
        {L"Control", L"float", L"true", [](CControlUI& c) { return c.IsFloat(); }, "float"},
        {L"Control", L"pos", L"10,20,50,80",
         [](CControlUI& c) {
             return c.GetFloatPos().left == 10 && c.GetFixedWidth() == 40 && c.GetFixedHeight() == 60;
         },
         "pos gives the size"},
        {L"Control", L"width", L"Auto", [](CControlUI& c) { return c.GetFixedWidth() == -2; }, "width auto"},
        {L"Control", L"height", L"26", [](CControlUI& c) { return c.GetFixedHeight() == 26; }, "height"},
        {L"Control", L"minwidth", L"150", [](CControlUI& c) { return c.GetMinWidth() == 150; }, "minwidth"},
        {L"Control", L"maxwidth", L"-1", [](CControlUI& c) { return c.GetMaxWidth() == -1; }, "maxwidth"},
        {L"Control", L"minheight", L"30", [](CControlUI& c) { return c.GetMinHeight() == 30; }, "minheight"},
        {L"Control", L"maxheight", L"60", [](CControlUI& c) { return c.GetMaxHeight() == 60; }, "maxheight"},
        {L"Control", L"padding", L"20,30,0,0",
         [](CControlUI& c) { return c.GetPadding().left == 20 && c.GetPadding().top == 30; }, "padding"},
        {L"Control", L"bkcolor", L"#FF123456", [](CControlUI& c) { return c.GetBkColor() == 0xFF123456u; }, "bkcolor"},
        {L"Control", L"bkcolor", L"  #123456", [](CControlUI& c) { return c.GetBkColor() == 0x00123456u; },
         "six digits give alpha 0"},
        {L"Control", L"bkimage", L"file='a.png' dest='1,2,3,4'",
         [](CControlUI& c) { return c.GetBkImage() == L"file='a.png' dest='1,2,3,4'"; }, "bkimage kept as text"},
        {L"Control", L"foreimage", L"b.png", [](CControlUI& c) { return c.GetForeImage() == L"b.png"; }, "foreimage"},
        {L"Control", L"bordercolor", L"#FF00FF00", [](CControlUI& c) { return c.GetBorderColor() == 0xFF00FF00u; },
         "bordercolor"},
        {L"Control", L"bordersize", L"2", [](CControlUI& c) { return c.GetBorderSize() == 2; }, "bordersize"},
        {L"Control", L"bordersize", L"1,2,3,4",
         [](CControlUI& c) { return c.GetBorderSizes().left == 1 && c.GetBorderSizes().bottom == 4; },
         "per-side border"},
        {L"Control", L"borderround", L"6,8",
         [](CControlUI& c) { return c.GetBorderRound().cx == 6 && c.GetBorderRound().cy == 8; }, "borderround"},
        {L"Control", L"borderstyle", L"3", [](CControlUI& c) { return c.GetBorderStyle() == 3; }, "borderstyle"},
        {L"Control", L"virtualwnd", L"Page", [](CControlUI& c) { return c.GetVirtualWnd() == L"Page"; }, "virtualwnd"},
        {L"Control", L"resourcetext", L"true", [](CControlUI& c) { return c.IsResourceText(); }, "resourcetext"},
        {L"Control", L"richevent", L"true", [](CControlUI& c) { return c.IsRichEvent(); }, "richevent"},
        {L"Control", L"menu", L"true", [](CControlUI& c) { return c.IsContextMenuUsed(); }, "menu"},
        {L"Container", L"inset", L"1,2,3,4",
         [](CControlUI& c) { return dynamic_cast<CContainerUI&>(c).GetInset().right == 3; }, "inset"},
        {L"Container", L"childpadding", L"5",
         [](CControlUI& c) { return dynamic_cast<CContainerUI&>(c).GetChildPadding() == 5; }, "childpadding"},
        {L"Label", L"align", L"center",
         [](CControlUI& c) { return (dynamic_cast<CLabelUI&>(c).GetTextStyle() & (DT_CENTER | DT_RIGHT)) == DT_CENTER; },
         "align"},
        {L"Label", L"valign", L"bottom",
         [](CControlUI& c) { return (dynamic_cast<CLabelUI&>(c).GetTextStyle() & (DT_VCENTER | DT_BOTTOM)) == DT_BOTTOM; },
         "valign"},
        {L"Label", L"multiline", L"true",
         [](CControlUI& c) {
             const UINT s = dynamic_cast<CLabelUI&>(c).GetTextStyle();
             return (s & DT_WORDBREAK) && !(s & DT_SINGLELINE);
         },
         "multiline"},
        {L"Label", L"endellipsis", L"true",
         [](CControlUI& c) { return (dynamic_cast<CLabelUI&>(c).GetTextStyle() & DT_END_ELLIPSIS) != 0; }, "ellipsis"},
        {L"Label", L"textpadding", L"4,0,4,0",
         [](CControlUI& c) { return dynamic_cast<CLabelUI&>(c).GetTextPadding().left == 4; }, "textpadding"},
        {L"Label", L"font", L"1012", [](CControlUI& c) { return dynamic_cast<CLabelUI&>(c).GetFont() == 1012; }, "font"},
        {L"Label", L"showhtml", L"true", [](CControlUI& c) { return dynamic_cast<CLabelUI&>(c).IsShowHtml(); }, "html"},
        {L"Label", L"textcolor", L"#FFFF0000",
         [](CControlUI& c) { return dynamic_cast<CLabelUI&>(c).GetTextColor() == 0xFFFF0000u; }, "textcolor"},
        {L"Button", L"hotimage", L"hot.png",
         [](CControlUI& c) { return dynamic_cast<CButtonUI&>(c).GetHotImage() == L"hot.png"; }, "hotimage"},
        {L"Button", L"pushedtextcolor", L"#FF0000FF",
         [](CControlUI& c) { return dynamic_cast<CButtonUI&>(c).GetPushedTextColor() == 0xFF0000FFu; }, "pushed colour"},
        {L"Button", L"focusedfont", L"2",
         [](CControlUI& c) { return dynamic_cast<CButtonUI&>(c).GetFocusedFont() == 2; }, "focused font"},
        {L"TileLayout", L"columns", L"3", [](CControlUI& c) { return dynamic_cast<CTileLayoutUI&>(c).GetColumns() == 3; },
         "columns"},
    };
    for (const auto& c : cases) {
        const std::wstring xml = std::wstring(L"<") + c.element + L" " + c.name + L"=\"" + c.value + L"\"/>";
        std::unique_ptr<CControlUI> control(CDialogBuilder().Create(xml.c_str()));
        ASSERT_NE(control, nullptr) << c.what;
        EXPECT_TRUE(c.holds(*control)) << c.what;
        EXPECT_EQ(control->GetCustomAttribute(c.name), nullptr) << c.what;
    }
}

TEST(StandardAttributes, InvalidSizesAreRefused) {
    CControlUI control;
    control.SetFixedWidth(30);
    control.SetFixedWidth(-5);
    EXPECT_EQ(control.GetFixedWidth(), 30);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    control.SetFixedHeight(-2);
    EXPECT_EQ(control.GetFixedHeight(), -2);
}

TEST(Interfaces, ControlsAnswerTheirClassAndBaseInterfaces) {
    const struct {
        const wchar_t* element;
        std::vector<const wchar_t*> answers;
        std::vector<const wchar_t*> refuses;
    } cases[] = {
        {L"Control", {L"Control", L"control"}, {L"Label", L"Container"}},
        {L"Label", {L"Label", L"Control"}, {L"Text", L"Button"}},
        {L"Text", {L"Text", L"LABEL", L"Control"}, {L"Button"}},
        {L"Button", {L"Button", L"Label", L"Control"}, {L"Text", L"Option"}},
        {L"VerticalLayout", {L"VerticalLayout", L"Container", L"Control"}, {L"HorizontalLayout"}},
        {L"TabLayout", {L"TabLayout", L"Container"}, {L"VerticalLayout"}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CControlUI> control(CDialogBuilder().Create((std::wstring(L"<") + c.element + L"/>").c_str()));
        ASSERT_NE(control, nullptr) << c.element;
        for (const wchar_t* name : c.answers) EXPECT_NE(control->GetInterface(name), nullptr) << c.element << " " << name;
        for (const wchar_t* name : c.refuses) EXPECT_EQ(control->GetInterface(name), nullptr) << c.element << " " << name;
    }
    // The interface pointer is the class object, so a cast of it agrees with dynamic_cast.
    std::unique_ptr<CControlUI> tab(CDialogBuilder().Create(L"<TabLayout/>"));
    EXPECT_EQ(static_cast<CContainerUI*>(tab->GetInterface(L"Container")), dynamic_cast<CContainerUI*>(tab.get()));
}

} // namespace

namespace {

TEST(KitStrings, FormatUsesTheWindowsConversionsAndRefusalKeepsTheText) {
    CDuiString s(L"old");
    EXPECT_EQ(s.Format(L"%s=%d", CDuiString(L"iPercent"), 40), 11);
    EXPECT_EQ(s, L"iPercent=40");
    EXPECT_EQ(s.Format(L"%s %n", L"x"), -1);
    EXPECT_EQ(s, L"iPercent=40");

    const struct {
        const wchar_t* a;
        const wchar_t* b;
        int sign;
    } comparisons[] = {{L"btn_key_a", L"BTN_KEY_A", 0}, {L"abc", L"abd", -1}, {L"abc", L"ab", 1}, {L"", nullptr, 0}};
    for (const auto& c : comparisons) {
        const int r = CDuiString(c.a).CompareNoCase(c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << CDuiString(c.a).GetLength();
    }
    CDuiString path(L"  UI\\device\\fenk\\x.png \r\n");
    path.Trim();
    EXPECT_EQ(path.Replace(L"\\", L"/"), 3);
    EXPECT_EQ(path, L"UI/device/fenk/x.png");
    EXPECT_EQ(path.Left(2), L"UI");
    EXPECT_EQ(path.Right(5), L"x.png");
    EXPECT_EQ(path.Mid(3, 6), L"device");
    EXPECT_EQ(path.Mid(99), L"");
    EXPECT_EQ(path.Left(path.GetLength() - 4), L"UI/device/fenk/x");
    EXPECT_EQ(path.ReverseFind(L'/'), 14);
    EXPECT_EQ(path.GetAt(99), L'\0');
}

} // namespace
