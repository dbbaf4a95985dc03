// The screen report: what the shown windows show, written to the file SKINKIT_SCREEN_REPORT names,
// with screen rectangles, names, selection and shown texts of the visible controls only, replaced
// whole when something shown changes and without the windows that are gone or hidden.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "kit_window.h"
#include "skin_files.h"

using namespace DuiLib;

namespace {

constexpr wchar_t kLayout[] = LR"(<?xml version="1.0" encoding="utf-8"?>
<Window size="300,200">
  <VerticalLayout name="root">
    <Label name="title" text="Hello" height="30"/>
    <Option name="on" group="g" text="On" selected="true" height="30" width="100"/>
    <Option name="off" group="g" text="Off" height="30" width="100"/>
    <Button name="hidden" text="Hidden" visible="false" height="30"/>
    <TabLayout name="tabs" height="40">
      <Label name="page0" text="first page"/>
      <Label name="page1" text="second page"/>
    </TabLayout>
    <Edit name="pin" text="secret" password="true" height="30"/>
  </VerticalLayout>
</Window>)";

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The report's control lines of one name ("" when there is none).
std::string LineOf(const std::string& report, const std::string& name) {
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("control\t", 0) == 0 && line.find("\t" + name + "\t") != std::string::npos)
            return line;
    return {};
}

class ScreenReportTest : public testing::Test, public skintest::KitFixtureBase {
protected:
    static void SetUpTestSuite() {
        // Read once per process, at the first paint.
        setenv("SKINKIT_SCREEN_REPORT", ReportFile().c_str(), 1);
    }
    static const std::string& ReportFile() {
        static testing_support::TempDir folder;
        static const std::string file = (folder / "screen.txt").string();
        return file;
    }
    void SetUp() override {
        skintest::WriteZip((dir / "skin.dll").string(),
                           {{"UI/none.png", skintest::MakePng(1, 1, skintest::Solid(0xFF000000))}});
        CPaintManagerUI::SetResourceType(2);
        CPaintManagerUI::SetResourcePath(dir.wstr().c_str());
        ASSERT_TRUE(CPaintManagerUI::SetResourceZip(L"skin.dll"));
        hwnd = window.Make(nullptr, WS_POPUP | WS_VISIBLE, 100, 50);
        ASSERT_NE(hwnd, nullptr);
        Pump();
    }
    void TearDown() override {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        Pump();
    }
    void Pump() { ASSERT_TRUE(host.PumpUntilIdle()); }
    std::string Report() const { return ReadAll(ReportFile()); }

    testing_support::TempDir dir;
    skintest::Log log = skintest::NewLog();
    skintest::TestWindow window{kLayout, log};
    HWND hwnd = nullptr;
};

TEST_F(ScreenReportTest, ListsTheVisibleControlsWithScreenRectanglesSelectionAndShownTexts) {
    const std::string report = Report();
    EXPECT_EQ(report.rfind("window\t", 0), 0u) << report;
    EXPECT_NE(report.find("\t100,50,400,250\n"), std::string::npos) << report;
    const struct {
        const char* name;
        const char* line; // "" when it must not be listed
    } cases[] = {
        {"title", "control\t100,50,400,80\tLabelUI\ttitle\t0\tHello"},
        {"on", "control\t100,80,200,110\tOptionUI\ton\t1\tOn"},
        {"off", "control\t100,110,200,140\tOptionUI\toff\t0\tOff"},
        {"hidden", ""}, // its own flag
        {"page0", "control\t100,140,400,180\tLabelUI\tpage0\t0\tfirst page"},
        {"page1", ""}, // a page the tab does not show
        {"pin", "control\t100,180,400,210\tEditUI\tpin\t0\t******"}, // a password only by its length
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineOf(report, c.name), c.line) << c.name << " in\n" << report;
}

TEST_F(ScreenReportTest, FollowsChangesAndEscapesTextsThatWouldBreakALine) {
    window.Find(L"title")->SetText(L"two\tparts\nand a back\\slash");
    static_cast<COptionUI*>(window.Find(L"off"))->Selected(true);
    static_cast<CTabLayoutUI*>(window.Find(L"tabs"))->SelectItem(1);
    Pump();
    const std::string report = Report();
    EXPECT_EQ(LineOf(report, "title"),
              "control\t100,50,400,80\tLabelUI\ttitle\t0\ttwo\\tparts\\nand a back\\\\slash")
        << report;
    EXPECT_NE(LineOf(report, "off").find("\toff\t1\t"), std::string::npos) << report;
    EXPECT_NE(LineOf(report, "on").find("\ton\t0\t"), std::string::npos) << report;
    EXPECT_EQ(LineOf(report, "page0"), "") << report;
    EXPECT_NE(LineOf(report, "page1"), "") << report;
}

TEST_F(ScreenReportTest, AWindowThatIsHiddenOrGoneIsDropped) {
    skintest::TestWindow second{kLayout, log, L"SecondWnd"};
    const HWND other = second.Make(nullptr, WS_POPUP | WS_VISIBLE, 500, 400);
    ASSERT_NE(other, nullptr);
    Pump();
    EXPECT_NE(Report().find("\t500,400,800,600\n"), std::string::npos) << Report();

    ShowWindow(other, SW_HIDE);
    // Hiding paints nothing; the next paint of any window writes the report without it.
    window.Find(L"title")->SetText(L"repainted");
    Pump();
    EXPECT_EQ(Report().find("\t500,400,800,600\n"), std::string::npos) << Report();
    EXPECT_NE(LineOf(Report(), "title").find("repainted"), std::string::npos) << Report();

    DestroyWindow(hwnd);
    Pump();
    EXPECT_EQ(Report().find("\t100,50,400,250\n"), std::string::npos) << Report();
    DestroyWindow(other);
    Pump();
    EXPECT_EQ(Report(), "");
}

} // namespace
