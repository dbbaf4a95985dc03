#pragma once
// Printable names of window messages: the platform's own below WM_USER, the range bases, the skin
// kit's messages and the program's private ones.
#include <windows.h>

#include "Log.h"

// Fills the table; GetMsgName calls it once.
void BuildMsgNameMap();
// The message's name, or "Unknown MSG"; the text lives as long as the process. Any thread may call it.
const wchar_t* GetMsgName(UINT uMsg);
// The line a window procedure logs for a message it handles:
// "<name>, uMsg(0x%08X - <message name>), wParam(0x%08X), lParam(0x%08X)".
void LogWndMessage(const char* pszName, UINT uMsg, WPARAM wParam, LPARAM lParam);
