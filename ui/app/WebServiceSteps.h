#pragma once
// The main windows' part in the web service: completion callbacks registered at construction and
// withdrawn at destruction, the IP look-up queued at construction, and the start-up requests (update
// check, login, information-package version file) and the analysis page once the window is laid out.
// The web-service client fills these in; until then the windows start without the service, as they do
// when its worker does not exist.
#include <skinkit/window_impl.h>

namespace main_wnd {

enum class Layout { Classic, Modern };

inline void StartWebService(DuiLib::WindowImplBase& window) {}
inline void StopWebService(DuiLib::WindowImplBase& window) {}
inline void QueueStartupRequests(DuiLib::WindowImplBase& window, Layout layout) {}

} // namespace main_wnd
