// The window object and its window: class registration, creation, the procedure that routes messages
// to the object, placing and closing.
#include "skinkit/window_wnd.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "image_cache.h"
#include "image_decode.h"
#include "modal_state.h"
#include "skinkit/dispatch.h"
#include "skinkit/host.h"
#include "skinkit/paint_manager.h"
#include "win32/misc.h"
#include "win32/text.h"

namespace DuiLib {

CWindowWnd::~CWindowWnd() {
    const HWND hwnd = m_hWnd;
    if (!hwnd || !IsWindow(hwnd)) return;
    // The object is going: the window's remaining messages must not reach it.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    m_hWnd = nullptr;
    DestroyWindow(hwnd);
}

bool CWindowWnd::RegisterWindowClass() {
    WNDCLASSW wc{};
    wc.style = GetClassStyle();
    wc.lpfnWndProc = &CWindowWnd::WndProc;
    wc.hInstance = CPaintManagerUI::GetInstance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = GetWindowClassName();
    if (RegisterClassW(&wc)) return true;
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CWindowWnd::Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x, int y, int cx,
                        int cy, HMENU hMenu) {
    if (m_hWnd) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return nullptr;
    }
    if (!GetWindowClassName() || !*GetWindowClassName() || !RegisterWindowClass()) return nullptr;
    m_bDefaultSize = cx == CW_USEDEFAULT || cy == CW_USEDEFAULT;
    if (x == CW_USEDEFAULT || y == CW_USEDEFAULT) x = y = 0;
    return CreateWindowExW(dwExStyle, GetWindowClassName(), pstrName, dwStyle, x, y, cx, cy, hwndParent, hMenu,
                           CPaintManagerUI::GetInstance(), this);
}

LRESULT CWindowWnd::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    CWindowWnd* self;
    if (uMsg == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        self = static_cast<CWindowWnd*>(cs->lpCreateParams);
        if (self) {
            self->m_hWnd = hWnd;
            SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    } else {
        self = reinterpret_cast<CWindowWnd*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    // Controls removed by any handler below stay valid memory until the outermost message returns.
    CDispatchScope scope;
    if (uMsg == WM_NCDESTROY) {
        LRESULT result = self->HandleMessage(uMsg, wParam, lParam);
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
        self->m_hWnd = nullptr;
        skinkit::WakeModalLoop(hWnd);
        self->OnFinalMessage(hWnd); // may delete the object
        return result;
    }
    LRESULT result = self->HandleMessage(uMsg, wParam, lParam);
    // The object may be gone now; only the handle is used.
    if (uMsg == WM_CLOSE && !IsWindow(hWnd)) skinkit::NoteModalClosed(hWnd, static_cast<UINT>(wParam));
    return result;
}

LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_CLOSE) skinkit::ReleaseModalOwner(m_hWnd);
    return DefWindowProcW(m_hWnd, uMsg, wParam, lParam);
}

void CWindowWnd::ShowWindow(bool bShow, bool bTakeFocus) {
    if (!IsWindow(m_hWnd)) return;
    ::ShowWindow(m_hWnd, bShow ? (bTakeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

void CWindowWnd::Close(UINT nRet) {
    if (IsWindow(m_hWnd)) PostMessageW(m_hWnd, WM_CLOSE, nRet, 0);
}

void CWindowWnd::CenterWindow() {
    RECT rect{};
    if (!GetWindowRect(m_hWnd, &rect)) return;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT around = screen;
    const HWND owner = GetParent(m_hWnd);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &around);
    int x = around.left + ((around.right - around.left) - w) / 2;
    int y = around.top + ((around.bottom - around.top) - h) / 2;
    x = std::max<int>(screen.left, std::min<int>(x, screen.right - w));
    y = std::max<int>(screen.top, std::min<int>(y, screen.bottom - h));
    SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::ResizeClient(int cx, int cy) {
    RECT client{};
    if (!GetClientRect(m_hWnd, &client)) return;
    if (cx < 0) cx = client.right;
    if (cy < 0) cy = client.bottom;
    SetWindowPos(m_hWnd, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::SetIcon(UINT nRes) {
    if (!IsWindow(m_hWnd)) return;
    CHostUI* host = CHostUI::Current();
    if (!host) return;
    const std::wstring name = L"icon" + std::to_wstring(nRes) + L".png";
    if (const TImageInfo* image = skinkit::GetCachedImage(name, 0)) {
        host->SetIcon(m_hWnd, *image);
        return;
    }
    // Not in the skin: a file beside the program.
    std::ifstream file(platform::win32::WideToUtf8(CPaintManagerUI::GetResourcePath().str() + name),
                       std::ios::binary);
    if (!file) return;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (auto image = skinkit::DecodeImage(bytes, 0)) host->SetIcon(m_hWnd, *image);
}

LRESULT CWindowWnd::SendMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::PostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return PostMessageW(m_hWnd, uMsg, wParam, lParam);
}

} // namespace DuiLib
