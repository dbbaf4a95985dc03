#pragma once
// What the pages share: the connected device, look-ups in the window's tree, language texts, and the
// test whether a page's area is on screen.
#include <skinkit/control.h>
#include <skinkit/paint_manager.h>

#include <string>

#include "core/ControlLookup.h"

class IDevice;

namespace pages {

// The device manager of the application record; null before the library is bound.
IDevice* Device();
// The control of that name in the window, or null (the miss is noted for the skin checks).
DuiLib::CControlUI* Find(DuiLib::CPaintManagerUI* pm, const wchar_t* name);
// The same, of a class; another class counts as a miss.
template <class T> T* FindAs(DuiLib::CPaintManagerUI* pm, const wchar_t* name) {
    return pm ? FindSkinControlAs<T>(*pm, name) : nullptr;
}
// The text of a language id in the current language.
std::wstring Text(const wchar_t* id);
// Sets a control's text as shown, not as a language id; nothing for a null control.
void SetPlainText(DuiLib::CControlUI* control, const std::wstring& text);
// Sets (or replaces) a custom attribute; nothing for a null control.
void SetCustom(DuiLib::CControlUI* control, const wchar_t* name, const wchar_t* value);
// Selects the item of a tab layout; nothing when it is missing.
void SelectTab(DuiLib::CPaintManagerUI* pm, const wchar_t* tabName, int index);
// The sender's name is `name`.
bool SenderIs(const DuiLib::TNotifyUI& msg, const wchar_t* name);

} // namespace pages
