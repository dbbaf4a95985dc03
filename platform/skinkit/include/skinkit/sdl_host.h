#pragma once
// The host of real windows: one borderless SDL window per shown top-level window of the thread, its
// surface repainted from the kit's back buffer, SDL's events turned into window messages. Dragging
// goes through SDL's hit test, which asks the window (WM_NCHITTEST) and drags only when the caption
// press reaches the default procedure. While it lives, MessageBoxW shows SDL message boxes.
#include <atomic>
#include <memory>
#include <string>

#include "skinkit/host.h"

namespace DuiLib {

class CSdlHost : public CHostUI {
public:
    // Starts SDL's video and installs the host for the calling thread; null when there is no display,
    // with SDL's reason in `error` when given.
    static std::unique_ptr<CSdlHost> Create(std::string* error = nullptr);
    ~CSdlHost() override;

    void Pump(DWORD milliseconds) override;
    void Wake() override;
    void WindowStyleChanged(HWND hwnd, DWORD style, DWORD exStyle) override;
    void WindowTitleChanged(HWND hwnd, const std::wstring& title) override;
    void WindowRaised(HWND hwnd) override;
    void CaptionDragRequested(HWND hwnd) override;
    void CursorChanged(HCURSOR cursor) override;
    void Present(HWND hwnd, const RECT& rc) override;
    void SetIcon(HWND hwnd, const TImageInfo& image) override;

    // True once the X display was lost (its connection closed, or a window of ours destroyed by
    // another client). The hosts then close their top-level windows at their next pump, so that the
    // program ends through its own quit path; Xlib is kept from ending the process itself.
    static bool DisplayLost();

protected:
    void CreateNative(TSurface& surface) override;
    void DestroyNative(TSurface& surface) override;
    void SyncNative(TSurface& surface, int showCommand) override;
    void InjectEvent(const SDL_Event& event) override;
    void HandleEvent(const SDL_Event& event) override;

private:
    explicit CSdlHost(Uint32 wakeEvent);
    static SDL_HitTestResult HitTestCallback(SDL_Window* window, const SDL_Point* area, void* data);
    SDL_HitTestResult AnswerHitTest(SDL_Window* window, const SDL_Point& area);

    // Waits up to `milliseconds` (INFINITE: no bound) for the display's connection or a wake-up.
    void WaitForInput(DWORD milliseconds);
    void CloseForLostDisplay();

    Uint32 m_wakeEvent;
    // Other threads wake the pump through this counter, never through SDL: SDL's own wake-up sends an X
    // event to a window, which may be one this thread is destroying at that moment.
    int m_wakeFd = -1;

    SDL_Cursor* m_cursors[13] = {};
    bool m_closedForLostDisplay = false;
};

} // namespace DuiLib
