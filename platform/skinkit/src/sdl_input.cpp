// SDL events to window messages. Pointer messages use the window's client coordinates, the caption and
// borders (what WM_NCHITTEST answers) give the non-client messages with screen coordinates; a button
// pressed in the client area keeps the pointer's messages there until it is released.
#include "skinkit/sdl_input.h"

namespace DuiLib {
namespace {

struct ButtonMessages {
    WPARAM mk;
    UINT down, dblclk, up;
    UINT ncDown, ncDblclk, ncUp;
};

const ButtonMessages* MessagesOf(Uint8 button) {
    static const ButtonMessages left{MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                     WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK, WM_NCLBUTTONUP};
    static const ButtonMessages right{MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_RBUTTONUP,
                                      WM_NCRBUTTONDOWN, WM_NCRBUTTONDBLCLK, WM_NCRBUTTONUP};
    static const ButtonMessages middle{MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONDBLCLK, WM_MBUTTONUP,
                                       WM_NCMBUTTONDOWN, WM_NCMBUTTONDBLCLK, WM_NCMBUTTONUP};
    switch (button) {
    case SDL_BUTTON_LEFT: return &left;
    case SDL_BUTTON_RIGHT: return &right;
    case SDL_BUTTON_MIDDLE: return &middle;
    default: return nullptr;
    }
}

WPARAM KeysOf(const TInputState& state) {
    WPARAM keys = state.clientButtons;
    if (state.leftShift || state.rightShift) keys |= MK_SHIFT;
    if (state.leftCtrl || state.rightCtrl) keys |= MK_CONTROL;
    return keys;
}

TInputAction Message(Uint32 windowId, UINT msg, WPARAM wParam, LPARAM lParam) {
    TInputAction action;
    action.kind = TInputAction::Kind::Message;
    action.windowId = windowId;
    action.message = msg;
    action.wParam = wParam;
    action.lParam = lParam;
    return action;
}

TInputAction Pointer(Uint32 windowId, UINT msg, WPARAM wParam, LPARAM lParam, POINT screen) {
    TInputAction action = Message(windowId, msg, wParam, lParam);
    action.hasPointer = true;
    action.pointer = screen;
    return action;
}

TInputAction Simple(TInputAction::Kind kind, Uint32 windowId, int x = 0, int y = 0) {
    TInputAction action;
    action.kind = kind;
    action.windowId = windowId;
    action.x = x;
    action.y = y;
    return action;
}

void TrackModifier(SDL_Scancode scancode, bool down, TInputState& state) {
    switch (scancode) {
    case SDL_SCANCODE_LSHIFT: state.leftShift = down; break;
    case SDL_SCANCODE_RSHIFT: state.rightShift = down; break;
    case SDL_SCANCODE_LCTRL: state.leftCtrl = down; break;
    case SDL_SCANCODE_RCTRL: state.rightCtrl = down; break;
    case SDL_SCANCODE_LALT: state.leftAlt = down; break;
    default: break;
    }
}

// UTF-8 of a text-input event into code points; malformed bytes are skipped.
std::vector<wchar_t> CodePoints(const char* text) {
    std::vector<wchar_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        unsigned c = *p;
        int more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (more < 0) {
            ++p;
            continue;
        }
        unsigned cp = more == 0 ? c : more == 1 ? (c & 0x1F) : more == 2 ? (c & 0x0F) : (c & 0x07);
        ++p;
        bool ok = true;
        for (int i = 0; i < more; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (*p & 0x3F);
        }
        if (ok && cp >= 0x20 && cp != 0x7F) out.push_back(static_cast<wchar_t>(cp));
    }
    return out;
}

void MotionActions(const SDL_MouseMotionEvent& e, TInputState& state, IInputContext& context,
                   std::vector<TInputAction>& out) {
    const POINT origin = context.ClientOrigin(e.windowID);
    const POINT screen{origin.x + e.x, origin.y + e.y};
    LRESULT hit = HTCLIENT;
    if (!state.clientButtons) hit = context.HitTest(e.windowID, screen);
    if (hit == HTCLIENT) {
        out.push_back(Pointer(e.windowID, WM_MOUSEMOVE, KeysOf(state), MAKELPARAM(e.x, e.y), screen));
    } else {
        out.push_back(Pointer(e.windowID, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit),
                              MAKELPARAM(screen.x, screen.y), screen));
    }
    out.push_back(Message(e.windowID, WM_SETCURSOR, 0, MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE)));
}

void ButtonActions(const SDL_MouseButtonEvent& e, TInputState& state, IInputContext& context,
                   std::vector<TInputAction>& out) {
    const ButtonMessages* m = MessagesOf(e.button);
    if (!m) return;
    const POINT origin = context.ClientOrigin(e.windowID);
    const POINT screen{origin.x + e.x, origin.y + e.y};
    const LPARAM client = MAKELPARAM(e.x, e.y);
    const LPARAM onScreen = MAKELPARAM(screen.x, screen.y);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        const bool second = e.clicks >= 2 && e.clicks % 2 == 0;
        LRESULT hit = HTCLIENT;
        if (!state.clientButtons && !state.ncButtons) hit = context.HitTest(e.windowID, screen);
        if (hit != HTCLIENT && !state.clientButtons) {
            state.ncButtons |= m->mk;
            out.push_back(Pointer(e.windowID, second ? m->ncDblclk : m->ncDown, static_cast<WPARAM>(hit), onScreen,
                                  screen));
            return;
        }
        state.clientButtons |= m->mk;
        out.push_back(Pointer(e.windowID, second ? m->dblclk : m->down, KeysOf(state), client, screen));
        return;
    }
    if (state.ncButtons & m->mk) {
        state.ncButtons &= ~m->mk;
        out.push_back(Pointer(e.windowID, m->ncUp, static_cast<WPARAM>(context.HitTest(e.windowID, screen)),
                              onScreen, screen));
        return;
    }
    if (state.clientButtons & m->mk) {
        state.clientButtons &= ~m->mk;
        out.push_back(Pointer(e.windowID, m->up, KeysOf(state), client, screen));
    }
    // A release without its press (the press started a window drag) has nothing to report.
}

void WindowActions(const SDL_WindowEvent& e, std::vector<TInputAction>& out) {
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back(Simple(TInputAction::Kind::Activate, e.windowID)); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back(Simple(TInputAction::Kind::Deactivate, e.windowID)); break;
    case SDL_WINDOWEVENT_EXPOSED: out.push_back(Simple(TInputAction::Kind::Repaint, e.windowID)); break;
    case SDL_WINDOWEVENT_MOVED: out.push_back(Simple(TInputAction::Kind::Moved, e.windowID, e.data1, e.data2)); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        out.push_back(Simple(TInputAction::Kind::Resized, e.windowID, e.data1, e.data2));
        break;
    case SDL_WINDOWEVENT_LEAVE: out.push_back(Message(e.windowID, WM_MOUSELEAVE, 0, 0)); break;
    case SDL_WINDOWEVENT_CLOSE: {
        TInputAction close = Message(e.windowID, WM_SYSCOMMAND, SC_CLOSE, 0);
        close.post = true;
        out.push_back(close);
        break;
    }
    default: break;
    }
}

} // namespace

std::vector<TInputAction> TranslateSdlEvent(const SDL_Event& event, TInputState& state, IInputContext& context) {
    std::vector<TInputAction> out;
    switch (event.type) {
    case SDL_MOUSEMOTION:
        MotionActions(event.motion, state, context, out);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        ButtonActions(event.button, state, context, out);
        break;
    case SDL_MOUSEWHEEL: {
        const SDL_MouseWheelEvent& e = event.wheel;
        int notches = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
        if (notches == 0) break;
        const POINT origin = context.ClientOrigin(e.windowID);
        const POINT screen{origin.x + e.mouseX, origin.y + e.mouseY};
        const auto delta = static_cast<WORD>(static_cast<short>(notches * WHEEL_DELTA));
        out.push_back(Pointer(e.windowID, WM_MOUSEWHEEL, (static_cast<WPARAM>(delta) << 16) | KeysOf(state),
                              MAKELPARAM(screen.x, screen.y), screen));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        TrackModifier(event.key.keysym.scancode, down, state);
        TInputAction action;
        action.kind = TInputAction::Kind::Key;
        action.windowId = event.key.windowID;
        if (!KeyFromScancode(event.key.keysym.scancode, action.key)) break;
        action.key.up = !down;
        out.push_back(action);
        break;
    }
    case SDL_TEXTINPUT: {
        // Ctrl and the left Alt make no characters (Alt+letter is a menu key, Ctrl+letter a command);
        // the right Alt is the layouts' third-level key.
        if (state.leftCtrl || state.rightCtrl || state.leftAlt) break;
        for (wchar_t ch : CodePoints(event.text.text)) {
            TInputAction action = Message(event.text.windowID, WM_CHAR, static_cast<WPARAM>(ch), 1);
            action.toFocus = true;
            out.push_back(action);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        WindowActions(event.window, out);
        break;
    default:
        break;
    }
    return out;
}

} // namespace DuiLib
