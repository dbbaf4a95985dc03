// The animation control on the fake clock, and the browser control that has no web engine.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "TempDir.h"
#include "canvas.h"
#include "kit_window.h"
#include "skin_files.h"

using namespace DuiLib;
using skintest::TestWindow;

namespace {

constexpr DWORD kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

const wchar_t kLayout[] = LR"(
<Window size="300,200">
  <VerticalLayout name="root" bkcolor="#FFFFFFFF">
    <GifAnim name="gif" bkimage="UI\anim.gif" height="20" width="20"/>
    <WebBrowser name="web" height="120"/>
    <Control/>
  </VerticalLayout>
</Window>)";

class Fixture : public ::testing::Test, public skintest::KitFixtureBase {
protected:
    void SetUp() override {
        // Two frames: red for 100 ms, then blue for 250 ms.
        skintest::WriteZip((dir / "skin.dll").string(), {{"UI/anim.gif", skintest::MakeTwoFrameGif()},
                                                         {"UI/again.gif", skintest::MakeTwoFrameGif()}});
        CPaintManagerUI::SetResourceType(2);
        CPaintManagerUI::SetResourcePath(dir.wstr().c_str());
        ASSERT_TRUE(CPaintManagerUI::SetResourceZip(L"skin.dll"));
        hwnd = window.Make();
        ASSERT_NE(hwnd, nullptr);
        gif = dynamic_cast<CGifAnimUI*>(window.Find(L"gif"));
        web = dynamic_cast<CWebBrowserUI*>(window.Find(L"web"));
        ASSERT_NE(gif, nullptr);
        ASSERT_NE(web, nullptr);
        Pump();
    }
    void Pump() { ASSERT_TRUE(host.PumpUntilIdle()); }
    void Advance(unsigned ms) {
        AdvanceClock(ms);
        Pump();
    }
    DWORD GifPixel() { return host.PixelAt(hwnd, 10, 10); }

    testing_support::TempDir dir;
    skintest::Log log = skintest::NewLog();
    TestWindow window{kLayout, log};
    HWND hwnd = nullptr;
    CGifAnimUI* gif = nullptr;
    CWebBrowserUI* web = nullptr;
};

using GifAnimTest = Fixture;
using WebBrowserTest = Fixture;

TEST_F(GifAnimTest, FramesAdvanceByTheirOwnDelays) {
    ASSERT_EQ(gif->GetFrameCount(), 2);
    const struct {
        unsigned advance;
        int frame;
        DWORD pixel;
    } steps[] = {{0, 0, kRed}, {99, 0, kRed}, {1, 1, kBlue}, {249, 1, kBlue}, {1, 0, kRed}, {100, 1, kBlue}};
    for (const auto& step : steps) {
        Advance(step.advance);
        EXPECT_EQ(gif->GetCurrentFrame(), step.frame) << step.advance;
        EXPECT_TRUE(skintest::Near(GifPixel(), step.pixel)) << std::hex << GifPixel();
    }
}

TEST_F(GifAnimTest, ANewPictureStartsAtTheFirstFrame) {
    Advance(100);
    ASSERT_EQ(gif->GetCurrentFrame(), 1);
    gif->SetBkImage(L"UI\\again.gif");
    EXPECT_EQ(gif->GetCurrentFrame(), 0);
    Advance(99);
    EXPECT_EQ(gif->GetCurrentFrame(), 0); // the first frame's whole delay again
    EXPECT_TRUE(skintest::Near(GifPixel(), kRed));
    Advance(1);
    EXPECT_EQ(gif->GetCurrentFrame(), 1);
    gif->SetAttribute(L"bkimage", L"UI\\anim.gif"); // the layout's way
    EXPECT_EQ(gif->GetCurrentFrame(), 0);
}

TEST_F(GifAnimTest, HiddenItHoldsItsFrame) {
    gif->SetVisible(false);
    Advance(100);
    Advance(250);
    EXPECT_EQ(gif->GetCurrentFrame(), 0);
    gif->SetVisible(true);
    Advance(100);
    EXPECT_EQ(gif->GetCurrentFrame(), 1);
}

TEST_F(WebBrowserTest, ALocalPageShowsAsTextAndAnyOtherAddressFetchesNothing) {
    dir.Write("tips page.html",
              "<html><head><title>Hidden title</title><style>p{color:red}</style></head><body>"
              "<h1>Firmware  tips</h1><p>Keep the cable\n   plugged &amp; wait</p><script>var x=1;</script>"
              "<div>Done&#33;</div></body></html>");
    const std::wstring page = L"file://" + (dir.wstr() + L"/tips%20page.html");
    const int server = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(server, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ASSERT_EQ(listen(server, 4), 0);
    ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const std::wstring remote = L"http://127.0.0.1:" + std::to_wstring(ntohs(addr.sin_port)) + L"/analysis";

    const struct {
        std::wstring url;
        std::vector<std::wstring> shown;
    } cases[] = {
        {page, {L"Firmware tips\nKeep the cable plugged & wait\nDone!"}},
        {remote, {}},
        {L"file://" + dir.wstr() + L"/missing.html", {}},
    };
    for (const auto& c : cases) {
        skintest::TextRecorder recorder;
        web->Navigate2(c.url.c_str());
        window.m_PaintManager.Invalidate();
        Pump();
        EXPECT_EQ(web->GetCurrentUrl(), c.url);
        EXPECT_EQ(recorder.TextsIn(web->GetPos()), c.shown) << std::string(c.url.begin(), c.url.end());
    }
    EXPECT_EQ(accept(server, nullptr, nullptr), -1); // nobody connected
    EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
    close(server);
}

TEST_F(WebBrowserTest, ALongPageScrollsVertically) {
    std::string body;
    for (int i = 0; i < 40; ++i) body += "<p>Line " + std::to_string(i) + "</p>";
    dir.Write("long.html", "<html><body>" + body + "</body></html>");
    web->Navigate2((L"file://" + dir.wstr() + L"/long.html").c_str());
    Pump();
    CScrollBarUI* bar = web->GetVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->GetScrollRange(), 0);
    host.Wheel(hwnd, POINT{50, 60}, -1);
    Pump();
    EXPECT_GT(web->GetScrollPos().cy, 0);
}

} // namespace
