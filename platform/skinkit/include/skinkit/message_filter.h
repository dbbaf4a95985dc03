#pragma once
// Filters offered a window's messages before the kit handles them (pre-message filters: before
// dispatch, from the message loops; message filters: inside the kit's own handling).
#include "win32/types.h"

namespace DuiLib {

class IMessageFilterUI {
public:
    virtual ~IMessageFilterUI() = default;
    // Setting bHandled consumes the message; the result is then the message's.
    virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) = 0;
};

} // namespace DuiLib
