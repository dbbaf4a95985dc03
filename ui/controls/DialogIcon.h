#pragma once
// The four notice icons of the dialogs and the pictures that show them.
#include <win32/types.h>

enum class DialogIcon { Info, Question, Warning, Error };

// The icon of a message-box or toast type: its high nibble 0x10 error, 0x20 question, 0x30 warning,
// anything else information.
DialogIcon IconKindOfType(UINT type);
// The skin's picture of an icon ("UI/info.png", …).
LPCTSTR DialogIconImage(DialogIcon icon);
