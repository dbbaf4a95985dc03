#pragma once
// The repair tool's button of the main windows: the support page it opens in the user's browser (the
// tool itself is never downloaded by the program) and, in the modern window, its width while the
// pointer is over it, wide enough for its text in the interface language.
#include <skinkit/paint_manager.h>

#include <string>

namespace main_wnd {

// The support page for the kit's language name: the mainland site for "chs", the international one
// for every other name.
std::wstring RepairToolPageAddress(const std::wstring& language);
// Opens the page for the current language with the shell; false when nothing could open it.
bool OpenRepairToolPage();

// The hover width for the [General] "Language" value, and the width at rest.
int RepairToolHoverWidth(int language);
constexpr int kRepairToolRestWidth = 30;
// Widens the button while the pointer is over it (`hovering`) and narrows it back when it leaves.
void SetRepairToolButtonWidth(DuiLib::CControlUI* button, bool hovering);

} // namespace main_wnd
