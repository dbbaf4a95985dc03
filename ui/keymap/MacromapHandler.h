#pragma once
// How the classic window hands the macro step buttons' notifications ("macromapstart",
// "macromapstop", "macromapchange", "macromapsave", sender and parameters as sent) to the page that
// edits macros.
#include <windows.h>

namespace DuiLib {
class CControlUI;
}

class IMacromapHandler {
public:
    virtual void OnMacroMapStart(DuiLib::CControlUI* sender, WPARAM wParam, LPARAM lParam) = 0;
    virtual void OnMacroMapStop(DuiLib::CControlUI* sender, WPARAM wParam, LPARAM lParam) = 0;
    virtual void OnMacroMapChange(DuiLib::CControlUI* sender, WPARAM wParam, LPARAM lParam) = 0;
    virtual void OnMacroMapSave(DuiLib::CControlUI* sender, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~IMacromapHandler() = default;
};
