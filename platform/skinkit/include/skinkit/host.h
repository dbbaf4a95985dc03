#pragma once
// The display side of the user-interface thread's top-level windows, shared by the SDL host (real
// windows) and the offscreen host (memory surfaces for tests). A host keeps one back buffer per shown
// window, which the paint manager paints into, turns the display's events into window messages and
// offers a test interface that feeds events as the display would report them.
#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "skinkit/dc.h"
#include "skinkit/image.h"
#include "skinkit/sdl_input.h"

namespace DuiLib {

class CHostUI : public platform::win32::WindowHost, private IInputContext {
public:
    ~CHostUI() override;
    CHostUI(const CHostUI&) = delete;
    CHostUI& operator=(const CHostUI&) = delete;

    // The host of the calling thread, or null.
    static CHostUI* Current();

    // The back buffer of a shown window (ARGB32, client size); null when the window has none.
    platform::gdi::ImageDC* GetBackBuffer(HWND hwnd);
    // The kit painted `rc` of the back buffer.
    virtual void Present(HWND hwnd, const RECT& rc) {}
    virtual void SetIcon(HWND hwnd, const TImageInfo& image) {}

    // ---- test interface: events as the display reports them, at client points of `hwnd`.
    void MoveMouse(HWND hwnd, POINT pt);
    // `button`: SDL_BUTTON_LEFT, _MIDDLE or _RIGHT; `clicks` 2 is the second press of a double click.
    void Press(HWND hwnd, POINT pt, Uint8 button = SDL_BUTTON_LEFT, Uint8 clicks = 1);
    void Release(HWND hwnd, POINT pt, Uint8 button = SDL_BUTTON_LEFT);
    // Move, press and release.
    void Click(HWND hwnd, POINT pt, Uint8 button = SDL_BUTTON_LEFT);
    void DoubleClick(HWND hwnd, POINT pt);
    // Notches away from the user are positive.
    void Wheel(HWND hwnd, POINT pt, int notches);
    void LeaveWindow(HWND hwnd);
    // The desktop's close request (title bar, window manager).
    void RequestClose(HWND hwnd);
    // Keys of the keyboard that has the desktop's focus.
    void KeyDown(SDL_Scancode key);
    void KeyUp(SDL_Scancode key);
    void KeyPress(SDL_Scancode key);
    // A key as keybd_event makes it (marked injected, so TranslateMessage gives its character), handed
    // to the message layer at once rather than through the display's events.
    void SyntheticKey(BYTE vk, bool up);
    // Typed text (UTF-32), as the text-input events deliver it.
    void Text(const std::wstring& text);
    // Runs the thread's messages until none is left: input, posts and posted notifications, sent
    // messages, paint and timers that are due. False when a WM_QUIT came (it is posted again).
    bool PumpUntilIdle();
    // Runs when a modal loop starts, after its window is shown; null removes it.
    void SetModalLoopHook(std::function<void(HWND)> hook) { m_modalHook = std::move(hook); }
    void RunModalLoopHook(HWND hwnd);
    // The window's back buffer as shown.
    DWORD PixelAt(HWND hwnd, int x, int y);
    bool WritePng(HWND hwnd, const std::string& path);

    // ---- the message layer's side
    void WindowFirstShown(HWND hwnd) override;
    void WindowShowChanged(HWND hwnd, int showCommand) override;
    void WindowMoved(HWND hwnd, const RECT& screenRect) override;
    void WindowDestroyed(HWND hwnd) override;

    // A shown window as the host keeps it.
    struct TSurface {
        HWND hwnd = nullptr;
        Uint32 windowId = 0;
        std::unique_ptr<platform::gdi::ImageDC> buffer;
        void* native = nullptr;  // the host's own window object
        bool dragGranted = false; // WM_NCLBUTTONDOWN on the caption reached the default procedure
        bool ncPressSent = false; // the display's hit test already sent the caption press
    };

protected:
    // Installs the host for the calling thread.
    CHostUI();
    // Removes the host from the message layer. The most derived destructor calls it first: the layer
    // wakes a host from any thread, and must not reach one half torn down.
    void Uninstall();

    // Native side of a window: made at its first show, told of changes, removed at destruction.
    virtual void CreateNative(TSurface& surface) = 0;
    virtual void DestroyNative(TSurface& surface) {}
    virtual void SyncNative(TSurface& surface, int showCommand) {}
    // Where injected test events go: straight into the host's event source.
    virtual void InjectEvent(const SDL_Event& event) = 0;
    // Whether injected events are still waiting for the host's pump.
    virtual bool HasPendingEvents() const { return false; }

    // Translates one display event and hands the result to the message layer.
    virtual void HandleEvent(const SDL_Event& event);
    TSurface* SurfaceOf(HWND hwnd);
    TSurface* SurfaceOfId(Uint32 windowId);
    // Resizes the back buffer to the window's client size (a new buffer is painted whole).
    void MatchBuffer(TSurface& surface);
    // Native geometry changes report themselves back: while this is set they are not pushed again.
    bool m_applyingNative = false;
    std::map<HWND, TSurface> m_surfaces;

private:
    POINT ClientOrigin(Uint32 windowId) override;
    LRESULT HitTest(Uint32 windowId, POINT screen) override;
    void Apply(const TInputAction& action);
    SDL_Event MouseEvent(Uint32 type, HWND hwnd, POINT pt);
    void InjectWindowEvent(HWND hwnd, Uint8 event);

    TInputState m_input;
    std::function<void(HWND)> m_modalHook;
};

} // namespace DuiLib
