#pragma once
// Steps both main windows take the same way: the language set-up, the title, the quit path and the
// window manager's close.
#include <skinkit/window_impl.h>

#include <functional>

#include "app/PageHost.h"
#include "core/FrequentMessages.h"
#include "core/KeyHandlers.h"

namespace main_wnd {

// Chooses the interface language (stored value or the locale's default), registers the window as the
// kit's text-query interface and loads the language's texts.
void SetUpLanguage(DuiLib::WindowImplBase& window);
// Makes sure the program folder's log folder exists: "Log", where the log files go (file names are
// case-sensitive here, so a "log" beside it would be a second, empty folder).
void MakeLogFolder();
// The title is the language text "DariVozodazad_text".
void SetTitle(HWND hWnd);
// Posts the close message (1) to the window, then WM_QUIT to the launcher's window: the loop in
// TesterWndRun ends after the window has handled its close, and the window's destruction ends the
// launcher's own loop.
void Quit(DuiLib::WindowImplBase& window);
// SC_CLOSE (Alt+F4, the window manager's close) takes the quit path of the close button; other
// commands go to the default procedure.
LRESULT OnSysCommand(DuiLib::WindowImplBase& window, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
// The destroy handling of both windows: the controller leaves test mode and the loop is told to end.
void OnDestroy(BOOL& bHandled);
// What both windows do with a private message after their pages have seen it; false when the
// message is not one of these.
bool ActOnPrivateMessage(DuiLib::WindowImplBase& window, CKeyHandlers& keys, UINT uMsg, WPARAM wParam,
                         LPARAM lParam);
// The tooltip layout's "tooltip_msg" shows the control's own tooltip; other elements stay empty.
DuiLib::CDuiString ToolTipText(DuiLib::CControlUI* control, LPCTSTR elementName);
// Held by a main window's message handling. A dialog a page shows (the message box over an upgrade)
// runs its own message loop inside that handling, where the window can be closed; the window's object
// is deleted only once the outermost handling has returned, so that the handlers still on the stack
// find it, its pages and its paint manager whole.
class CHandlingScope {
public:
    CHandlingScope();
    ~CHandlingScope();
    CHandlingScope(const CHandlingScope&) = delete;
    CHandlingScope& operator=(const CHandlingScope&) = delete;
};
// Deletes the window's object now when no main window's handling runs on this thread, else once the
// outermost has returned.
void DeleteAfterHandling(std::function<void()> deleteWindow);
// Counts main-window objects destroyed so far: a window whose creation failed may already have
// deleted itself from its final message.
void NoteDestroyed();
unsigned DestroyedCount();
// The partner edition ([General] Skin=1 of Skin.ini) has no repair tool: its button is hidden.
void HideRepairToolForPartnerEdition(DuiLib::CPaintManagerUI& pm);
// The application update dialog, modal over the main window; true always.
bool ShowUpdateDlg(HWND owner);
// The controller is gone: a name asked for it (to save or rename a configuration, to import one)
// would go to a controller that is not there, so those dialogs over `owner` close as cancelled.
void CloseControllerDialogs(HWND owner);
// The controller is gone: the start view's device picture becomes the skin's waiting picture (its
// "waitingimage"), so the view does not stand half empty.
void ShowWaitingPicture(DuiLib::CControlUI* picture);
// The controller is gone: both calibrations return to their ready state, whatever they last heard.
void ResetCalibrations(const CPageHost& pages);
// Logs a window message with its name.
void LogMessage(const wchar_t* handler, UINT uMsg, WPARAM wParam, LPARAM lParam);
// Logs a notification the window does not act on yet.
void LogNotify(const wchar_t* handler, const DuiLib::TNotifyUI& msg);

} // namespace main_wnd
