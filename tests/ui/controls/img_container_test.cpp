// The image container shows its background image or, switched, its foreground image, never both.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "control_window.h"
#include "controls/ImgContainerUI.h"
#include "skin_files.h"

namespace {

constexpr DWORD kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

class ImgContainer : public ::testing::Test {
protected:
    static std::string Zip(testing_support::TempDir& dir) {
        skintest::WriteZip((dir / "skin.dll").string(),
                           {{"bk.png", skintest::MakePng(20, 20, skintest::Solid(kRed))},
                            {"fore.png", skintest::MakePng(10, 10, skintest::Solid(kBlue))}});
        DuiLib::CPaintManagerUI::SetResourceType(2);
        DuiLib::CPaintManagerUI::SetResourcePath(dir.wstr().c_str());
        DuiLib::CPaintManagerUI::SetResourceZip(L"skin.dll");
        return {};
    }
    testing_support::TempDir dir;
    std::string zipped = Zip(dir);
    controltest::ControlWindow w{LR"(<ImgContainer name="box" width="20" height="20" bkimage="bk.png"
        foreimage="file='fore.png' dest='0,0,10,10'" shownormal="TRUE"/>)",
                                 L"40,40"};
    CImgContainerUI* box = w.Find<CImgContainerUI>(L"box");
};

TEST_F(ImgContainer, ShowsTheBackgroundImageOrOnlyTheForegroundImage) {
    ASSERT_NE(box, nullptr);
    const RECT rc = box->GetPos();
    const struct {
        const wchar_t* shownormal;
        DWORD topLeft, bottomRight;
    } cases[] = {{L"true", kRed, kRed},
                 {L"false", kBlue, kWhite},
                 {L"anything", kBlue, kWhite},
                 {L"True", kRed, kRed}};
    for (const auto& c : cases) {
        box->SetAttribute(L"shownormal", c.shownormal);
        w.Pump();
        EXPECT_EQ(w.Pixel(rc.left + 2, rc.top + 2), c.topLeft) << c.shownormal;
        EXPECT_EQ(w.Pixel(rc.left + 15, rc.top + 15), c.bottomRight) << c.shownormal;
    }
}

TEST_F(ImgContainer, AnswersAsAContainerToo) {
    EXPECT_EQ(box->GetInterface(L"imgcontainer"), box);
    EXPECT_NE(box->GetInterface(L"Container"), nullptr);
    box->SetShowNormal(false);
    EXPECT_FALSE(box->IsShowNormal());
}

// Counts the repaints the container asks for.
class CountingImgContainer : public CImgContainerUI {
public:
    void Invalidate() override {
        ++repaints;
        CImgContainerUI::Invalidate();
    }
    int repaints = 0;
};

TEST(ImgContainerSwitch, OnlyAChangeRepaints) {
    CountingImgContainer box;
    const struct {
        bool value;
        int repaints;
    } steps[] = {{true, 0}, {false, 1}, {false, 1}, {true, 2}, {true, 2}};
    for (const auto& s : steps) {
        box.SetShowNormal(s.value);
        EXPECT_EQ(box.repaints, s.repaints) << s.value;
    }
    box.SetAttribute(L"ShowNormal", L"false");
    EXPECT_EQ(box.repaints, 3);
    EXPECT_FALSE(box.IsShowNormal());
}

} // namespace
