#include "core/KeyHandlers.h"

#include <algorithm>

bool CKeyHandlers::AddKeymapHandler(IKeymapHandler* handler) {
    if (!handler ||
        std::find(m_keymapHandlers.begin(), m_keymapHandlers.end(), handler) != m_keymapHandlers.end())
        return false;
    m_keymapHandlers.push_back(handler);
    return true;
}

void CKeyHandlers::NotifyKeymapHandlers(UINT uMsg, WPARAM key, LPARAM lParam) {
    // A copy: a handler may open a dialog whose loop dispatches more key messages.
    const std::vector<IKeymapHandler*> handlers = m_keymapHandlers;
    for (IKeymapHandler* handler : handlers)
        handler->NotifyKeyDown(uMsg, key, lParam);
}

void CKeyHandlers::NotifyKeyTestHandler(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (m_pKeyTestHandler) m_pKeyTestHandler->NotifyGamepadKey(uMsg, wParam, lParam);
}

void CKeyHandlers::Clear() {
    m_keymapHandlers.clear();
    m_pKeyTestHandler = nullptr;
}

WPARAM SideSpecificKey(WPARAM key, LPARAM lParam) {
    const bool extended = (lParam >> 24) & 1;
    switch (key) {
    case VK_SHIFT:
        return MapVirtualKeyW((lParam >> 16) & 0xFF, MAPVK_VSC_TO_VK_EX);
    case VK_CONTROL:
        return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
        return extended ? VK_RMENU : VK_LMENU;
    default:
        return key;
    }
}
