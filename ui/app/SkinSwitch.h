#pragma once
// Changing the edition skin, the layout and the modern layout's theme. None applies to the running
// window: each asks first, stores the new value where start-up reads it, and restarts the program
// through "Restart.sh" beside it, which waits until this process has left through its quit path.
#include <skinkit/window_impl.h>

#include <functional>
#include <string>

namespace skin_switch {

// The confirmation box ("ChangeSkin_tips_text", Yes and No); true for Yes.
bool ConfirmChange(HWND owner);

// After a Yes: Skin.ini [General] Skin and UIType.ini [General] UIType, then the restart. False when
// the user declined (nothing written, nothing started).
bool ChangeSkin(DuiLib::WindowImplBase& window, int nSkin, int nUIType);

// The theme after `nTheme`: 0 and 1 swap, any other value stays.
int NextThemeMode(int nTheme);
// After a Yes: Skin.ini [General] ThemeMode swapped, then the restart. False when declined.
bool ChangeThemeMode(DuiLib::WindowImplBase& window);

struct stRestartCommand {
    std::string strFile;       // <folder>Restart.sh
    std::string strParameters; // "<folder>" <program>
};
// `folder` ends with its separator.
stRestartCommand BuildRestartCommand(const std::wstring& folder, const std::wstring& program);

// Starts "Restart.sh" for this program (hidden), then leaves through the window's quit path.
void RestartProgram(DuiLib::WindowImplBase& window);

// How the restart command is started; the shell's open verb unless replaced (null restores it).
using RestartLauncher = std::function<void(const stRestartCommand& command)>;
void SetRestartLauncher(RestartLauncher launcher);

} // namespace skin_switch
