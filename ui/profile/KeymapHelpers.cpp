#include "profile/KeymapHelpers.h"

#include <windows.h>

// Indices below -1 name no key; the image conversions skip them before they ask.
bool IsTurboSupportedKey(int nKey) {
    return nKey <= 17 && nKey != -1;
}

bool IsModifierKey(int nVirtualKey) {
    int code = nVirtualKey & 0xFFFF;
    return code == VK_LWIN || code == VK_RWIN || (code >= VK_LSHIFT && code <= VK_RMENU);
}
