#pragma once
// Notifications: what a control tells its window ("click", "selectchanged", "setfocus", …).
#include "skinkit/duistring.h"

namespace DuiLib {

class CControlUI;

struct TNotifyUI {
    CDuiString sType;
    CDuiString sVirtualWnd; // routing name, filled when the notification is sent
    CControlUI* pSender = nullptr;
    DWORD dwTimestamp = 0;
    POINT ptMouse{0, 0};
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class INotifyUI {
public:
    virtual ~INotifyUI() = default;
    virtual void Notify(TNotifyUI& msg) = 0;
};

} // namespace DuiLib
