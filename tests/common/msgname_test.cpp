// Message names for logging, and the window procedures' message line.
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "MsgName.h"
#include "ProgramFolder.h"
#include "WindowMessages.h"

namespace {

TEST(MessageNames, NamePlatformKitAndPrivateNumbers) {
    struct Case {
        UINT number;
        const wchar_t* name;
    };
    const std::vector<Case> cases = {
        {0x0000, L"WM_NULL"},
        {0x0004, L"Unknown MSG"},
        {0x001B, L"WM_DEVMODECHANGE/WM_DEVMODECHANGE"},
        {0x0092, L"WM_UAHDRAWMENUITEM"},
        {0x0100, L"WM_KEYDOWN"},
        {0x0108, L"WM_KEYLAST"},
        {0x0109, L"WM_KEYLAST"},
        {0x010F, L"WM_IME_KEYLAST"},
        {0x0200, L"WM_MOUSEMOVE"},
        {0x0209, L"WM_MOUSELAST"},
        {0x020A, L"WM_MOUSELAST"},
        {0x020B, L"WM_XBUTTONDOWN"},
        {0x0219, L"WM_DEVICECHANGE"},
        {0x038F, L"WM_PENWINLAST"},
        {0x0390, L"Unknown MSG"},
        {0x0400, L"WM_USER"},
        {0x0403, L"WM_MENUCLICK"},
        {0x0464, L"UIMSG_USER"},
        {0x8000, L"WM_APP"},
        {0x8001, L"WM_APP_DUILIB_NOTIFY"},
        {WM_INIT_WND, L"WM_INIT_WND"},
        {0x9012, L"WM_DeviceLastConfigReport"},
        {0x903F, L"WM_NoticeCompleteDownloadToFile_Informaiton_Client_Required_LastVersionNo"},
        {0x9044, L"WM_LanguageChanged"},
        {0x9045, L"Unknown MSG"},
        {0xA000, L"WM_UPDATE_TITLE"},
        {0xA001, L"Unknown MSG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.number);
        EXPECT_STREQ(GetMsgName(c.number), c.name);
    }
}

TEST(MessageNames, AreBuiltOnceWhenManyThreadsAskFirst) {
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    std::atomic<int> right{0};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            ++ready;
            while (ready < 8) std::this_thread::yield();
            if (std::wstring(GetMsgName(WM_PLUGDEVICE)) == L"WM_PLUGDEVICE") ++right;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(right, 8);
    EXPECT_EQ(GetMsgName(WM_PULLDEVICE), GetMsgName(WM_PULLDEVICE)) << "one constant text per name";
}

TEST(MessageLine, NamesTheMethodMessageAndParameters) {
    DWORD tid = common_test::RunOnFreshThread([] {
        LogWndMessage("CMainWnd::HandleMessage", WM_DeviceLastConfigReport, 0x34, 0);
        LogWndMessage("CMainWnd::HandleMessage", 0x0004, 0, static_cast<LPARAM>(-1));
    });
    std::vector<std::string> expected = {
        "CMainWnd::HandleMessage, uMsg(0x00009012 - WM_DeviceLastConfigReport), wParam(0x00000034), "
        "lParam(0x00000000)",
        "CMainWnd::HandleMessage, uMsg(0x00000004 - Unknown MSG), wParam(0x00000000), lParam(0xFFFFFFFFFFFFFFFF)"};
    EXPECT_EQ(common_test::ThreadLogLines(tid), expected);
}

} // namespace
