#pragma once
// Control look-ups by name for the library's windows and pages. A name the skin does not hold is a
// dead button or a crash later, so every miss is logged and kept for the skin checks to report.
#include <skinkit/paint_manager.h>

#include <string>
#include <vector>

// The first control of that name in the window's tree (hidden ones included), or null after noting
// the miss.
DuiLib::CControlUI* FindSkinControl(DuiLib::CPaintManagerUI& pm, LPCTSTR name);

// Notes a name whose control is missing or of the wrong class.
void NoteSkinLookupMiss(LPCTSTR name);

// The same, of a class: a control of another class counts as a miss.
template <class T> T* FindSkinControlAs(DuiLib::CPaintManagerUI& pm, LPCTSTR name) {
    DuiLib::CControlUI* control = FindSkinControl(pm, name);
    T* typed = dynamic_cast<T*>(control);
    if (control && !typed) NoteSkinLookupMiss(name);
    return typed;
}

// The names missed since the last call, in the order they were missed; the list is emptied.
std::vector<std::wstring> TakeSkinLookupMisses();
