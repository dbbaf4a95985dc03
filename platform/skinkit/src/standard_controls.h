#pragma once
// The kit's own element names and the controls they make.
#include <string_view>

#include "skinkit/control.h"

namespace skinkit {

// A new control for a standard element name (any case), or null.
DuiLib::CControlUI* CreateStandardControl(std::wstring_view element);

} // namespace skinkit
