#pragma once
// How key presses reach the pages that capture them: keyboard and controller key-downs go to every
// key-down handler of the window in order, controller key records to its one key-test handler.
#include <windows.h>

#include <vector>

class IKeymapHandler {
public:
    virtual void NotifyKeyDown(UINT uMsg, WPARAM key, LPARAM lParam) = 0;

protected:
    ~IKeymapHandler() = default;
};

class IKeyTestHandler {
public:
    virtual void NotifyGamepadKey(UINT uMsg, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~IKeyTestHandler() = default;
};

// A window's key-down handlers (ordered, without duplicates, not owned) and its key-test handler.
class CKeyHandlers {
public:
    // False when the handler is null or listed already.
    bool AddKeymapHandler(IKeymapHandler* handler);
    void SetKeyTestHandler(IKeyTestHandler* handler) { m_pKeyTestHandler = handler; }
    void NotifyKeymapHandlers(UINT uMsg, WPARAM key, LPARAM lParam);
    void NotifyKeyTestHandler(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Forgets every handler: the pages they belong to are about to go.
    void Clear();

private:
    std::vector<IKeymapHandler*> m_keymapHandlers;
    IKeyTestHandler* m_pKeyTestHandler = nullptr;
};

// The key code of a WM_KEYDOWN/WM_SYSKEYDOWN with Shift, Ctrl and Alt made left or right.
WPARAM SideSpecificKey(WPARAM key, LPARAM lParam);
