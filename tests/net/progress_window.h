#pragma once
// A window of the test thread that records the download progress messages it is sent, and may answer
// one of them with the abort value.
#include <vector>

#include "INet.h"
#include "WindowMessages.h"

namespace net_test {

class ProgressWindow {
public:
    ProgressWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &ProgressWindow::Proc;
        wc.lpszClassName = L"NET_TEST_PROGRESS";
        RegisterClassW(&wc);
        m_hwnd = CreateWindowExW(0, L"NET_TEST_PROGRESS", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, this);
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~ProgressWindow() {
        if (m_hwnd) DestroyWindow(m_hwnd);
    }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    HWND hwnd() const { return m_hwnd; }
    // Answers the progress message with kNetDownloadAbort once it reaches this percentage.
    void AbortAt(int percent) { m_abortAt = percent; }
    // Destroys the window from its handler once the progress reaches this percentage.
    void DestroyAt(int percent) { m_destroyAt = percent; }

    std::vector<int> percentages;
    std::vector<int> indices;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == WM_UPGRADE_PROGRESS && self) {
            self->percentages.push_back(static_cast<int>(wParam));
            self->indices.push_back(static_cast<int>(lParam));
            if (self->m_abortAt >= 0 && static_cast<int>(wParam) >= self->m_abortAt) return kNetDownloadAbort;
            if (self->m_destroyAt >= 0 && static_cast<int>(wParam) >= self->m_destroyAt) {
                self->m_destroyAt = -1;
                DestroyWindow(hwnd);
                self->m_hwnd = nullptr;
            }
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    HWND m_hwnd = nullptr;
    int m_abortAt = -1;
    int m_destroyAt = -1;
};

} // namespace net_test
