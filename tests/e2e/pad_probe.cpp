// Prints what SDL's game-controller layer sees, as the program's controller input reads it: a line
// for each controller it opens ("controller NAME") and each button change ("down a", "up rightshoulder").
// Ends with 0 at the release of the button named as its argument, with 1 after a minute without it.
#include <SDL.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: e2e_pad_probe BUTTON\n");
        return 2;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
        fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    const Uint32 end = SDL_GetTicks() + 60000;
    int status = 1;
    while (status == 1 && !SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, 100)) continue;
        if (event.type == SDL_CONTROLLERDEVICEADDED) {
            if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which))
                printf("controller %s\n", SDL_GameControllerName(c));
        } else if (event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONUP) {
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(event.cbutton.button));
            printf("%s %s\n", down ? "down" : "up", name ? name : "?");
            if (!down && name && std::strcmp(name, argv[1]) == 0) status = 0;
        }
    }
    SDL_Quit();
    return status;
}
