// The hosts' test interface: display events made up as the display would report them, and the
// thread's messages run until nothing is left.
#include <cstring>

#include "skinkit/host.h"
#include "skinkit/paint_manager.h"
#include "win32/text.h"

namespace DuiLib {

namespace {
SDL_Event BlankEvent(Uint32 type) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode key) {
    SDL_Event e = BlankEvent(type);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = key;
    return e;
}
} // namespace

SDL_Event CHostUI::MouseEvent(Uint32 type, HWND hwnd, POINT pt) {
    SDL_Event e = BlankEvent(type);
    const TSurface* surface = SurfaceOf(hwnd);
    const Uint32 id = surface ? surface->windowId : 0;
    switch (type) {
    case SDL_MOUSEMOTION:
        e.motion.windowID = id;
        e.motion.x = pt.x;
        e.motion.y = pt.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        e.button.windowID = id;
        e.button.x = pt.x;
        e.button.y = pt.y;
        break;
    case SDL_MOUSEWHEEL:
        e.wheel.windowID = id;
        e.wheel.mouseX = pt.x;
        e.wheel.mouseY = pt.y;
        break;
    default:
        break;
    }
    e.common.timestamp = SDL_GetTicks();
    return e;
}

void CHostUI::MoveMouse(HWND hwnd, POINT pt) {
    InjectEvent(MouseEvent(SDL_MOUSEMOTION, hwnd, pt));
}

void CHostUI::Press(HWND hwnd, POINT pt, Uint8 button, Uint8 clicks) {
    SDL_Event e = MouseEvent(SDL_MOUSEBUTTONDOWN, hwnd, pt);
    e.button.button = button;
    e.button.state = SDL_PRESSED;
    e.button.clicks = clicks;
    InjectEvent(e);
}

void CHostUI::Release(HWND hwnd, POINT pt, Uint8 button) {
    SDL_Event e = MouseEvent(SDL_MOUSEBUTTONUP, hwnd, pt);
    e.button.button = button;
    e.button.state = SDL_RELEASED;
    e.button.clicks = 1;
    InjectEvent(e);
}

void CHostUI::Click(HWND hwnd, POINT pt, Uint8 button) {
    MoveMouse(hwnd, pt);
    Press(hwnd, pt, button);
    Release(hwnd, pt, button);
}

void CHostUI::DoubleClick(HWND hwnd, POINT pt) {
    MoveMouse(hwnd, pt);
    Press(hwnd, pt, SDL_BUTTON_LEFT, 1);
    Release(hwnd, pt, SDL_BUTTON_LEFT);
    Press(hwnd, pt, SDL_BUTTON_LEFT, 2);
    Release(hwnd, pt, SDL_BUTTON_LEFT);
}

void CHostUI::Wheel(HWND hwnd, POINT pt, int notches) {
    SDL_Event e = MouseEvent(SDL_MOUSEWHEEL, hwnd, pt);
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    InjectEvent(e);
}


void CHostUI::InjectWindowEvent(HWND hwnd, Uint8 event) {
    SDL_Event e = BlankEvent(SDL_WINDOWEVENT);
    const TSurface* surface = SurfaceOf(hwnd);
    e.window.windowID = surface ? surface->windowId : 0;
    e.window.event = event;
    InjectEvent(e);
}

void CHostUI::LeaveWindow(HWND hwnd) { InjectWindowEvent(hwnd, SDL_WINDOWEVENT_LEAVE); }
void CHostUI::RequestClose(HWND hwnd) { InjectWindowEvent(hwnd, SDL_WINDOWEVENT_CLOSE); }
void CHostUI::KeyDown(SDL_Scancode key) { InjectEvent(KeyEvent(SDL_KEYDOWN, key)); }
void CHostUI::KeyUp(SDL_Scancode key) { InjectEvent(KeyEvent(SDL_KEYUP, key)); }

void CHostUI::KeyPress(SDL_Scancode key) {
    KeyDown(key);
    KeyUp(key);
}

void CHostUI::SyntheticKey(BYTE vk, bool up) {
    platform::win32::KeyEvent key;
    key.vk = vk;
    key.up = up;
    key.injected = true;
    platform::win32::InjectKeyEvent(key);
}

void CHostUI::Text(const std::wstring& text) {
    // The display reports text for the window that has the keyboard: the active one.
    const TSurface* surface = SurfaceOf(GetForegroundWindow());
    // One event per character keeps each within the event's fixed text buffer.
    for (wchar_t ch : text) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_TEXTINPUT;
        e.text.windowID = surface ? surface->windowId : 0;
        const std::string utf8 = platform::win32::WideToUtf8(std::wstring(1, ch));
        std::strncpy(e.text.text, utf8.c_str(), sizeof e.text.text - 1);
        InjectEvent(e);
    }
}

bool CHostUI::PumpUntilIdle() {
    MSG msg;
    for (;;) {
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return false;
            }
            if (!CPaintManagerUI::TranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            continue;
        }
        if (!HasPendingEvents()) return true;
    }
}

void CHostUI::RunModalLoopHook(HWND hwnd) {
    if (!m_modalHook) return;
    auto hook = m_modalHook; // the hook may replace itself
    hook(hwnd);
}

DWORD CHostUI::PixelAt(HWND hwnd, int x, int y) {
    platform::gdi::ImageDC* buffer = GetBackBuffer(hwnd);
    return buffer ? buffer->PixelAt(x, y) : 0;
}

bool CHostUI::WritePng(HWND hwnd, const std::string& path) {
    platform::gdi::ImageDC* buffer = GetBackBuffer(hwnd);
    return buffer && buffer->WritePng(path);
}

} // namespace DuiLib
