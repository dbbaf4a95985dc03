#pragma once
// The launcher's own message boxes: the text always goes to the standard error stream, and on a
// desktop session also into a real box. Lumisk shows boxes of its own while it is loaded; these are
// for the steps before it is loaded and after it is gone.
#include <string>

#include <windows.h>

namespace launcher {

int LauncherMessageBox(const std::wstring& text, const std::wstring& caption, UINT type);
// True when a desktop session is reachable (DISPLAY or WAYLAND_DISPLAY set).
bool HasDesktopSession();

} // namespace launcher
