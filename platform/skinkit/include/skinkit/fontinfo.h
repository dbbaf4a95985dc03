#pragma once
// A font a window declares (<Font id=… name=… size=… bold=… italic=… underline=…/>).
#include "skinkit/duistring.h"

namespace DuiLib {

struct TFontInfo {
    CDuiString sFontName; // face name as the skin gives it; mapped to an installed family when drawn
    int iSize = 12;       // pixel height
    bool bBold = false;
    bool bUnderline = false;
    bool bItalic = false;
};

} // namespace DuiLib
