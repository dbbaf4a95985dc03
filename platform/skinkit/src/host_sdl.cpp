// Real windows over SDL: a borderless SDL window per shown top-level window, painted by blitting the
// kit's back buffer (wrapped, not copied) onto the window surface.
#include "skinkit/sdl_host.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sdl/sdl_init.h"
#include "sdl_message_box.h"
#include "win32/misc.h"
#include "win32/sync.h"
#include "win32/text.h"

namespace DuiLib {
namespace {

SDL_Window* NativeOf(const CHostUI::TSurface* surface) {
    return surface ? static_cast<SDL_Window*>(surface->native) : nullptr;
}

SDL_SystemCursor SystemCursorOf(HCURSOR cursor) {
    switch (reinterpret_cast<ULONG_PTR>(cursor)) {
    case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514: return SDL_SYSTEM_CURSOR_WAIT;
    case 32515: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32642: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32643: return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32644: return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32645: return SDL_SYSTEM_CURSOR_SIZENS;
    case 32646: return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32648: return SDL_SYSTEM_CURSOR_NO;
    case 32649: return SDL_SYSTEM_CURSOR_HAND;
    case 32650: return SDL_SYSTEM_CURSOR_WAITARROW;
    default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

SDL_HitTestResult ResizeResultOf(LRESULT hit) {
    switch (hit) {
    case HTLEFT: return SDL_HITTEST_RESIZE_LEFT;
    case HTRIGHT: return SDL_HITTEST_RESIZE_RIGHT;
    case HTTOP: return SDL_HITTEST_RESIZE_TOP;
    case HTBOTTOM: return SDL_HITTEST_RESIZE_BOTTOM;
    case HTTOPLEFT: return SDL_HITTEST_RESIZE_TOPLEFT;
    case HTTOPRIGHT: return SDL_HITTEST_RESIZE_TOPRIGHT;
    case HTBOTTOMLEFT: return SDL_HITTEST_RESIZE_BOTTOMLEFT;
    case HTBOTTOMRIGHT: return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
    default: return SDL_HITTEST_NORMAL;
    }
}

// The X display going away (its connection closed, or another client destroying a window of ours)
// must not end the process from inside Xlib, whose default handlers call exit() in the middle of
// whatever the program was writing. The handlers below only log and raise this flag; every host's
// next pump then closes its top-level windows, which takes the program's own quit path.
std::atomic<bool> g_displayLost{false};
// The connection itself is gone: nothing may reach SDL's video (Xlib) any more.
std::atomic<bool> g_connectionLost{false};
std::atomic<int> g_xErrorsLogged{0};
// The host's wake-up counter, for the X error handlers.
std::atomic<int> g_wakeFd{-1};
// The X connection's socket once a native window named the display; until then the pump waits in
// short slices.
std::atomic<int> g_displayFd{-1};

void WakeThrough(int fd) {
    if (fd < 0) return;
    const uint64_t one = 1;
    // A full counter already wakes the pump.
    [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
}

// Marks the display lost and ends a wait of the pump, which would otherwise wait for an event that
// can no longer come.
void MarkDisplayLost() {
    g_displayLost = true;
    WakeThrough(g_wakeFd);
}

void LogDisplayLine(const std::string& line) {
    std::fprintf(stderr, "skinkit: %s\n", line.c_str());
    std::fflush(stderr);
    OutputDebugStringA(("skinkit: " + line + "\n").c_str());
}

int OnXError(Display* display, XErrorEvent* event) {
    // A window or drawable of ours that no longer exists: another client destroyed it.
    const bool windowGone = event->error_code == BadWindow || event->error_code == BadDrawable;
    if (g_xErrorsLogged.fetch_add(1) < 8) {
        char text[256] = {};
        XGetErrorText(display, event->error_code, text, sizeof text - 1);
        LogDisplayLine("X error " + std::to_string(event->error_code) + " (" + text + "), request " +
                       std::to_string(event->request_code) + ", resource 0x" +
                       [&] {
                           char hex[32];
                           std::snprintf(hex, sizeof hex, "%lx", event->resourceid);
                           return std::string(hex);
                       }() +
                       (windowGone ? ": a window of the program is gone, closing" : ""));
    }
    if (windowGone) MarkDisplayLost();
    return 0;
}

int OnXIOError(Display*) {
    if (!g_displayLost) LogDisplayLine("the X display connection was lost, closing");
    g_connectionLost = true;
    MarkDisplayLost();
    return 0;
}

// Called after OnXIOError instead of exit(): the connection stays dead (Xlib ignores further calls on
// it) and the program ends through its quit path.
void OnXIOErrorExit(Display*, void*) {}

bool OnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

// The IO error exit handler belongs to a display: installed once, with the first native window.
void WatchDisplayOf(SDL_Window* window) {
    static std::atomic<bool> installed{false};
    if (installed || !OnX11()) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return;
    if (installed.exchange(true)) return;
    XSetIOErrorExitHandler(info.info.x11.display, &OnXIOErrorExit, nullptr);
    g_displayFd = ConnectionNumber(info.info.x11.display);
}

} // namespace

bool CSdlHost::DisplayLost() {
    return g_displayLost;
}

std::unique_ptr<CSdlHost> CSdlHost::Create(std::string* error) {
    // Window surfaces are the display's own shared-memory images: the kit paints in software anyway,
    // and a GL renderer behind them would only add a driver (and its threads) to the process.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!platform::sdl::InitSubsystems(SDL_INIT_VIDEO, error)) return nullptr;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) == 0) platform::win32::SetDisplaySize(bounds.w, bounds.h);
    if (OnX11()) {
        // After SDL's own start, which puts a handler of its own in place.
        XSetErrorHandler(&OnXError);
        XSetIOErrorHandler(&OnXIOError);
    }
    const Uint32 wake = SDL_RegisterEvents(1);
    if (wake == static_cast<Uint32>(-1)) {
        if (error) *error = "no SDL user event left";
        return nullptr;
    }
    return std::unique_ptr<CSdlHost>(new CSdlHost(wake));
}

CSdlHost::CSdlHost(Uint32 wakeEvent)
    : m_wakeEvent(wakeEvent), m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    g_wakeFd = m_wakeFd;
    // The desktop's clipboard: SDL owns the selection for the process and answers other programs'
    // requests from its event loop, which the host runs.
    platform::win32::SetClipboardBridge(
        {[](const std::wstring& text) {
             if (!g_connectionLost) SDL_SetClipboardText(platform::win32::WideToUtf8(text).c_str());
         },
         []() -> std::wstring {
             if (g_connectionLost || !SDL_HasClipboardText()) return {};
             char* text = SDL_GetClipboardText();
             std::wstring wide = text ? platform::win32::Utf8ToWide(text) : std::wstring();
             SDL_free(text);
             return wide;
         }});
    platform::win32::SetMessageBoxPresenter(
        [](HWND, const std::wstring& text, const std::wstring& caption, UINT type) {
            // Without a display no box can be shown: it counts as closed.
            if (g_connectionLost) return IDCANCEL;
            return skinkit::ShowSdlMessageBox(text, caption, type);
        });
}

CSdlHost::~CSdlHost() {
    Uninstall();
    platform::win32::SetMessageBoxPresenter(nullptr);
    platform::win32::SetClipboardBridge({});
    for (auto& [hwnd, surface] : m_surfaces) DestroyNative(surface);
    for (SDL_Cursor*& cursor : m_cursors) {
        if (cursor && !g_connectionLost) SDL_FreeCursor(cursor);
        cursor = nullptr;
    }
    int expected = m_wakeFd;
    g_wakeFd.compare_exchange_strong(expected, -1);
    if (m_wakeFd >= 0) close(m_wakeFd);
}

void CSdlHost::CreateNative(TSurface& surface) {
    if (g_connectionLost) return;
    RECT rect{};
    GetWindowRect(surface.hwnd, &rect);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(surface.hwnd, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(surface.hwnd, GWL_EXSTYLE));
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if ((style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS; // the skin draws its own caption
    if (exStyle & WS_EX_TOOLWINDOW) flags |= SDL_WINDOW_SKIP_TASKBAR;
    if (exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    wchar_t title[512] = {};
    GetWindowTextW(surface.hwnd, title, 512);
    SDL_Window* window =
        SDL_CreateWindow(platform::win32::WideToUtf8(title).c_str(), rect.left, rect.top,
                         std::max<int>(1, rect.right - rect.left), std::max<int>(1, rect.bottom - rect.top), flags);
    if (!window) {
        OutputDebugStringW((L"skinkit: no native window: " + platform::win32::Utf8ToWide(SDL_GetError()) + L"\n").c_str());
        return;
    }
    surface.native = window;
    surface.windowId = SDL_GetWindowID(window);
    WatchDisplayOf(window);
    SDL_SetWindowHitTest(window, &CSdlHost::HitTestCallback, this);
    SyncNative(surface, SW_SHOW);
}

void CSdlHost::DestroyNative(TSurface& surface) {
    // Without a connection the native window went with it.
    if (g_connectionLost) {
        surface.native = nullptr;
        return;
    }
    if (SDL_Window* window = NativeOf(&surface)) SDL_DestroyWindow(window);
    surface.native = nullptr;
}

void CSdlHost::SyncNative(TSurface& surface, int showCommand) {
    if (g_connectionLost) return;
    SDL_Window* window = NativeOf(&surface);
    if (!window) return;
    RECT rect{};
    GetWindowRect(surface.hwnd, &rect);
    int x, y, w, h;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    if (x != rect.left || y != rect.top) SDL_SetWindowPosition(window, rect.left, rect.top);
    const int cx = std::max<int>(1, rect.right - rect.left), cy = std::max<int>(1, rect.bottom - rect.top);
    if (w != cx || h != cy) SDL_SetWindowSize(window, cx, cy);
    if (showCommand < 0) return;
    if (!IsWindowVisible(surface.hwnd)) {
        SDL_HideWindow(window);
    } else if (IsIconic(surface.hwnd)) {
        SDL_MinimizeWindow(window);
    } else {
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window);
        SDL_ShowWindow(window);
    }
}

void CSdlHost::Pump(DWORD milliseconds) {
    if (g_connectionLost) {
        // SDL would wait on a dead connection: the windows are closed once, and the thread's own
        // messages (the quit path) are looked at again shortly.
        if (!m_closedForLostDisplay) {
            m_closedForLostDisplay = true;
            CloseForLostDisplay();
        }
        if (milliseconds) Sleep(std::min<DWORD>(milliseconds, 10));
        return;
    }
    SDL_Event event;
    bool handled = false;
    while (SDL_PollEvent(&event)) {
        HandleEvent(event);
        handled = true;
    }
    // Nothing queued: SDL has read and flushed the connection, so its socket tells of the next event.
    if (!handled && milliseconds != 0 && !g_displayLost) {
        WaitForInput(milliseconds);
        while (SDL_PollEvent(&event)) HandleEvent(event);
    }
    if (g_displayLost && !m_closedForLostDisplay) {
        m_closedForLostDisplay = true;
        CloseForLostDisplay();
    }
}

void CSdlHost::CloseForLostDisplay() {
    // The windows that own no other: the main window's close is the program's quit.
    std::vector<HWND> tops;
    for (auto& [hwnd, surface] : m_surfaces)
        if (IsWindow(hwnd) && !GetWindowLongPtrW(hwnd, GWLP_HWNDPARENT)) tops.push_back(hwnd);
    LogDisplayLine("closing " + std::to_string(tops.size()) + " window(s) for the lost display");
    // The desktop's close, as the window manager's would come.
    for (HWND hwnd : tops) PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void CSdlHost::WaitForInput(DWORD milliseconds) {
    using Clock = std::chrono::steady_clock;
    const bool bounded = milliseconds != INFINITE;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(bounded ? milliseconds : 0);
    for (;;) {
        const int display = g_displayFd;
        int wait = -1;
        if (bounded) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            wait = static_cast<int>(std::max<long long>(left, 0));
        }
        // Without the display's socket SDL is asked again every few milliseconds.
        if (display < 0 && (wait < 0 || wait > 10)) wait = 10;
        pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {display, POLLIN, 0}};
        const int ready = poll(fds, display < 0 ? 1 : 2, wait);
        if (ready > 0) {
            if (fds[0].revents & POLLIN) {
                uint64_t count = 0;
                [[maybe_unused]] const ssize_t got = read(m_wakeFd, &count, sizeof count);
            }
            return;
        }
        if (ready < 0 && errno != EINTR) return;
        if (bounded && Clock::now() >= end) return;
        if (display < 0) {
            SDL_PumpEvents();
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
        }
    }
}

void CSdlHost::Wake() {
    WakeThrough(m_wakeFd);
}

void CSdlHost::InjectEvent(const SDL_Event& event) {
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
    WakeThrough(m_wakeFd); // a wait looks at the sockets, not at SDL's queue
}

void CSdlHost::HandleEvent(const SDL_Event& event) {
    if (event.type == m_wakeEvent) return;
    CHostUI::HandleEvent(event);
}

void CSdlHost::WindowStyleChanged(HWND hwnd, DWORD, DWORD exStyle) {
    if (g_connectionLost) return;
    // The taskbar hint is fixed once the native window exists; the stacking one is not.
    if (SDL_Window* window = NativeOf(SurfaceOf(hwnd)))
        SDL_SetWindowAlwaysOnTop(window, (exStyle & WS_EX_TOPMOST) ? SDL_TRUE : SDL_FALSE);
}

void CSdlHost::WindowTitleChanged(HWND hwnd, const std::wstring& title) {
    if (g_connectionLost) return;
    if (SDL_Window* window = NativeOf(SurfaceOf(hwnd)))
        SDL_SetWindowTitle(window, platform::win32::WideToUtf8(title).c_str());
}

void CSdlHost::WindowRaised(HWND hwnd) {
    if (g_connectionLost) return;
    SDL_Window* window = NativeOf(SurfaceOf(hwnd));
    if (!window) return;
    SDL_RaiseWindow(window);
    // Raising only asks a window manager for the focus; without one (or when a modal window that had
    // it is gone) the keyboard would reach no window at all.
    SDL_SetWindowInputFocus(window);
}

void CSdlHost::CaptionDragRequested(HWND hwnd) {
    if (TSurface* surface = SurfaceOf(hwnd)) surface->dragGranted = true;
}

void CSdlHost::CursorChanged(HCURSOR cursor) {
    if (g_connectionLost) return;
    const SDL_SystemCursor id = SystemCursorOf(cursor);
    SDL_Cursor*& slot = m_cursors[id];
    if (!slot) slot = SDL_CreateSystemCursor(id);
    if (slot) SDL_SetCursor(slot);
}

void CSdlHost::Present(HWND hwnd, const RECT& rc) {
    if (g_connectionLost) return;
    TSurface* surface = SurfaceOf(hwnd);
    SDL_Window* window = NativeOf(surface);
    if (!window || !surface->buffer) return;
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return;
    cairo_surface_t* image = surface->buffer->surface();
    cairo_surface_flush(image);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(image), cairo_image_surface_get_width(image),
        cairo_image_surface_get_height(image), 32, cairo_image_surface_get_stride(image), SDL_PIXELFORMAT_ARGB8888);
    if (!source) return;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_Rect area{static_cast<int>(rc.left), static_cast<int>(rc.top), static_cast<int>(rc.right - rc.left),
                  static_cast<int>(rc.bottom - rc.top)};
    SDL_Rect placed = area;
    SDL_BlitSurface(source, &area, target, &placed);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurfaceRects(window, &placed, 1);
}

void CSdlHost::SetIcon(HWND hwnd, const TImageInfo& image) {
    if (g_connectionLost) return;
    SDL_Window* window = NativeOf(SurfaceOf(hwnd));
    cairo_surface_t* picture = image.GetSurface();
    if (!window || !picture) return;
    cairo_surface_flush(picture);
    const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    // Cairo keeps premultiplied alpha; SDL's icons are straight.
    const unsigned char* src = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(src + y * stride);
        auto* out = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(icon->pixels) + y * icon->pitch);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = in[x];
            const uint32_t a = p >> 24;
            if (a == 0) {
                out[x] = 0;
                continue;
            }
            auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            out[x] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
        }
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

SDL_HitTestResult CSdlHost::HitTestCallback(SDL_Window* window, const SDL_Point* area, void* data) {
    return static_cast<CSdlHost*>(data)->AnswerHitTest(window, *area);
}

SDL_HitTestResult CSdlHost::AnswerHitTest(SDL_Window* window, const SDL_Point& area) {
    TSurface* surface = SurfaceOfId(SDL_GetWindowID(window));
    if (!surface) return SDL_HITTEST_NORMAL;
    const HWND hwnd = surface->hwnd;
    if (!IsWindowEnabled(hwnd)) return SDL_HITTEST_NORMAL;
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    const LPARAM screen = MAKELPARAM(rect.left + area.x, rect.top + area.y);
    const LRESULT hit = SendMessageW(hwnd, WM_NCHITTEST, 0, screen);
    if (hit != HTCAPTION) return ResizeResultOf(hit);
    // Only a caption press that reaches the default procedure may drag the window.
    surface = SurfaceOf(hwnd);
    if (!surface) return SDL_HITTEST_NORMAL;
    surface->dragGranted = false;
    platform::win32::UpdateCursorPos(rect.left + area.x, rect.top + area.y);
    SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, screen);
    surface = SurfaceOf(hwnd);
    if (!surface) return SDL_HITTEST_NORMAL;
    if (surface->dragGranted) {
        surface->dragGranted = false;
        return SDL_HITTEST_DRAGGABLE;
    }
    surface->ncPressSent = true;
    return SDL_HITTEST_NORMAL;
}

} // namespace DuiLib
