// Memory surfaces and injected events. Injected events wait in the host's own queue and are translated
// one at a time, only once the thread has handled what the previous one produced: a press is handled
// before the moves after it are looked at, so a caption press can turn them into a window drag, and
// every hit test sees the window as the earlier input left it.
#include "skinkit/offscreen_host.h"

#include "win32/misc.h"

namespace DuiLib {

COffscreenHost::COffscreenHost() = default;

COffscreenHost::~COffscreenHost() {
    Uninstall();
    if (m_clock) platform::test::SetTickSource(nullptr);
}

void COffscreenHost::UseManualClock() {
    if (m_clock) return;
    m_clock = std::make_shared<ULONGLONG>(GetTickCount64());
    platform::test::SetTickSource([clock = m_clock] { return *clock; });
}

void COffscreenHost::AdvanceClock(DWORD milliseconds) {
    UseManualClock();
    *m_clock += milliseconds;
    platform::test::WakeMessageWaits(); // waits re-check which timers are due
}

void COffscreenHost::CreateNative(TSurface& surface) {
    surface.windowId = m_nextWindowId++;
}

void COffscreenHost::InjectEvent(const SDL_Event& event) {
    {
        std::lock_guard g(m_lock);
        m_pending.push_back(event);
        m_woken = true;
    }
    m_wakeup.notify_all();
}

bool COffscreenHost::HasPendingEvents() const {
    std::lock_guard g(m_lock);
    return !m_pending.empty();
}

void COffscreenHost::Pump(DWORD milliseconds) {
    // Input waits while the thread has messages it has not taken (a filtered wait leaves them there).
    constexpr UINT kBusy = QS_SENDMESSAGE | QS_POSTMESSAGE | QS_INPUT;
    const bool busy = HIWORD(GetQueueStatus(kBusy)) != 0;
    SDL_Event event;
    {
        std::unique_lock lock(m_lock);
        if (busy || m_pending.empty()) {
            if (!m_woken && milliseconds != 0) {
                auto woken = [this] { return m_woken; };
                if (milliseconds == INFINITE)
                    m_wakeup.wait(lock, woken);
                else
                    m_wakeup.wait_for(lock, std::chrono::milliseconds(milliseconds), woken);
            }
            m_woken = false;
            return;
        }
        m_woken = false;
        event = m_pending.front();
        m_pending.pop_front();
    }
    HandleEvent(event);
}

void COffscreenHost::Wake() {
    {
        std::lock_guard g(m_lock);
        m_woken = true;
    }
    m_wakeup.notify_all();
}

void COffscreenHost::CaptionDragRequested(HWND hwnd) {
    m_drag.hwnd = hwnd;
    GetCursorPos(&m_drag.start);
    GetWindowRect(hwnd, &m_drag.rect);
}

void COffscreenHost::HandleEvent(const SDL_Event& event) {
    if (m_drag.hwnd) {
        const TSurface* surface = SurfaceOf(m_drag.hwnd);
        if (!surface || !IsWindow(m_drag.hwnd)) {
            m_drag = TDrag{};
        } else if (event.type == SDL_MOUSEMOTION && event.motion.windowID == surface->windowId) {
            // The pointer moves with the window: client coordinates are relative to where it was.
            const POINT screen{m_drag.rect.left + event.motion.x, m_drag.rect.top + event.motion.y};
            platform::win32::UpdateCursorPos(screen.x, screen.y);
            SetWindowPos(m_drag.hwnd, nullptr, m_drag.rect.left + screen.x - m_drag.start.x,
                         m_drag.rect.top + screen.y - m_drag.start.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
            m_drag = TDrag{};
        }
    }
    CHostUI::HandleEvent(event);
}

} // namespace DuiLib
