#pragma once
// The modal loops running on this thread, innermost last: what each will return, and its owner.
#include "win32/types.h"

namespace skinkit {

// Records the result when `hwnd` closed by WM_CLOSE(result) while one of the loops runs it.
void NoteModalClosed(HWND hwnd, UINT result);
// A modal window is about to be destroyed by its close: its owner gets its input back first, so that
// it takes over the foreground and the focus.
void ReleaseModalOwner(HWND hwnd);
// A modal window is gone: its loop, possibly blocked in a wait, must look again.
void WakeModalLoop(HWND hwnd);

} // namespace skinkit
