// Message boxes on the display: MessageBoxW becomes an SDL message box with the buttons of its type.
#include "sdl_message_box.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "win32/text.h"
#include "win32/window.h"

namespace skinkit {
namespace {

struct ButtonSet {
    std::vector<std::pair<int, const char*>> buttons; // result, label
};

ButtonSet ButtonsOf(UINT type) {
    switch (type & 0xF) {
    case MB_OKCANCEL: return {{{IDOK, "OK"}, {IDCANCEL, "Cancel"}}};
    case MB_ABORTRETRYIGNORE: return {{{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}}};
    case MB_YESNOCANCEL: return {{{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}}};
    case MB_YESNO: return {{{IDYES, "Yes"}, {IDNO, "No"}}};
    case MB_RETRYCANCEL: return {{{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}}};
    case MB_CANCELTRYCONTINUE: return {{{IDCANCEL, "Cancel"}, {IDTRYAGAIN, "Try Again"}, {IDCONTINUE, "Continue"}}};
    default: return {{{IDOK, "OK"}}};
    }
}

Uint32 FlagsOf(UINT type) {
    switch (type & 0xF0) {
    case MB_ICONHAND: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

} // namespace

int ShowSdlMessageBox(const std::wstring& text, const std::wstring& caption, UINT type) {
    const ButtonSet set = ButtonsOf(type);
    const size_t defaultIndex = std::min<size_t>((type >> 8) & 0xF, set.buttons.size() - 1);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (size_t i = 0; i < set.buttons.size(); ++i) {
        SDL_MessageBoxButtonData b{};
        b.buttonid = set.buttons[i].first;
        b.text = set.buttons[i].second;
        if (i == defaultIndex) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (set.buttons[i].first == IDCANCEL || set.buttons.size() == 1) b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back(b);
    }
    const std::string title = platform::win32::WideToUtf8(caption);
    const std::string message = platform::win32::WideToUtf8(text);
    SDL_MessageBoxData box{};
    box.flags = FlagsOf(type);
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = static_cast<int>(buttons.size());
    box.buttons = buttons.data();
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return set.buttons[defaultIndex].first;
    // Closing the box without a button is its Escape answer.
    return pressed > 0 ? pressed : (set.buttons.size() == 1 ? IDOK : IDCANCEL);
}

} // namespace skinkit
