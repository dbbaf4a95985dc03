// A window's life: InitWindow, then "windowinit" once at the first paint; closing runs the close,
// destroy and final-message handling in that order; a window that deletes itself at its final message
// still gives its modal result.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TempDir.h"
#include "kit_window.h"

using namespace DuiLib;
using skintest::TestWindow;

namespace {

const wchar_t kLayout[] = LR"(
<Window size="160,90">
  <VerticalLayout name="root" bkcolor="#FF336699"><Button name="closebtn" height="20"/></VerticalLayout>
</Window>)";

class WindowLifeTest : public ::testing::Test, public skintest::KitFixtureBase {
protected:
    skintest::Log log = skintest::NewLog();
};

TEST_F(WindowLifeTest, InitWindowComesFirstAndWindowInitOnceAtTheFirstPaint) {
    TestWindow window{kLayout, log};
    ASSERT_NE(window.Make(nullptr, WS_POPUP), nullptr); // hidden: nothing paints yet
    log->push_back(L"created");
    ASSERT_TRUE(host.PumpUntilIdle());
    log->push_back(L"shown");
    window.ShowWindow();
    ASSERT_TRUE(host.PumpUntilIdle());
    window.m_PaintManager.Invalidate();
    InvalidateRect(window, nullptr, TRUE);
    ASSERT_TRUE(host.PumpUntilIdle());
    std::vector<std::wstring> life;
    for (const auto& line : *log)
        if (line.rfind(L"setfocus", 0) != 0) life.push_back(line);
    EXPECT_EQ(life, (std::vector<std::wstring>{L"InitWindow", L"created", L"shown", L"windowinit:root"}));
    // Laid out at its layout's size and painted.
    RECT rc{};
    GetClientRect(window, &rc);
    EXPECT_EQ(rc.right, 160);
    EXPECT_EQ(rc.bottom, 90);
    EXPECT_EQ(host.PixelAt(window, 80, 60), 0xFF336699u);
    testing_support::TempDir dir;
    const std::string png = (dir.path() / "window.png").string();
    ASSERT_TRUE(host.WritePng(window, png));
    struct stat st{};
    EXPECT_EQ(stat(png.c_str(), &st), 0);
    EXPECT_GT(st.st_size, 0);
}

TEST_F(WindowLifeTest, TheLayoutFollowsTheClientSizeAtPaintTimeWhenWmSizeIsSwallowed) {
    // A dialog that replaces the size handling and reports it handled: the kit never sees WM_SIZE.
    class SwallowsSize : public TestWindow {
    public:
        using TestWindow::TestWindow;
        LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL& bHandled) override {
            bHandled = TRUE;
            return 0;
        }
    } dialog{kLayout, log, L"SkinTestSwallowWnd"};
    ASSERT_NE(dialog.Make(), nullptr);
    ASSERT_TRUE(host.PumpUntilIdle());
    dialog.ResizeClient(300, -1);
    ASSERT_TRUE(host.PumpUntilIdle());
    const RECT root = dialog.PosOf(L"root");
    EXPECT_EQ(root.right, 300);
    EXPECT_EQ(root.bottom, 90);
    EXPECT_EQ(host.PixelAt(dialog, 290, 60), 0xFF336699u);
}

TEST_F(WindowLifeTest, CloseRunsCloseDestroyAndFinalMessageInOrder) {
    TestWindow window{kLayout, log};
    const HWND hwnd = window.Make();
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(host.PumpUntilIdle());
    log->clear();
    window.Close(1);
    EXPECT_TRUE(log->empty()); // posted
    ASSERT_TRUE(host.PumpUntilIdle());
    EXPECT_EQ(*log, (std::vector<std::wstring>{L"OnClose:1", L"OnDestroy", L"OnFinalMessage"}));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(window.GetHWND(), nullptr);
    EXPECT_EQ(window.m_PaintManager.GetRoot(), nullptr);
    EXPECT_FALSE(PostMessageW(hwnd, WM_USER, 0, 0));
}

TEST_F(WindowLifeTest, AWindowDeletingItselfAtItsFinalMessageStillReturnsItsModalResult) {
    TestWindow owner{kLayout, log, L"SkinTestOwnerWnd"};
    ASSERT_NE(owner.Make(), nullptr);
    auto* dialog = new TestWindow(kLayout, log);
    dialog->deleteOnFinal = true;
    ASSERT_NE(dialog->Make(owner), nullptr);
    host.SetModalLoopHook([](HWND hwnd) { PostMessageW(hwnd, WM_CLOSE, 7, 0); });
    EXPECT_EQ(dialog->ShowModal(), 7u);
    host.SetModalLoopHook(nullptr);
    EXPECT_EQ(log->back(), L"OnFinalMessage");
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetForegroundWindow(), owner.GetHWND());
}

TEST_F(WindowLifeTest, ALayoutThatCannotBeBuiltFailsTheCreation) {
    TestWindow window{L"<Window><NoSuchElement/></Window>", log};
    EXPECT_EQ(window.Make(), nullptr);
    EXPECT_EQ(window.GetHWND(), nullptr);
    EXPECT_EQ(log->back(), L"OnFinalMessage");
}

} // namespace
