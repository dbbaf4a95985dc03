// Modal loops: the owner is disabled while the window runs, every message of the thread is handled
// meanwhile, and the result is the wParam of the WM_CLOSE that closed the window.
#include <algorithm>
#include <vector>

#include "modal_state.h"
#include "win32/handles.h"
#include "skinkit/host.h"
#include "skinkit/paint_manager.h"
#include "skinkit/window_wnd.h"

namespace skinkit {
namespace {

struct ModalFrame {
    HWND hwnd;
    HWND owner;
    UINT result;
    bool ownerReleased;
};

thread_local std::vector<ModalFrame> t_frames;

ModalFrame* FrameOf(HWND hwnd) {
    for (auto it = t_frames.rbegin(); it != t_frames.rend(); ++it)
        if (it->hwnd == hwnd) return &*it;
    return nullptr;
}

void EnableOwner(ModalFrame& frame) {
    if (frame.ownerReleased) return;
    frame.ownerReleased = true;
    if (frame.owner && IsWindow(frame.owner)) EnableWindow(frame.owner, TRUE);
}

} // namespace

void NoteModalClosed(HWND hwnd, UINT result) {
    if (ModalFrame* frame = FrameOf(hwnd)) frame->result = result;
}

void ReleaseModalOwner(HWND hwnd) {
    if (ModalFrame* frame = FrameOf(hwnd)) EnableOwner(*frame);
}

void WakeModalLoop(HWND hwnd) {
    // A thread message nobody dispatches: enough to end a wait of the loop running `hwnd`.
    if (FrameOf(hwnd)) PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

} // namespace skinkit

namespace DuiLib {

UINT CWindowWnd::ShowModal() {
    // The window, its owner and the result live here: the object may delete itself on the way.
    const HWND hwnd = m_hWnd;
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const HWND owner = GetParent(hwnd);
    skinkit::t_frames.push_back(skinkit::ModalFrame{hwnd, owner, 0, false});
    if (owner) EnableWindow(owner, FALSE);
    ::ShowWindow(hwnd, SW_SHOWNORMAL);
    if (CHostUI* host = CHostUI::Current()) host->RunModalLoopHook(hwnd);

    bool quit = false;
    WPARAM quitCode = 0;
    MSG msg;
    while (IsWindow(hwnd)) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        if (got == -1) break;
        if (CPaintManagerUI::TranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }

    auto frame = std::find_if(skinkit::t_frames.rbegin(), skinkit::t_frames.rend(),
                              [hwnd](const skinkit::ModalFrame& f) { return f.hwnd == hwnd; });
    const UINT result = frame->result;
    skinkit::EnableOwner(*frame);
    skinkit::t_frames.erase(std::next(frame).base());
    if (owner && IsWindow(owner) && IsWindowVisible(owner) && !GetForegroundWindow()) SetForegroundWindow(owner);
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
    return result;
}

} // namespace DuiLib
