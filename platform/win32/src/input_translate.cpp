// TranslateMessage: characters for synthesised key-downs, from the US layout. Keys of native windows
// bring their text as WM_CHAR of their own, so they are not translated again.
#include "window_internal.h"

using namespace platform::win32::detail;

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    switch (msg->message) {
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return TRUE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        break;
    default:
        return FALSE;
    }
    if (!IsInjectedKeyMessage(*msg)) return TRUE;
    const BYTE vk = static_cast<BYTE>(msg->wParam);
    const bool shift = ThreadKeyState(VK_SHIFT) & 0x80;
    const bool caps = ThreadKeyState(VK_CAPITAL) & 0x01;
    const bool ctrl = ThreadKeyState(VK_CONTROL) & 0x80;
    const bool alt = ThreadKeyState(VK_MENU) & 0x80;
    wchar_t ch;
    if (ctrl && !alt) {
        // Control characters for letters; other keys give none with Ctrl held.
        ch = (vk >= 'A' && vk <= 'Z') ? static_cast<wchar_t>(vk - 'A' + 1) : 0;
    } else {
        bool letter = vk >= 'A' && vk <= 'Z';
        ch = CharacterOf(vk, letter ? shift != caps : shift);
    }
    if (ch) PostMessageW(msg->hwnd, msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, ch, msg->lParam);
    return TRUE;
}
