// The blocks of device messages still queued for a window that is being destroyed go back to the
// library; the window's other messages and the thread's quit are left as they were.
#include <gtest/gtest.h>

#include <vector>

#include "WindowMessages.h"
#include "app/DeviceBlocks.h"

namespace {

std::vector<void*> g_released;

void Record(void* block) { g_released.push_back(block); }

HWND CreateReceiver() {
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"DeviceBlocksReceiver";
        return RegisterClassExW(&wc);
    }();
    (void)atom;
    return CreateWindowExW(0, L"DeviceBlocksReceiver", L"", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                           nullptr);
}

class QueuedDeviceBlocks : public ::testing::Test {
protected:
    void SetUp() override {
        g_released.clear();
        m_previous = SetDeviceBlockReleaser(Record);
        m_window = CreateReceiver();
        m_other = CreateReceiver();
        ASSERT_NE(m_window, nullptr);
        ASSERT_NE(m_other, nullptr);
    }
    void TearDown() override {
        DestroyWindow(m_window);
        DestroyWindow(m_other);
        SetDeviceBlockReleaser(m_previous);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    DeviceBlockReleaser m_previous = nullptr;
    HWND m_window = nullptr;
    HWND m_other = nullptr;
    uint8_t m_reply[10] = {}, m_key[8] = {}, m_othersReply[10] = {};
};

TEST_F(QueuedDeviceBlocks, AreGivenBackAndTheRestStays) {
    // A reply (block in wParam), the key record (block in lParam), a message of the window's own and
    // another window's reply.
    ASSERT_TRUE(PostMessageW(m_window, WM_GetProfileSizeResponse, reinterpret_cast<WPARAM>(m_reply), 0));
    ASSERT_TRUE(PostMessageW(m_window, WM_TRANS_GAMEPAD_KEY, 0, reinterpret_cast<LPARAM>(m_key)));
    ASSERT_TRUE(PostMessageW(m_window, WM_APP + 7, 1, 2));
    ASSERT_TRUE(PostMessageW(m_other, WM_GetDeviceModeInfoResponse, reinterpret_cast<WPARAM>(m_othersReply), 0));
    PostQuitMessage(3);

    ReleaseQueuedDeviceBlocks(m_window);

    EXPECT_EQ(g_released, (std::vector<void*>{m_key, m_reply}));
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, m_window, WM_APP + 7, WM_APP + 7, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    ASSERT_TRUE(PeekMessageW(&msg, m_other, WM_GetDeviceModeInfoResponse, WM_GetDeviceModeInfoResponse, PM_REMOVE));
    EXPECT_EQ(msg.wParam, reinterpret_cast<WPARAM>(m_othersReply));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

} // namespace
