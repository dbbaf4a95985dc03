#include "LauncherBox.h"

#include <SDL.h>

#include "sdl/sdl_init.h"

#include <cstdio>
#include <cstdlib>

#include "StaticPubFunc.h"

namespace launcher {
namespace {

Uint32 SdlFlagsOf(UINT type) {
    switch (type & 0xF0) {
    case MB_ICONERROR:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING:
        return SDL_MESSAGEBOX_WARNING;
    default:
        return SDL_MESSAGEBOX_INFORMATION;
    }
}

int Present(HWND, const std::wstring& text, const std::wstring& caption, UINT type) {
    const std::string narrowText = UnicodeToAnsi(text);
    const std::string narrowCaption = UnicodeToAnsi(caption);
    std::fprintf(stderr, "%s: %s\n", narrowCaption.c_str(), narrowText.c_str());
    std::fflush(stderr);
    if (!HasDesktopSession()) return IDOK;
    // The box goes through the display's own driver once SDL's video is up.
    std::string error;
    if (!platform::sdl::InitSubsystems(SDL_INIT_VIDEO, &error) ||
        SDL_ShowSimpleMessageBox(SdlFlagsOf(type), narrowCaption.c_str(), narrowText.c_str(), nullptr) != 0) {
        if (error.empty()) error = SDL_GetError();
        std::fprintf(stderr, "(no message box on the display: %s)\n", error.c_str());
        std::fflush(stderr);
    }
    return IDOK;
}

} // namespace

bool HasDesktopSession() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

int LauncherMessageBox(const std::wstring& text, const std::wstring& caption, UINT type) {
    // Installed on each call: Lumisk's display host puts its own in place while it runs and removes it
    // when it goes.
    platform::win32::SetMessageBoxPresenter(&Present);
    return MessageBoxW(nullptr, text.c_str(), caption.c_str(), type);
}

} // namespace launcher
