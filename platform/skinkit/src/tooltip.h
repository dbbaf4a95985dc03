#pragma once
// Tooltips of a window's controls: a top-most popup that never takes the focus, shown when the
// pointer rests on a control with a tooltip and hidden when it leaves, presses or scrolls.
#include "skinkit/paint_manager.h"

namespace skinkit {

// The pointer rested on `control`: shows its tooltip (none when it has no tooltip text).
void ShowToolTip(DuiLib::CPaintManagerUI* pm, DuiLib::CControlUI* control);
// The pointer is over `hovered` now: a tooltip of another control goes.
void ToolTipPointerOver(HWND owner, DuiLib::CControlUI* hovered);
void HideToolTip(HWND owner);

} // namespace skinkit
