#pragma once
// The main windows' part in the web service: completion callbacks registered at construction and
// withdrawn at destruction, the IP look-up queued at construction, the start-up requests (update
// check, login, information-package version file) once the window is laid out, and the answers the
// callbacks post back to the window.
//
// The callbacks run on the request worker; they only compare the mission id with the window's own,
// keep the code and post a message. Everything else happens on the window's thread.
#include <skinkit/window_impl.h>

namespace main_wnd {

enum class Layout { Classic, Modern };

void StartWebService(DuiLib::WindowImplBase& window, Layout layout);
// Waits for a callback that is running; none reaches the window afterwards.
void StopWebService(DuiLib::WindowImplBase& window);
void QueueStartupRequests(DuiLib::WindowImplBase& window, Layout layout);
// The connected device's registration (its UUID, share name and firmware version) once its UUID is
// known; the completion is compared with the window's own mission id.
void QueueDeviceRegistration(DuiLib::WindowImplBase& window);
// The burn tool's version file, fetched when a Torvy2 or its receiver arrives.
void StartBurnToolVersionDownload(DuiLib::WindowImplBase& window);

// The window's handling of a posted web-service answer; false for other messages.
bool ActOnWebServiceMessage(DuiLib::WindowImplBase& window, UINT uMsg);

// What opens the update dialog over the main window and returns once it is closed; by default the
// modal update dialog. Tests put a recorder in its place; null restores the default.
using UpdateDialogOpener = bool (*)(HWND hMainWnd);
void SetUpdateDialogOpener(UpdateDialogOpener opener);

} // namespace main_wnd
