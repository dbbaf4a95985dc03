// The percent grid shared by the curve pictures: percent to pixel and back, truncation toward zero,
// an empty grid, point packing and the attribute texts.
#include <gtest/gtest.h>

#include "controls/CurveGeometry.h"

namespace {

using curve::Grid;

TEST(PercentGrid, DefaultGridPutsFiftyPercentAt135RightAnd99Up) {
    const Grid grid{POINT{5, 214}};
    EXPECT_EQ(grid.Width(), 270);
    EXPECT_EQ(grid.Height(), 198);
    const struct {
        int vx, vy;
        LONG px, py;
    } cases[] = {
        {50, 50, 5 + 135, 214 - 99},   {0, 0, 5, 214}, {100, 100, 275, 16}, {30, 30, 5 + 81, 214 - 59},
        {-10, 110, 5 - 27, 214 - 217},
    };
    for (const auto& c : cases) {
        const POINT p = curve::PercentToPixel(grid, c.vx, c.vy);
        EXPECT_EQ(p.x, c.px) << c.vx << "," << c.vy;
        EXPECT_EQ(p.y, c.py) << c.vx << "," << c.vy;
    }
}

TEST(PercentGrid, PixelToPercentTruncatesTowardZeroWithoutClamping) {
    const Grid grid{POINT{10, 208}};
    const struct {
        LONG px, py;
        int vx, vy;
    } cases[] = {
        {10 + 135, 208 - 99, 50, 50},    {10 + 2, 208 - 1, 0, 0}, // 0.74 % and 0.5 %
        {10 - 2, 208 + 1, 0, 0},       // left of and below the origin: -0.74 % truncates to 0
        {10 - 30, 208 + 30, -11, -15}, // further out stays negative for the clamp to deal with
        {10 + 300, 208 - 250, 111, 126},
    };
    for (const auto& c : cases) {
        const auto [x, y] = curve::PixelToPercent(grid, POINT{c.px, c.py});
        EXPECT_EQ(x, c.vx) << c.px << "," << c.py;
        EXPECT_EQ(y, c.vy) << c.px << "," << c.py;
    }
}

TEST(PercentGrid, AnEmptyGridNeverDivides) {
    for (const Grid& grid :
         {Grid{POINT{0, 100}, 0, 30, 22}, Grid{POINT{0, 100}, 9, 0, 22}, Grid{POINT{0, 100}, 9, 30, 0}}) {
        const auto [x, y] = curve::PixelToPercent(grid, POINT{50, 20});
        EXPECT_EQ(x, grid.Width() == 0 ? 0 : 18);
        EXPECT_EQ(y, grid.Height() == 0 ? 0 : 40);
    }
}

TEST(PointPacking, YHighXLowAndBack) {
    EXPECT_EQ(curve::PackPoint(30, 70), LPARAM((70 << 16) | 30));
    EXPECT_EQ(curve::PackPoint(0, 0), 0);
    EXPECT_EQ(curve::PackPoint(-1, 2), LPARAM((2 << 16) | 0xFFFF));
    for (const auto& [x, y] : {std::pair{30, 70}, std::pair{-5, 120}, std::pair{100, -100}}) {
        EXPECT_EQ(curve::UnpackPoint(curve::PackPoint(x, y)), std::pair(x, y));
    }
}

TEST(AttributeText, PointIsNumberSeparatorNumber) {
    const struct {
        const wchar_t* text;
        bool ok;
        int x, y;
    } cases[] = {
        {L"30,70", true, 30, 70}, {L"-5;120", true, -5, 120}, {L"0 100", true, 0, 100}, {L"30", false, 0, 0},
        {L"", false, 0, 0},       {L"a,b", false, 0, 0},      {L"30,", false, 0, 0},
    };
    for (const auto& c : cases) {
        int x = 0, y = 0;
        EXPECT_EQ(curve::ParsePoint(c.text, x, y), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(x, c.x) << c.text;
            EXPECT_EQ(y, c.y) << c.text;
        }
    }
    int x = 0, y = 0;
    EXPECT_FALSE(curve::ParsePoint(nullptr, x, y));
}

TEST(AttributeText, ColourIsHexadecimalArgbAfterBlanksAndOneHash) {
    EXPECT_EQ(curve::ParseColor(L"#FFFC5800"), 0xFFFC5800u);
    EXPECT_EQ(curve::ParseColor(L"  #88e3e3e3"), 0x88E3E3E3u);
    EXPECT_EQ(curve::ParseColor(L"FF000000"), 0xFF000000u);
    EXPECT_EQ(curve::ParseColor(L"#FFFFFF"), 0x00FFFFFFu); // six digits: no alpha
    EXPECT_EQ(curve::ParseColor(L""), 0u);
    EXPECT_TRUE(curve::IsTrue(L"TRUE"));
    EXPECT_FALSE(curve::IsTrue(L"yes"));
}

} // namespace
