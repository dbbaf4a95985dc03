#pragma once
// SDL's input and window events as the message layer's window messages and key events. The
// translation depends only on the event, on what earlier events left in the state and on what the
// context answers (where a window is, what it answers to WM_NCHITTEST), so both hosts and the tests
// share it.
#include <SDL.h>

#include <vector>

#include "win32/input.h"
#include "win32/window.h"

namespace DuiLib {

struct TInputAction {
    enum class Kind {
        Message,    // `message` for the window (`toFocus`: for its thread's focus window), queued as input
                    // or, with `post`, posted
        Key,        // `key` through the hooks, the hot keys and the focus window's input queue
        Activate,   // the window got the desktop's keyboard focus
        Deactivate, // it lost it
        Repaint,    // its surface must be painted again
        Moved,      // its client area is now at (x, y) on the screen
        Resized,    // its client area is now x × y
    };
    Kind kind = Kind::Message;
    Uint32 windowId = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool toFocus = false;
    bool post = false;
    // Pointer messages: where the pointer is on the screen.
    bool hasPointer = false;
    POINT pointer{0, 0};
    platform::win32::KeyEvent key;
    int x = 0;
    int y = 0;
};

class IInputContext {
public:
    virtual ~IInputContext() = default;
    // Screen position of the window's client area.
    virtual POINT ClientOrigin(Uint32 windowId) = 0;
    // The window's answer to WM_NCHITTEST at a screen point.
    virtual LRESULT HitTest(Uint32 windowId, POINT screen) = 0;
};

// What the translation keeps between events.
struct TInputState {
    WPARAM clientButtons = 0; // MK_ bits of buttons pressed in the client area (they keep the pointer there)
    WPARAM ncButtons = 0;     // MK_ bits of buttons pressed over the caption or a border
    bool leftShift = false;
    bool rightShift = false;
    bool leftCtrl = false;
    bool rightCtrl = false;
    bool leftAlt = false;
};

std::vector<TInputAction> TranslateSdlEvent(const SDL_Event& event, TInputState& state, IInputContext& context);

// The Windows key for an SDL scan code (side-specific virtual key for the modifiers, set-1 scan code,
// extended prefix); false for a key without one.
bool KeyFromScancode(SDL_Scancode scancode, platform::win32::KeyEvent& key);
// The scan code of the key that gives the virtual key `vk`; SDL_SCANCODE_UNKNOWN when none does.
SDL_Scancode ScancodeFromVirtualKey(BYTE vk);

} // namespace DuiLib
