#pragma once
// MessageBoxW on the display: an SDL message box with the buttons of the box's type; the button's
// IDOK, IDCANCEL … result.
#include <string>

#include "win32/types.h"

namespace skinkit {

int ShowSdlMessageBox(const std::wstring& text, const std::wstring& caption, UINT type);

} // namespace skinkit
