#pragma once
// The settings item of the main menu: the settings window, then the stored language applied at once
// to the kit, the crash reporter, every control's text and the window title.
#include <skinkit/window_impl.h>

#include "app/IMainWnd.h"

namespace language_switch {

// Shows the settings window over the main window; after a save applies the stored language. True
// always.
bool OnMenuClicked_Setting(DuiLib::WindowImplBase& window, IMainWnd& mainWnd);

// Applies the stored [General] Language (a value outside 1 to 5 changes no language) and repaints
// every control with the current texts.
void ApplyStoredLanguage(DuiLib::WindowImplBase& window, IMainWnd& mainWnd);

} // namespace language_switch
