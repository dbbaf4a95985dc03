#pragma once
// The size rule of the prompt dialogs: a tip text that does not fit the layout's size grows the
// window towards a 4:3 text block, one line more per line break, never past the screen.
#include <optional>
#include <string_view>

#include <win32/types.h>

// The client size for a tip text whose one-line extent in the window's default font is `extent`;
// `margin` is the width the dialog adds around the text. Nothing when the layout's size stays: the
// result is small (below 461 × 241) or the text measures no width (an empty tip).
std::optional<SIZE> PromptClientSize(std::wstring_view tip, SIZE extent, int margin, SIZE screen);

// The same for a window: measures `tip` on the paint manager's DC and reads the screen size; the
// window never becomes smaller than its layout's size.
namespace DuiLib {
class CPaintManagerUI;
}
std::optional<SIZE> PromptClientSize(DuiLib::CPaintManagerUI& pm, std::wstring_view tip, int margin);
