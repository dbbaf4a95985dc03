#pragma once
// The analysis page embedded in both main windows: the browser control the layout's "WebBrowserEx"
// tag becomes, and the address it is sent to once the window is laid out.
#include <skinkit/paint_manager.h>

#include <string>

#include "app/WebServiceSteps.h"
#include "controls/WebBrowserEx.h"

namespace main_wnd {

// What the builder callback makes of `pstrClass`: a new browser handed `events` for a "WebBrowserEx"
// tag (case ignored), null for any other class. `method` names the window's callback in the log.
CWebBrowserEx* CreateBrowserControl(const char* method, LPCTSTR pstrClass, CWebBrowserEventHandlerEx& events);

// The page's address: [<edition>_URLs] "Analysis" of the information package's URLs.ini (an http or
// https address only), else the edition's built-in page; then the version, the layout and, for the
// modern layout, the theme (0 light, 1 dark, anything else leaves it out) as the query.
std::wstring AnalysisPageAddress(Layout layout, int edition, int themeMode);

// Sends `browser` (null: nothing) to the address of the edition and theme that Skin.ini holds.
void ShowAnalysisPage(CWebBrowserEx* browser, Layout layout);

} // namespace main_wnd
