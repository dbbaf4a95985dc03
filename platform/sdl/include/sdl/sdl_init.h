#pragma once
// Starting SDL subsystems once for the process, from any thread. SDL stays up until the process ends:
// the display host and the controller reader come and go without tearing it down under each other.
#include <SDL.h>

#include <string>

namespace platform::sdl {

// Makes sure every subsystem in `flags` (SDL_INIT_VIDEO, SDL_INIT_GAMECONTROLLER, …) is running. The
// process-wide hints are set before the first subsystem starts: controller state updates without window
// focus, SDL installs no signal handlers and closing the last window does not quit. False when SDL
// cannot start one of them (no display, for instance), with SDL's reason in `error` when given.
bool InitSubsystems(Uint32 flags, std::string* error = nullptr);

} // namespace platform::sdl
