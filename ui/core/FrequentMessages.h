#pragma once
// The window messages that come so often that the library's windows pass them on without handling or
// logging them.
#include <windows.h>

namespace main_wnd {

bool IsFrequentMessage(UINT uMsg);

} // namespace main_wnd
