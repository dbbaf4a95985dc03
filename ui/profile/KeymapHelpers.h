#pragma once
// Key tests of the key-mapping pages that the profile conversions share.

// True for the application key indices that can auto-repeat: everything up to R3 (17) but no key (-1);
// false for Share, Menu, View and above.
bool IsTurboSupportedKey(int nKey);

// True when the low 16 bits of the virtual-key code are a left or right Windows, Shift, Control or Alt
// key (0x5B, 0x5C, 0xA0 to 0xA5).
bool IsModifierKey(int nVirtualKey);
