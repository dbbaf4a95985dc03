#pragma once
// Window messages the kit owns: one queued message per posted notification, the menu's command
// record, and names kept for the program's message-name table.
#include "win32/messages.h"

#define UIMSG_TRAYICON (WM_USER + 1)
#define UIMSG_SET_DPI (WM_USER + 2)
#define WM_MENUCLICK (WM_USER + 3)
#define UIMSG_USER (WM_USER + 100)
#define WM_APP_DUILIB_NOTIFY (WM_APP + 1)
