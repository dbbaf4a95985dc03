// What both hosts share: back buffers per shown window and the translation of display events into the
// message layer.
#include "skinkit/host.h"

#include "win32/input.h"

namespace DuiLib {
namespace {

thread_local CHostUI* t_host = nullptr;

bool IsPress(UINT msg) {
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

// The top-level window `hwnd` belongs to (itself unless it is a child window).
HWND RootOf(HWND hwnd) {
    while (hwnd && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
    return hwnd;
}

} // namespace

CHostUI::CHostUI() {
    t_host = this;
    platform::win32::SetThreadWindowHost(this);
}

CHostUI::~CHostUI() {
    Uninstall();
}

void CHostUI::Uninstall() {
    if (t_host != this) return;
    platform::win32::SetThreadWindowHost(nullptr);
    t_host = nullptr;
}

CHostUI* CHostUI::Current() {
    return t_host;
}

CHostUI::TSurface* CHostUI::SurfaceOf(HWND hwnd) {
    auto found = m_surfaces.find(hwnd);
    return found == m_surfaces.end() ? nullptr : &found->second;
}

CHostUI::TSurface* CHostUI::SurfaceOfId(Uint32 windowId) {
    for (auto& [hwnd, surface] : m_surfaces)
        if (surface.windowId == windowId) return &surface;
    return nullptr;
}

platform::gdi::ImageDC* CHostUI::GetBackBuffer(HWND hwnd) {
    TSurface* surface = SurfaceOf(hwnd);
    return surface ? surface->buffer.get() : nullptr;
}

void CHostUI::MatchBuffer(TSurface& surface) {
    RECT client{};
    if (!GetClientRect(surface.hwnd, &client)) return;
    const int w = std::max<int>(1, client.right);
    const int h = std::max<int>(1, client.bottom);
    if (surface.buffer && surface.buffer->width() == w && surface.buffer->height() == h) return;
    surface.buffer = std::make_unique<platform::gdi::ImageDC>(w, h);
    InvalidateRect(surface.hwnd, nullptr, FALSE);
}

void CHostUI::WindowFirstShown(HWND hwnd) {
    TSurface& surface = m_surfaces[hwnd];
    surface.hwnd = hwnd;
    MatchBuffer(surface);
    CreateNative(surface);
}

void CHostUI::WindowShowChanged(HWND hwnd, int showCommand) {
    if (TSurface* surface = SurfaceOf(hwnd)) {
        MatchBuffer(*surface);
        SyncNative(*surface, showCommand);
    }
}

void CHostUI::WindowMoved(HWND hwnd, const RECT&) {
    if (TSurface* surface = SurfaceOf(hwnd)) {
        MatchBuffer(*surface);
        if (!m_applyingNative) SyncNative(*surface, -1);
    }
}

void CHostUI::WindowDestroyed(HWND hwnd) {
    auto found = m_surfaces.find(hwnd);
    if (found == m_surfaces.end()) return;
    DestroyNative(found->second);
    m_surfaces.erase(found);
}

POINT CHostUI::ClientOrigin(Uint32 windowId) {
    RECT rect{};
    if (TSurface* surface = SurfaceOfId(windowId)) GetWindowRect(surface->hwnd, &rect);
    return POINT{rect.left, rect.top};
}

LRESULT CHostUI::HitTest(Uint32 windowId, POINT screen) {
    TSurface* surface = SurfaceOfId(windowId);
    if (!surface) return HTNOWHERE;
    return SendMessageW(surface->hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
}

void CHostUI::HandleEvent(const SDL_Event& event) {
    for (const TInputAction& action : TranslateSdlEvent(event, m_input, *this)) Apply(action);
}

void CHostUI::Apply(const TInputAction& action) {
    if (action.kind == TInputAction::Kind::Key) {
        platform::win32::InjectKeyEvent(action.key);
        return;
    }
    TSurface* surface = SurfaceOfId(action.windowId);
    if (!surface) return;
    const HWND hwnd = surface->hwnd;
    switch (action.kind) {
    case TInputAction::Kind::Activate:
        platform::win32::SetNativeForeground(hwnd);
        return;
    case TInputAction::Kind::Deactivate:
        if (GetForegroundWindow() == hwnd) platform::win32::SetNativeForeground(nullptr);
        return;
    case TInputAction::Kind::Repaint:
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    case TInputAction::Kind::Moved:
        m_applyingNative = true;
        SetWindowPos(hwnd, nullptr, action.x, action.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_applyingNative = false;
        return;
    case TInputAction::Kind::Resized:
        m_applyingNative = true;
        SetWindowPos(hwnd, nullptr, 0, 0, action.x, action.y, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_applyingNative = false;
        return;
    default:
        break;
    }
    if (action.hasPointer) platform::win32::UpdateCursorPos(action.pointer.x, action.pointer.y);
    if (IsPress(action.message) && !IsWindowEnabled(hwnd)) {
        // The owner of a modal window: the press brings the modal window forward instead.
        for (auto& [other, candidate] : m_surfaces) {
            if (GetParent(other) == hwnd && IsWindowVisible(other) && IsWindowEnabled(other)) {
                SetForegroundWindow(other);
                break;
            }
        }
        return;
    }
    if ((action.message == WM_NCLBUTTONDOWN || action.message == WM_NCLBUTTONDBLCLK) && surface->ncPressSent) {
        surface->ncPressSent = false;
        if (action.message == WM_NCLBUTTONDOWN) return; // the display's hit test delivered this press already
    }
    if (action.post) {
        PostMessageW(hwnd, action.message, action.wParam, action.lParam);
        return;
    }
    HWND target = hwnd;
    WPARAM wParam = action.wParam;
    if (action.toFocus) {
        HWND focus = GetFocus();
        if (focus && RootOf(focus) == hwnd) target = focus;
    }
    if (action.message == WM_SETCURSOR) wParam = reinterpret_cast<WPARAM>(hwnd);
    platform::win32::InjectInputMessage(target, action.message, wParam, action.lParam);
}

} // namespace DuiLib
