#pragma once
// The display-less host for tests and CI: windows are memory surfaces on a virtual screen, input is
// injected through the test interface, a window can be written to PNG. A caption press that reaches
// the default procedure drags the window with the following pointer moves, as a window manager would.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "skinkit/host.h"

namespace DuiLib {

class COffscreenHost : public CHostUI {
public:
    // Installs itself as the calling thread's host.
    COffscreenHost();
    ~COffscreenHost() override;

    // The message layer's clock (GetTickCount, timers) moves only with AdvanceClock from now on, so no
    // timer fires by itself; the real clock comes back when the host goes.
    void UseManualClock();
    void AdvanceClock(DWORD milliseconds);

    void Pump(DWORD milliseconds) override;
    void Wake() override;
    void CaptionDragRequested(HWND hwnd) override;

protected:
    void CreateNative(TSurface& surface) override;
    void InjectEvent(const SDL_Event& event) override;
    bool HasPendingEvents() const override;
    void HandleEvent(const SDL_Event& event) override;

private:
    struct TDrag {
        HWND hwnd = nullptr;
        POINT start{0, 0};
        RECT rect{0, 0, 0, 0};
    };

    mutable std::mutex m_lock;
    std::condition_variable m_wakeup;
    bool m_woken = false;
    std::deque<SDL_Event> m_pending;
    Uint32 m_nextWindowId = 1;
    TDrag m_drag;
    std::shared_ptr<ULONGLONG> m_clock;
};

} // namespace DuiLib
