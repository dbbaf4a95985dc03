#pragma once
// What the rest of the library sees of a main window, whichever layout it has. The declaration order
// is the interface's slot order.
#include <windows.h>

class IMainWnd {
public:
    // The window's handle (its paint manager's paint window).
    virtual HWND GetHWND() = 0;
    // Refreshes the window after the interface language changed and the new texts were loaded.
    virtual void UpdateLanguage() = 0;

protected:
    ~IMainWnd() = default;
};
