// Image descriptions, decoding, the picture cache and DrawImage geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TempDir.h"
#include "canvas.h"
#include "skin_files.h"

using namespace DuiLib;

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00, kWhite = 0xFFFFFFFF;

class Images : public ::testing::Test {
protected:
    void SetUp() override {
        skintest::WriteZip(
            (dir / "skin.dll").string(),
            {
                {"UI/strip.png", skintest::MakePng(4, 2, [](int x, int) { return x < 2 ? kRed : kBlue; })},
                {"UI/frame.png",
                 skintest::MakePng(6, 6, [](int x, int y) { return x >= 2 && x < 4 && y >= 2 && y < 4 ? kWhite : kGreen; })},
                {"UI/keyed.png", skintest::MakePng(2, 1, [](int x, int) { return x == 0 ? 0xFFFF00FFu : kGreen; })},
                {"UI/solid.bmp", skintest::MakeBmp(3, 2, skintest::Solid(kBlue))},
                {"UI/photo.jpg", skintest::MakeJpeg(8, 4, skintest::Solid(0xFF808080))},
                {"UI/half.png", skintest::MakePng(2, 2, skintest::Solid(0x80FF0000))},
                {"UI/anim.gif", skintest::MakeTwoFrameGif()},
                {"UI/broken.png", "\x89PNG not really"},
                {"UI/grid.png", skintest::MakePng(9, 9, [](int x, int y) {
                     return uint32_t((0x40 + 0x17 * ((x + y) % 9)) << 24 | (x * 28) << 16 | (y * 28) << 8 | 0x60);
                 })},
            });
        CPaintManagerUI::SetResourceType(2);
        CPaintManagerUI::SetResourcePath(dir.wstr().c_str());
        ASSERT_TRUE(CPaintManagerUI::SetResourceZip(L"skin.dll"));
        ASSERT_NE(scene.Load(L"<VerticalLayout inset='20,20,0,0'><Control name='c'/></VerticalLayout>"), nullptr);
        scene.Render();
        control = scene.Find(L"c");
        scene.canvas.Clear(0);
    }
    bool Draw(const wchar_t* description, const wchar_t* modifier = nullptr) {
        return control->DrawImage(scene.canvas.dc(), description, modifier);
    }

    testing_support::TempDir dir;
    skintest::Scene scene{60, 60};
    CControlUI* control = nullptr;
};

TEST_F(Images, DescriptionsParseToDrawInfo) {
    const TDrawInfo* plain = scene.pm.GetDrawInfo(L"UI\\bk.Main.png", nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->sImageName, L"UI\\bk.Main.png");
    EXPECT_FALSE(plain->bHasDest);
    EXPECT_FALSE(plain->bHasSource);

    const TDrawInfo* trailing = scene.pm.GetDrawInfo(L"file='UI\\ConnectionMode_Wire.png' dest='15,5,35,25' ", nullptr);
    ASSERT_NE(trailing, nullptr);
    EXPECT_EQ(trailing->sImageName, L"UI\\ConnectionMode_Wire.png");
    EXPECT_TRUE(trailing->bHasDest);
    EXPECT_EQ(trailing->rcDest.left, 15);
    EXPECT_EQ(trailing->rcDest.bottom, 25);

    const TDrawInfo* all = scene.pm.GetDrawInfo(
        L"  res='a.png' restype='PNG' dest='1,2,3,4' source='5,6,7,8' corner='1,2,1,2' size='20,30' unknown='x' "
        L"mask='#FFFF00FF' fade='128' hole='true' xtiled='true' ytiled='false'",
        nullptr);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->sImageName, L"a.png");
    EXPECT_EQ(all->sResType, L"PNG");
    EXPECT_EQ(all->rcDest.top, 2);
    EXPECT_EQ(all->rcSource.left, 5);
    EXPECT_EQ(all->rcSource.bottom, 8);
    EXPECT_EQ(all->rcCorner.top, 2);
    EXPECT_EQ(all->sSize, L"20,30");
    EXPECT_EQ(all->dwMask, 0xFFFF00FFu);
    EXPECT_EQ(all->uFade, 128);
    EXPECT_TRUE(all->bHole);
    EXPECT_TRUE(all->bTiledX);
    EXPECT_FALSE(all->bTiledY);

    const TDrawInfo* quoted = scene.pm.GetDrawInfo(L"file=\"b.png\" dest='1,2,3' source='0,0,10,10'", nullptr);
    ASSERT_NE(quoted, nullptr);
    EXPECT_EQ(quoted->sImageName, L"b.png");
    EXPECT_FALSE(quoted->bHasDest); // three numbers are no rectangle
    EXPECT_TRUE(quoted->bHasSource);

    EXPECT_EQ(scene.pm.GetDrawInfo(L"", nullptr), nullptr);
    EXPECT_EQ(scene.pm.GetDrawInfo(nullptr, L"dest='1,1,2,2'"), nullptr);
}

TEST_F(Images, ModifierKeysOverrideTheDescription) {
    const TDrawInfo* info = scene.pm.GetDrawInfo(L"file='a.png' dest='0,0,10,10' fade='20'", L"dest='5,5,6,6'");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->sImageName, L"a.png");
    EXPECT_EQ(info->rcDest.left, 5);
    EXPECT_EQ(info->uFade, 20);
    EXPECT_EQ(scene.pm.GetDrawInfo(L"file='a.png' dest='0,0,10,10' fade='20'", L"dest='5,5,6,6'"), info);
}

TEST_F(Images, DestAndSourcePlaceACellOfAStripRelativeToTheControl) {
    ASSERT_TRUE(Draw(L"file='UI/strip.png' source='2,0,4,2' dest='5,5,15,15'"));
    const struct {
        int x, y;
        uint32_t color;
    } cases[] = {
        {25, 25, kBlue}, {34, 34, kBlue}, {30, 30, kBlue}, {34, 25, kBlue}, {24, 24, 0}, {35, 35, 0}, {5, 5, 0},
    };
    for (const auto& c : cases) EXPECT_TRUE(skintest::Near(scene.Pixel(c.x, c.y), c.color)) << c.x << "," << c.y;
}

TEST_F(Images, WithoutDestThePictureFillsTheControl) {
    ASSERT_TRUE(Draw(L"UI\\strip.png"));
    EXPECT_TRUE(skintest::Near(scene.Pixel(21, 40), kRed));
    EXPECT_TRUE(skintest::Near(scene.Pixel(59, 59), kBlue));
    EXPECT_EQ(scene.Pixel(19, 40), 0u);
}

TEST_F(Images, CornersKeepTheirSizeWhenStretched) {
    ASSERT_TRUE(Draw(L"file='UI/frame.png' corner='2,2,2,2'"));
    for (auto [x, y] : {std::pair{21, 21}, {21, 40}, {40, 21}, {58, 58}, {59, 40}})
        EXPECT_TRUE(skintest::Near(scene.Pixel(x, y), kGreen)) << x << "," << y;
    for (auto [x, y] : {std::pair{22, 40}, {30, 40}, {40, 22}, {57, 57}})
        EXPECT_TRUE(skintest::Near(scene.Pixel(x, y), kWhite)) << x << "," << y;
    // Without corners the border scales with the picture.
    scene.canvas.Clear(0);
    ASSERT_TRUE(Draw(L"UI/frame.png"));
    EXPECT_TRUE(skintest::Near(scene.Pixel(25, 40), kGreen));
}

TEST_F(Images, HoleLeavesTheMiddleEmpty) {
    ASSERT_TRUE(Draw(L"file='UI/frame.png' corner='2,2,2,2' hole='true'"));
    EXPECT_TRUE(skintest::Near(scene.Pixel(21, 21), kGreen));
    EXPECT_EQ(scene.Pixel(40, 40), 0u);
}

TEST_F(Images, MissingOrUndecodablePicturesDrawNothing) {
    for (const wchar_t* description : {L"UI/absent.png", L"file='UI/broken.png'", L"file='' dest='0,0,5,5'", L""}) {
        EXPECT_FALSE(Draw(description));
        EXPECT_EQ(scene.Count(RECT{0, 0, 60, 60}, [](uint32_t p) { return p != 0; }), 0);
    }
    EXPECT_EQ(scene.pm.GetImageEx(L"UI/broken.png"), nullptr);
}

TEST_F(Images, EveryFormatDecodesOnceToItsSize) {
    const struct {
        const wchar_t* name;
        int w, h;
        bool alpha;
        uint32_t corner;
    } cases[] = {
        {L"UI/strip.png", 4, 2, false, kRed},
        {L"UI\\SOLID.BMP", 3, 2, false, kBlue},
        {L"UI/photo.jpg", 8, 4, false, 0xFF808080},
        {L"UI/half.png", 2, 2, true, 0x80FF0000},
    };
    for (const auto& c : cases) {
        const TImageInfo* image = scene.pm.GetImageEx(c.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->nX, c.w);
        EXPECT_EQ(image->nY, c.h);
        EXPECT_EQ(image->bAlpha, c.alpha);
        EXPECT_EQ(image->GetFrameCount(), 1);
        EXPECT_EQ(scene.pm.GetImageEx(c.name), image);
        platform::gdi::ImageDC one(c.w, c.h);
        CRenderEngine::DrawImageFrame(one.dc(), image, 0, RECT{0, 0, c.w, c.h}, RECT{0, 0, c.w, c.h}, RECT{0, 0, 0, 0});
        EXPECT_TRUE(skintest::Near(one.PixelAt(0, 0), c.corner, 4));
    }
}

TEST_F(Images, AnimatedGifKeepsItsFramesAndDelaysAndDrawsItsFirstFrame) {
    const TImageInfo* gif = scene.pm.GetImageEx(L"UI/anim.gif");
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(gif->GetFrameCount(), 2);
    EXPECT_EQ(gif->delays, (std::vector<int>{100, 250}));
    ASSERT_TRUE(Draw(L"UI/anim.gif"));
    EXPECT_TRUE(skintest::Near(scene.Pixel(40, 40), kRed));
    platform::gdi::ImageDC second(1, 1);
    CRenderEngine::DrawImageFrame(second.dc(), gif, 1, RECT{0, 0, 1, 1}, RECT{0, 0, 1, 1}, RECT{0, 0, 0, 0});
    EXPECT_TRUE(skintest::Near(second.PixelAt(0, 0), kBlue));
}

TEST_F(Images, MaskAndFadeChangeWhatIsDrawn) {
    const TImageInfo* plain = scene.pm.GetImageEx(L"UI/keyed.png");
    const TImageInfo* keyed = scene.pm.GetImageEx(L"UI/keyed.png", nullptr, 0xFFFF00FF);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(keyed, nullptr);
    EXPECT_NE(plain, keyed);
    EXPECT_FALSE(plain->bAlpha);
    EXPECT_TRUE(keyed->bAlpha);
    ASSERT_TRUE(Draw(L"file='UI/keyed.png' mask='#FFFF00FF'"));
    EXPECT_EQ(scene.Pixel(22, 40), 0u);
    EXPECT_TRUE(skintest::Near(scene.Pixel(58, 40), kGreen));
    scene.canvas.Clear(0);
    ASSERT_TRUE(Draw(L"file='UI/strip.png' fade='128'"));
    EXPECT_TRUE(skintest::Near(scene.Pixel(21, 40), 0x80FF0000, 3));
}

// A nine-grid drawn in one go puts down exactly what its cells drawn one by one do, whatever sizes it was
// drawn at before: over a translucent background, faded, with a hole or a tiled middle.
TEST_F(Images, ANineGridDrawsTheSamePixelsAsItsCellsOneByOne) {
    const struct {
        const wchar_t* options;
        int corner[4], width, height;
    } cases[] = {
        {L"", {2, 3, 3, 2}, 31, 17},          {L"fade='150'", {2, 3, 3, 2}, 31, 17},
        {L"hole='true'", {3, 3, 3, 3}, 40, 40}, {L"xtiled='true' ytiled='true'", {2, 2, 2, 2}, 37, 23},
        {L"", {1, 0, 0, 1}, 12, 30},          {L"hole='true'", {2, 2, 2, 2}, 9, 9},
        {L"", {4, 4, 4, 4}, 6, 40},
    };
    const DWORD background = 0x80336699;
    auto pixels = [&] {
        std::vector<uint32_t> all;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                all.push_back(scene.Pixel(x, y));
        return all;
    };
    for (const auto& c : cases) {
        const bool hole = std::wstring(c.options).find(L"hole") != std::wstring::npos;
        // The cells as the grid splits the 9 × 9 picture and the width × height box.
        // No corner is more than half of the picture or of the box.
        const int l = std::min({c.corner[0], 4, c.width / 2}), t = std::min({c.corner[1], 4, c.height / 2});
        const int r = std::min({c.corner[2], 4, c.width / 2}), b = std::min({c.corner[3], 4, c.height / 2});
        const int sx[4] = {0, l, 9 - r, 9}, sy[4] = {0, t, 9 - b, 9};
        const int dx[4] = {0, l, c.width - r, c.width}, dy[4] = {0, t, c.height - b, c.height};
        scene.canvas.Clear(background);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const bool middle = row == 1 && col == 1;
                if ((middle && hole) || sx[col] == sx[col + 1] || sy[row] == sy[row + 1]) continue;
                std::wstring options = c.options;
                if (!middle) options = options.find(L"fade") != std::wstring::npos ? L"fade='150'" : L"";
                else if (hole) options.clear();
                const std::wstring cell = L"file='UI/grid.png' source='" + std::to_wstring(sx[col]) + L"," +
                                          std::to_wstring(sy[row]) + L"," + std::to_wstring(sx[col + 1]) + L"," +
                                          std::to_wstring(sy[row + 1]) + L"' dest='" + std::to_wstring(dx[col]) +
                                          L"," + std::to_wstring(dy[row]) + L"," + std::to_wstring(dx[col + 1]) +
                                          L"," + std::to_wstring(dy[row + 1]) + L"' " + options;
                ASSERT_TRUE(Draw(cell.c_str()));
            }
        const std::vector<uint32_t> expected = pixels();
        const std::wstring corner = L"corner='" + std::to_wstring(c.corner[0]) + L"," + std::to_wstring(c.corner[1]) +
                                    L"," + std::to_wstring(c.corner[2]) + L"," + std::to_wstring(c.corner[3]) + L"'";
        const std::wstring grid = L"file='UI/grid.png' " + corner + L" dest='0,0," +
                                  std::to_wstring(c.width) + L"," + std::to_wstring(c.height) + L"' " + c.options;
        // Drawn a little narrower before and lower in between, the grid kept for this size is still its own.
        auto sized = [&](int width, int height) {
            return L"file='UI/grid.png' " + corner + L" dest='0,0," + std::to_wstring(width) + L"," +
                   std::to_wstring(height) + L"' " + c.options;
        };
        for (const std::wstring& draw : {sized(c.width - 2, c.height), grid, sized(c.width, c.height - 2), grid}) {
            scene.canvas.Clear(background);
            ASSERT_TRUE(Draw(draw.c_str()));
            if (draw != grid) continue;
            const std::vector<uint32_t> drawn = pixels();
            for (size_t i = 0; i < drawn.size(); ++i)
                ASSERT_EQ(drawn[i], expected[i]) << c.options << " " << c.width << "x" << c.height << " at "
                                                 << i % 60 << "," << i / 60;
        }
    }
}

} // namespace

// Pictures decoded ahead of the first paint, on threads of their own, are the ones the paint draws, and
// a skin change while they are still being decoded does not let the old skin's pictures through.
TEST_F(Images, PicturesDecodedAheadOfThePaintAreTheSkinsOwn) {
    ASSERT_NE(scene.Load(L"<VerticalLayout>"
                         L"<Control name='strip' bkimage='UI/strip.png' height='10'/>"
                         L"<Control name='keyed' bkimage=\"file='UI/keyed.png' mask='#FFFF00FF'\" height='10'/>"
                         L"<Button name='button' normalimage='UI/half.png' height='10'/>"
                         L"<Control name='hidden' bkimage='UI/frame.png' visible='false'/>"
                         L"</VerticalLayout>"),
              nullptr);
    scene.pm.PrefetchShownImages();
    const TImageInfo* strip = scene.pm.GetImageEx(L"UI/strip.png");
    const TImageInfo* keyed = scene.pm.GetImageEx(L"UI/keyed.png", nullptr, 0xFFFF00FF);
    const TImageInfo* half = scene.pm.GetImageEx(L"UI/half.png");
    ASSERT_TRUE(strip && keyed && half);
    EXPECT_EQ(strip->nX, 4);
    EXPECT_TRUE(keyed->bAlpha) << "the mask was not applied";
    EXPECT_TRUE(half->bAlpha);
    scene.Render();
    EXPECT_TRUE(skintest::Near(scene.Pixel(1, 5), kRed));
    EXPECT_TRUE(skintest::Near(scene.Pixel(58, 5), kBlue));
    EXPECT_TRUE(skintest::Near(scene.Pixel(58, 15), kGreen));

    // Another skin with a picture of the same name, chosen while the first skin's is decoding.
    testing_support::TempDir other;
    skintest::WriteZip((other / "skin.dll").string(), {{"UI/grid.png", skintest::MakePng(3, 3, skintest::Solid(kGreen))}});
    ASSERT_NE(scene.Load(L"<VerticalLayout><Control bkimage='UI/grid.png'/></VerticalLayout>"), nullptr);
    scene.pm.PrefetchShownImages();
    CPaintManagerUI::SetResourcePath(other.wstr().c_str());
    ASSERT_TRUE(CPaintManagerUI::SetResourceZip(L"skin.dll"));
    const TImageInfo* replaced = scene.pm.GetImageEx(L"UI/grid.png");
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->nX, 3);
    EXPECT_EQ(scene.pm.GetImageEx(L"UI/strip.png"), nullptr);
}
