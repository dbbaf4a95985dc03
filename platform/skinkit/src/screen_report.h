#pragma once
// A plain-text report of what the shown windows show, for tools that drive the program from outside
// (an end-to-end run under a private X server) and need to know where a control is and what it says
// without reading pixels. Written only when SKINKIT_SCREEN_REPORT names a file; otherwise nothing
// happens. The file is replaced whole each time something shown changes, so a reader never sees half.
//
// Format, one line each, fields separated by tabs:
//   window  <hwnd>  <left>,<top>,<right>,<bottom>        (screen coordinates)
//   control <left>,<top>,<right>,<bottom>  <class>  <name>  <selected 0/1>  <shown text>
// Controls are listed in document order under their window, visible ones only; rectangles of controls
// are in screen coordinates too. Line breaks and tabs in texts are written as \n and \t.
#include <windows.h>

#include "skinkit/control.h"

namespace skinkit {

// After a window painted: records what it shows now.
void ReportShownWindow(HWND hwnd, DuiLib::CControlUI* root);
// The window's tree is gone: drops it from the report.
void ForgetShownWindow(HWND hwnd);

} // namespace skinkit
