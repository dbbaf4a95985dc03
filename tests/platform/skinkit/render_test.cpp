// Drawing the plain kit: a small dialog against its golden picture, with checks at chosen pixels, and
// the text engine's measuring, alignment and markup.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "TempDir.h"
#include "canvas.h"
#include "kit_window.h"
#include "skin_files.h"
#include "win32/text.h"

using namespace DuiLib;
using skintest::TestWindow;

namespace {

constexpr uint32_t kBorder = 0xFF2060C0, kBack = 0xFFF4F6F8, kIcon = 0xFFFF8800, kButton = 0xFF1D3F73;

const wchar_t kDialog[] = LR"(<?xml version="1.0" encoding="utf-8"?>
<Window size="160,112" defaultfontcolor="#FF202020">
  <Font id="0" name="Microsoft YaHei" size="13" default="true"/>
  <Font id="1" name="Arial" size="12" bold="true"/>
  <VerticalLayout name="root" bkcolor="#FFF4F6F8" bordercolor="#FF2060C0" bordersize="2" inset="8,6,8,6" childpadding="4">
    <HorizontalLayout height="20">
      <Control name="icon" width="16" bkimage="file='UI\icon.png' dest='0,2,16,18'"/>
      <Label name="title" text="Settings" font="1" textpadding="4,0,0,0"/>
    </HorizontalLayout>
    <Label name="cjk" height="18" text="设置 中文" textcolor="#FF000000"/>
    <Label name="html" height="18" showhtml="true" text="&lt;b&gt;Bold&lt;/b&gt; &lt;c #FF0000&gt;red&lt;/c&gt; text"/>
    <Control height="6" bkcolor="#FFDDEEFF" borderround="6,6" bordercolor="#FF2060C0" bordersize="1"/>
    <HorizontalLayout height="22">
      <Control/>
      <Button name="ok" width="60" text="OK" normalimage="file='UI/button.png' corner='3,3,3,3'" textcolor="#FFFFFFFF"/>
    </HorizontalLayout>
  </VerticalLayout>
</Window>)";

std::string Utf8(const wchar_t* text) {
    return platform::win32::WideToUtf8(text);
}

bool IsRed(uint32_t p) {
    return ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90;
}

bool IsWhite(uint32_t p) {
    return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
}

// Share of pixels whose channels differ by more than `tolerance` between the canvas and a PNG file.
double DifferingShare(const platform::gdi::ImageDC& canvas, const std::string& png, int tolerance) {
    cairo_surface_t* golden = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(golden) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width(golden) != canvas.width() ||
        cairo_image_surface_get_height(golden) != canvas.height()) {
        cairo_surface_destroy(golden);
        return 1.0;
    }
    platform::gdi::ImageDC other(canvas.width(), canvas.height());
    cairo_t* cr = other.cairo();
    cairo_set_source_surface(cr, golden, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_surface_destroy(golden);
    int differing = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (!skintest::Near(canvas.PixelAt(x, y), other.PixelAt(x, y), tolerance)) ++differing;
    return static_cast<double>(differing) / (canvas.width() * canvas.height());
}

class Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        skintest::WriteZip((dir / "skin.dll").string(),
                           {
                               {"dialog.xml", Utf8(kDialog)},
                               {"UI/icon.png", skintest::MakePng(16, 16, skintest::Solid(kIcon))},
                               {"UI/button.png", skintest::MakePng(9, 9,
                                                                   [](int x, int y) {
                                                                       const bool edge = x == 0 || y == 0 || x == 8 || y == 8;
                                                                       return edge ? 0xFF0A1F40u : kButton;
                                                                   })},
                           });
        CPaintManagerUI::SetResourceType(2);
        CPaintManagerUI::SetResourcePath(dir.wstr().c_str());
        ASSERT_TRUE(CPaintManagerUI::SetResourceZip(L"skin.dll"));
    }
    testing_support::TempDir dir;
};

TEST_F(Dialog, RendersLikeItsGoldenPictureWithTextBorderAndImagesInPlace) {
    skintest::Scene scene(160, 112);
    ASSERT_NE(scene.Load(L"dialog.xml"), nullptr);
    ASSERT_EQ(scene.pm.GetInitSize().cx, 160);
    scene.Render();

    EXPECT_TRUE(skintest::Near(scene.Pixel(0, 0), kBorder));
    EXPECT_TRUE(skintest::Near(scene.Pixel(1, 50), kBorder));
    EXPECT_TRUE(skintest::Near(scene.Pixel(159, 111), kBorder));
    EXPECT_TRUE(skintest::Near(scene.Pixel(4, 4), kBack));
    EXPECT_TRUE(skintest::Near(scene.Pixel(16, 16), kIcon));
    EXPECT_TRUE(skintest::Near(scene.Pixel(8, 8), kIcon));
    EXPECT_TRUE(skintest::Near(scene.Pixel(16, 7), kBack));
    EXPECT_GT(scene.Count(scene.Find(L"title")->GetPos(), skintest::IsDark), 25);
    EXPECT_GT(scene.Count(scene.Find(L"cjk")->GetPos(), skintest::IsDark), 40);
    const RECT html = scene.Find(L"html")->GetPos();
    EXPECT_GT(scene.Count(html, IsRed), 8);
    EXPECT_GT(scene.Count(html, skintest::IsDark), 25);
    const RECT ok = scene.Find(L"ok")->GetPos();
    EXPECT_TRUE(skintest::Near(scene.Pixel(ok.left + 4, ok.top + 4), kButton));
    EXPECT_TRUE(skintest::Near(scene.Pixel(ok.left, ok.top + 4), 0xFF0A1F40));
    EXPECT_GT(scene.Count(ok, IsWhite), 10);

    const std::string golden = std::string(SKINKIT_GOLDEN_DIR) + "/dialog.png";
    if (std::getenv("SKINKIT_UPDATE_GOLDEN")) {
        ASSERT_TRUE(scene.canvas.WritePng(golden));
    }
    EXPECT_LT(DifferingShare(scene.canvas, golden, 40), 0.01) << "compare with " << golden;
}

TEST_F(Dialog, InlineLayoutAndPngFileRenderTheSamePixels) {
    skintest::Scene fromZip(160, 112), inline_(160, 112);
    ASSERT_NE(fromZip.Load(L"dialog.xml"), nullptr);
    ASSERT_NE(inline_.Load(kDialog), nullptr);
    fromZip.Render();
    inline_.Render();
    const std::string png = (dir / "inline.png").string();
    ASSERT_TRUE(RenderToPng(inline_.pm, SIZE{0, 0}, png));
    EXPECT_EQ(DifferingShare(fromZip.canvas, png, 0), 0.0);
}

TEST(Borders, StylesSidesAndColoursDrawWhereTheySay) {
    // A 2-pixel border dashes in multiples of its width: over 48 pixels of the top edge.
    const struct {
        int style;
        int covered;
    } styles[] = {{0, 48}, {1, 36}, {2, 24}, {3, 32}, {4, 30}};
    for (const auto& c : styles) {
        skintest::Scene scene(60, 20);
        const std::wstring xml = L"<Control bordercolor='#FFFF0000' bordersize='2' borderstyle='" + std::to_wstring(c.style) + L"'/>";
        ASSERT_NE(scene.Load(xml.c_str()), nullptr);
        scene.Render();
        EXPECT_EQ(scene.Count(RECT{1, 1, 49, 2}, [](uint32_t p) { return (p >> 24) > 128; }), c.covered) << c.style;
        EXPECT_EQ(scene.Pixel(30, 10), 0u) << c.style;
    }
    skintest::Scene scene(20, 20);
    ASSERT_NE(scene.Load(L"<Control bkcolor='#FF00FF00' bordercolor='#FF0000FF' bordersize='1,0,3,0'/>"), nullptr);
    scene.Render();
    EXPECT_TRUE(skintest::Near(scene.Pixel(0, 10), 0xFF0000FF));
    EXPECT_TRUE(skintest::Near(scene.Pixel(1, 10), 0xFF00FF00));
    EXPECT_TRUE(skintest::Near(scene.Pixel(10, 0), 0xFF00FF00));
    EXPECT_TRUE(skintest::Near(scene.Pixel(17, 10), 0xFF0000FF));
    EXPECT_TRUE(skintest::Near(scene.Pixel(16, 10), 0xFF00FF00));
    // A colour of 0 is no border; a translucent background blends.
    skintest::Scene none(20, 20);
    ASSERT_NE(none.Load(L"<Control bkcolor='#80FF0000' bordersize='3'/>"), nullptr);
    none.Render();
    EXPECT_TRUE(skintest::Near(none.Pixel(0, 0), 0x80FF0000));
}

// Text measured with DT_CALCRECT is exactly the extent that drawing covers.
TEST(Text, MeasuringAndDrawingAgree) {
    skintest::Scene scene(200, 80);
    scene.pm.AddFont(0, L"Arial", 16, false, false, false, true);
    const struct {
        const wchar_t* text;
        bool html;
    } cases[] = {{L"Hello, world", false}, {L"\u8BBE\u7F6E\u6587\u5B57", false}, {L"<b>Bold</b> and <n>two lines", true}};
    for (const auto& c : cases) {
        RECT measured{10, 10, 190, 70};
        int links = -1;
        if (c.html) CRenderEngine::DrawHtmlText(scene.canvas.dc(), &scene.pm, measured, c.text, 0, nullptr, nullptr, links, 0, DT_CALCRECT);
        else CRenderEngine::DrawText(scene.canvas.dc(), &scene.pm, measured, c.text, 0, 0, DT_CALCRECT | DT_SINGLELINE);
        RECT onPaintDc = measured;
        if (!c.html) {
            CRenderEngine::DrawText(scene.pm.GetPaintDC(), &scene.pm, onPaintDc, c.text, 0, 0, DT_CALCRECT | DT_SINGLELINE);
            EXPECT_EQ(onPaintDc.right, measured.right);
            EXPECT_EQ(onPaintDc.bottom, measured.bottom);
        }
        ASSERT_GT(measured.right - measured.left, 10);
        ASSERT_GT(measured.bottom - measured.top, 10);
        if (c.html) {
            EXPECT_EQ(links, 0);
        }
        EXPECT_EQ(scene.Count(RECT{0, 0, 200, 80}, [](uint32_t p) { return p != 0; }), 0) << "measuring draws nothing";
        RECT draw = measured;
        if (c.html) CRenderEngine::DrawHtmlText(scene.canvas.dc(), &scene.pm, draw, c.text, 0xFF000000, nullptr, nullptr, links, 0, 0);
        else CRenderEngine::DrawText(scene.canvas.dc(), &scene.pm, draw, c.text, 0xFF000000, 0, DT_SINGLELINE);
        const int inside = scene.Count(measured, [](uint32_t p) { return p != 0; });
        EXPECT_GT(inside, 20);
        EXPECT_EQ(scene.Count(RECT{0, 0, 200, 80}, [](uint32_t p) { return p != 0; }), inside) << "ink outside";
        scene.canvas.Clear(0);
    }
    RECT oneLine{0, 0, 60, 80}, wrapped{0, 0, 60, 80};
    CRenderEngine::DrawText(scene.canvas.dc(), &scene.pm, oneLine, L"one two three four", 0, 0, DT_CALCRECT | DT_SINGLELINE);
    CRenderEngine::DrawText(scene.canvas.dc(), &scene.pm, wrapped, L"one two three four", 0, 0, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GT(oneLine.right, 60);
    EXPECT_LE(wrapped.right, 60);
    EXPECT_GE(wrapped.bottom, 2 * oneLine.bottom);
}

TEST(Text, AlignmentEllipsisAndColoursFollowTheStyle) {
    struct Case {
        const char* what;
        UINT style;
        RECT ink; // where all the ink must be (inside the 200 x 40 rectangle at 0,0)
    };
    const Case cases[] = {
        {"left", DT_SINGLELINE | DT_VCENTER, {0, 0, 100, 40}},
        {"right", DT_SINGLELINE | DT_VCENTER | DT_RIGHT, {100, 0, 200, 40}},
        {"centre", DT_SINGLELINE | DT_VCENTER | DT_CENTER, {50, 0, 150, 40}},
        {"bottom", DT_SINGLELINE | DT_BOTTOM, {0, 20, 100, 40}},
    };
    for (const auto& c : cases) {
        skintest::Scene scene(200, 40);
        scene.pm.SetDefaultFontColor(0xFF00FF00);
        RECT rc{0, 0, 200, 40};
        CRenderEngine::DrawText(scene.canvas.dc(), &scene.pm, rc, L"Ab", 0, -1, c.style);
        const int all = scene.Count(RECT{0, 0, 200, 40}, [](uint32_t p) { return p != 0; });
        EXPECT_GT(all, 10) << c.what;
        EXPECT_EQ(scene.Count(c.ink, [](uint32_t p) { return p != 0; }), all) << c.what;
        EXPECT_GT(scene.Count(c.ink, [](uint32_t p) { return (p & 0x00FFFFFF) == 0x0000FF00; }), 0) << c.what;
    }
    skintest::Scene scene(200, 40);
    RECT rc{10, 0, 60, 40};
    CRenderEngine::DrawText(scene.canvas.dc(), &scene.pm, rc, L"A very long line of text", 0xFF000000, -1,
                            DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    EXPECT_EQ(scene.Count(RECT{60, 0, 200, 40}, [](uint32_t p) { return p != 0; }), 0);
    EXPECT_GT(scene.Count(RECT{40, 0, 60, 40}, [](uint32_t p) { return p != 0; }), 0);
}

TEST(Text, DisabledLabelsUseTheirDisabledColour) {
    skintest::Scene scene(100, 30);
    ASSERT_NE(scene.Load(L"<Window disabledfontcolor='#FF0000FF'><Label name='l' text='Off' enabled='false'/></Window>"), nullptr);
    skintest::TextRecorder recorder;
    scene.Render();
    ASSERT_EQ(recorder.records.size(), 1u);
    EXPECT_EQ(recorder.records[0].dwColor, 0xFF0000FFu);
    EXPECT_EQ(recorder.records[0].uStyle, static_cast<UINT>(DT_VCENTER | DT_SINGLELINE));
}

// Shaped texts are kept between paints: a control whose text, font or width changes must paint what a
// control made with the new value paints, never the layout it had before.
TEST(Text, KeptLayoutsFollowChangesOfTextFontAndWidth) {
    const auto layout = [](const std::wstring& label) {
        return L"<Window size='200,30'><Font id='0' name='Arial' size='14' default='true'/>"
               L"<Font id='1' name='Arial' size='18' bold='true'/><HorizontalLayout bkcolor='#FFFFFFFF'>" +
               label + L"<Control/></HorizontalLayout></Window>";
    };
    const std::wstring before = L"<Label name='l' width='150' endellipsis='true' text='Apply these settings now'/>";
    const struct {
        const char* what;
        std::function<void(CLabelUI*)> change;
        std::wstring madeWith;
    } cases[] = {
        {"text", [](CLabelUI* l) { l->SetText(L"Apply all settings"); },
         L"<Label name='l' width='150' endellipsis='true' text='Apply all settings'/>"},
        {"font", [](CLabelUI* l) { l->SetFont(1); },
         L"<Label name='l' width='150' endellipsis='true' font='1' text='Apply these settings now'/>"},
        {"width", [](CLabelUI* l) { l->SetFixedWidth(70); },
         L"<Label name='l' width='70' endellipsis='true' text='Apply these settings now'/>"},
    };
    const auto pixels = [](const skintest::Scene& scene) {
        std::vector<uint32_t> out;
        for (int y = 0; y < scene.canvas.height(); ++y)
            for (int x = 0; x < scene.canvas.width(); ++x)
                out.push_back(scene.Pixel(x, y));
        return out;
    };
    for (const auto& c : cases) {
        skintest::Scene changed(200, 30), made(200, 30);
        ASSERT_NE(changed.Load(layout(before).c_str()), nullptr) << c.what;
        ASSERT_NE(made.Load(layout(c.madeWith).c_str()), nullptr) << c.what;
        // The control made with the new value paints first, so a kept layout of the wrong size or
        // text would show in the changed control's first paint already.
        made.Render();
        changed.Render();
        const std::vector<uint32_t> old = pixels(changed);
        c.change(changed.FindAs<CLabelUI>(L"l"));
        changed.Render();
        EXPECT_NE(pixels(changed), old) << c.what << ": the change shows";
        EXPECT_EQ(pixels(changed), pixels(made)) << c.what;
    }
    // The same text measured in narrower and narrower boxes is shortened to fit each.
    skintest::Scene scene(200, 30);
    scene.pm.AddFont(0, L"Arial", 14, false, false, false, true);
    int previous = 1000;
    for (const int width : {190, 120, 60}) {
        RECT rc{0, 0, width, 30};
        CRenderEngine::DrawText(scene.canvas.dc(), &scene.pm, rc, L"Apply these settings to every profile", 0, 0,
                                DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
        EXPECT_LE(rc.right, width);
        EXPECT_LT(rc.right, previous);
        previous = rc.right;
    }
}

// A repaint of a damaged rectangle leaves the window exactly as a full paint does, whether the root's
// background covers the damage (nothing is cleared first) or not (the damage is cleared).
class PartialRepaint : public ::testing::Test, public skintest::KitFixtureBase {
protected:
    void SetUp() override {
        skintest::WriteZip((dir / "skin.dll").string(),
                           {{"UI/band.png", skintest::MakePng(8, 8, [](int x, int y) {
                                 return 0xFF000000u | uint32_t(x * 30) << 16 | uint32_t(y * 30) << 8 | 0x40u;
                             })}});
        CPaintManagerUI::SetResourceType(2);
        CPaintManagerUI::SetResourcePath(dir.wstr().c_str());
        ASSERT_TRUE(CPaintManagerUI::SetResourceZip(L"skin.dll"));
    }
    testing_support::TempDir dir;
};

TEST_F(PartialRepaint, PaintsTheDamageAsAFullPaintDoes) {
    const struct {
        const char* what;
        const wchar_t* root;
    } cases[] = {
        {"opaque root", L"bkcolor='#FFF4F6F8'"},
        {"translucent root", L"bkcolor='#80F4F6F8'"},
        {"rounded root", L"bkcolor='#FFF4F6F8' borderround='12,12'"},
        {"no background", L""},
    };
    for (const auto& c : cases) {
        const std::wstring layout =
            std::wstring(L"<Window size='120,80'><Font id='0' name='Arial' size='13' default='true'/>"
                         L"<VerticalLayout name='root' ") +
            c.root +
            L"><Control height='30' bkimage='UI/band.png'/><Label height='20' text='Partial repaint' "
            L"bkcolor='#60FF8800'/><Control/></VerticalLayout></Window>";
        TestWindow window(layout, skintest::NewLog());
        const HWND hwnd = window.Make();
        ASSERT_NE(hwnd, nullptr) << c.what;
        ASSERT_TRUE(host.PumpUntilIdle());
        platform::gdi::ImageDC* buffer = host.GetBackBuffer(hwnd);
        ASSERT_NE(buffer, nullptr) << c.what;
        std::vector<uint32_t> full;
        for (int y = 0; y < buffer->height(); ++y)
            for (int x = 0; x < buffer->width(); ++x)
                full.push_back(buffer->PixelAt(x, y));
        // Stale pixels in the damage, across the picture, the text and the empty part.
        const RECT damage{10, 12, 90, 70};
        cairo_t* cr = buffer->cairo();
        cairo_save(cr);
        cairo_rectangle(cr, damage.left, damage.top, damage.right - damage.left, damage.bottom - damage.top);
        cairo_set_source_rgba(cr, 0.9, 0.1, 0.5, 0.7);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_fill(cr);
        cairo_restore(cr);
        InvalidateRect(hwnd, &damage, FALSE);
        UpdateWindow(hwnd);
        std::vector<uint32_t> partial;
        for (int y = 0; y < buffer->height(); ++y)
            for (int x = 0; x < buffer->width(); ++x)
                partial.push_back(buffer->PixelAt(x, y));
        EXPECT_EQ(partial, full) << c.what;
        DestroyWindow(hwnd);
        ASSERT_TRUE(host.PumpUntilIdle());
    }
}

} // namespace
