#include "controls/DialogIcon.h"

DialogIcon IconKindOfType(UINT type) {
    switch (type & 0xF0) {
    case 0x10: return DialogIcon::Error;
    case 0x20: return DialogIcon::Question;
    case 0x30: return DialogIcon::Warning;
    default: return DialogIcon::Info;
    }
}

LPCTSTR DialogIconImage(DialogIcon icon) {
    switch (icon) {
    case DialogIcon::Question: return L"UI\\question.png";
    case DialogIcon::Warning: return L"UI\\warning.png";
    case DialogIcon::Error: return L"UI\\error.png";
    case DialogIcon::Info: break;
    }
    return L"UI\\info.png";
}
