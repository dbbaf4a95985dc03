// Hue, saturation and value conversions, and the colour swatch's tick, border and rounded patch.
#include <gtest/gtest.h>

#include <gdiplus.h>

#include <string>

#include "canvas.h"
#include "controls/ColorOptionUI.h"
#include "controls/ColorSpace.h"
#include "keymap/ControlRegistry.h"

using namespace DuiLib;

namespace {

TEST(ColorSpace, HsvToRgbGivesTheSystemsRedLowColours) {
    const struct {
        float h, s, v;
        COLORREF expected;
    } cases[] = {
        {0, 1, 1, 0x0000FF},    {120, 1, 1, 0x00FF00}, {240, 1, 0.5f, 0x800000},
        {0, 0, 0.5f, 0x808080}, {60, 1, 1, 0x00FFFF},  {180, 1, 1, 0xFFFF00},
        {300, 1, 1, 0xFF00FF},  {359, 1, 1, 0x0400FF}, {30, 0.5f, 1, 0x80BFFF},
        {0, 0, 0, 0x000000},    {0, 0, 1, 0xFFFFFF},   {360, 1, 1, 0x000000}, // a full turn is no sector
    };
    for (const auto& c : cases)
        EXPECT_EQ(HSVtoRGB(c.h, c.s, c.v), c.expected) << c.h << "/" << c.s << "/" << c.v;
}

TEST(ColorSpace, RgbToHsvResolvesTiesAndGreys) {
    const struct {
        COLORREF color;
        float h, s, v;
    } cases[] = {
        {0xFF00FF, 300, 1, 1}, {0x808080, 0, 0, 0.50196f},  {0x0000FF, 0, 1, 1},
        {0x00FFFF, 60, 1, 1},  {0xFFFF00, 180, 1, 1},       {0xFF0000, 240, 1, 1},
        {0x000000, 0, 0, 0},   {0x8000FF, 329.8824f, 1, 1}, {0x00FF00, 120, 1, 1},
    };
    for (const auto& c : cases) {
        float h = -1, s = -1, v = -1;
        RGBtoHSV(c.color, h, s, v);
        EXPECT_NEAR(h, c.h, 0.01) << std::hex << c.color;
        EXPECT_NEAR(s, c.s, 0.001) << std::hex << c.color;
        EXPECT_NEAR(v, c.v, 0.001) << std::hex << c.color;
    }
}

TEST(ColorSpace, ConversionsRoundTripOnSaturatedColours) {
    for (int hue = 0; hue < 360; hue += 15) {
        const COLORREF rgb = HSVtoRGB(float(hue), 1, 1);
        float h, s, v;
        RGBtoHSV(rgb, h, s, v);
        EXPECT_NEAR(h, hue, 1.0) << hue;
        EXPECT_EQ(HSVtoRGB(h, s, v), rgb) << hue;
    }
}

class ColorSwatch : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterCustomControls(); }

    CColorOptionUI* Load(const std::wstring& attributes) {
        const std::wstring xml = L"<HorizontalLayout><ColorOption name='swatch' width='40' height='30' " +
                                 attributes +
                                 L"/><Control/>"
                                 L"</HorizontalLayout>";
        if (!scene.Load(xml.c_str())) return nullptr;
        return scene.FindAs<CColorOptionUI>(L"swatch");
    }

    skintest::Scene scene{80, 40};
};

TEST_F(ColorSwatch, TickIsTheDarkerComplementAndBorderTheDarkerShade) {
    const struct {
        DWORD bk;
        DWORD tick;
        DWORD border;
    } cases[] = {
        {0xFFFF0000, 0xFF00E6E6, 0xFFE60000},
        {0xFF00FF00, 0xFFE600E6, 0xFF00E600},
        // Hue 180 turned by half lands on 360: taken as 0 again, not as a missing sector.
        {0xFFFFFF00, 0xFF0000E6, 0xFFE6E600},
        // Black cannot get darker: the value stays at 0.
        {0xFF000000, 0xFF000000, 0xFF000000},
    };
    for (const auto& c : cases) {
        wchar_t colour[16];
        swprintf(colour, 16, L"#%08X", c.bk);
        CColorOptionUI* swatch =
            Load(std::wstring(L"bkcolor='") + colour + L"' borderround='8,8' bordersize='1'");
        ASSERT_NE(swatch, nullptr);
        skintest::TextRecorder texts;
        scene.Render();
        ASSERT_EQ(texts.records.size(), 1u) << std::hex << c.bk;
        EXPECT_EQ(std::wstring(texts.records[0].sText.GetData()), L"\u221A");
        EXPECT_EQ(texts.records[0].dwColor, c.tick) << std::hex << c.bk;
        EXPECT_EQ(swatch->GetComputedBorderColor(), c.border) << std::hex << c.bk;
    }
}

TEST_F(ColorSwatch, PaintsARoundedPatchAndAnOpenBorderPath) {
    CColorOptionUI* swatch = Load(L"bkcolor='#FF3366CC' borderround='8,8' bordersize='2' borderstyle='1'");
    ASSERT_NE(swatch, nullptr);
    Gdiplus::DrawRecording recording;
    scene.Render();
    std::vector<Gdiplus::DrawRecord> paths, borders;
    for (const auto& r : recording.records) {
        if (r.op == Gdiplus::DrawOp::FillPath) paths.push_back(r);
        if (r.op == Gdiplus::DrawOp::DrawPath && r.pen->width == 2 &&
            r.pen->dashStyle == Gdiplus::DashStyleDash)
            borders.push_back(r);
    }
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].brushColor, 0xFF3366CCu);
    EXPECT_EQ(paths[0].smoothingMode, Gdiplus::SmoothingModeAntiAlias);
    ASSERT_EQ(paths[0].figures.size(), 1u);
    EXPECT_TRUE(paths[0].figures[0].closed);
    ASSERT_EQ(borders.size(), 1u);
    EXPECT_EQ(borders[0].pen->color, swatch->GetComputedBorderColor());
    ASSERT_EQ(borders[0].figures.size(), 1u);
    EXPECT_FALSE(borders[0].figures[0].closed);
    // The border starts one pixel up and left of the item, after the corner radius.
    const RECT rc = swatch->GetPos();
    EXPECT_EQ(borders[0].figures[0].segments.front().from.X, rc.left - 1 + 4);
    EXPECT_EQ(borders[0].figures[0].segments.front().from.Y, rc.top - 1);
    // The patch itself covers the swatch.
    EXPECT_TRUE(skintest::Near(scene.Pixel(rc.left + 4, rc.top + 15), 0xFF3366CC));
}

TEST_F(ColorSwatch, NoBackgroundColourMeansNoBorder) {
    CColorOptionUI* swatch = Load(L"borderround='8,8' bordersize='3'");
    ASSERT_NE(swatch, nullptr);
    Gdiplus::DrawRecording recording;
    scene.Render();
    for (const auto& r : recording.records)
        EXPECT_FALSE(r.op == Gdiplus::DrawOp::DrawPath && r.pen->width == 3) << "a border was drawn";
    EXPECT_EQ(swatch->GetComputedBorderColor(), 0u);
}

TEST_F(ColorSwatch, ASelectedSwatchKeepsItsTickColourUnlessTheSkinGivesOne) {
    CColorOptionUI* swatch = Load(L"bkcolor='#FFFF0000' selected='true'");
    ASSERT_NE(swatch, nullptr);
    ASSERT_TRUE(swatch->IsSelected());
    {
        skintest::TextRecorder texts;
        scene.Render();
        ASSERT_EQ(texts.records.size(), 1u);
        EXPECT_EQ(texts.records[0].dwColor, 0xFF00E6E6u);
    }
    swatch->SetSelectedTextColor(0xFF123456);
    skintest::TextRecorder texts;
    scene.Render();
    ASSERT_EQ(texts.records.size(), 1u);
    EXPECT_EQ(texts.records[0].dwColor, 0xFF123456u);
}

} // namespace
