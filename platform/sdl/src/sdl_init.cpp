#include "sdl/sdl_init.h"

#include <mutex>

namespace platform::sdl {
namespace {

std::mutex g_lock;
bool g_hintsSet = false;

void SetHintsLocked() {
    if (g_hintsSet) return;
    g_hintsSet = true;
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click on a window that is not focused is a click, as on the desktop the program was made for.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

} // namespace

bool InitSubsystems(Uint32 flags, std::string* error) {
    std::lock_guard g(g_lock);
    SetHintsLocked();
    const Uint32 missing = flags & ~SDL_WasInit(flags);
    if (!missing) return true;
    if (SDL_InitSubSystem(missing) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    return true;
}

} // namespace platform::sdl
