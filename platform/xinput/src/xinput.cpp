#include "xinput.h"

#include <cstring>
#include <mutex>

#include "sdl/sdl_init.h"

namespace {

struct Slot {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    XINPUT_GAMEPAD last{};
    DWORD packet = 0;
};

std::mutex g_lock;
Slot g_slots[XUSER_MAX_COUNT];

struct ButtonMap {
    SDL_GameControllerButton button;
    WORD mask;
};

constexpr ButtonMap kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, XINPUT_GAMEPAD_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_START, XINPUT_GAMEPAD_START},
    {SDL_CONTROLLER_BUTTON_BACK, XINPUT_GAMEPAD_BACK},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, XINPUT_GAMEPAD_LEFT_THUMB},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XINPUT_GAMEPAD_RIGHT_THUMB},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_A, XINPUT_GAMEPAD_A},
    {SDL_CONTROLLER_BUTTON_B, XINPUT_GAMEPAD_B},
    {SDL_CONTROLLER_BUTTON_X, XINPUT_GAMEPAD_X},
    {SDL_CONTROLLER_BUTTON_Y, XINPUT_GAMEPAD_Y},
};

// SDL triggers run 0..32767, XInput's 0..255; rounding up keeps every touch of the trigger non-zero.
BYTE Trigger(Sint16 v) {
    if (v <= 0) return 0;
    return static_cast<BYTE>((static_cast<int>(v) * 255 + 32766) / 32767);
}

// SDL's y grows downwards, XInput's upwards; -32768 has no positive twin and becomes 32767.
SHORT FlipY(Sint16 v) {
    return v == -32768 ? SHORT(32767) : static_cast<SHORT>(-v);
}

bool Attached(SDL_JoystickID id) {
    for (const Slot& s : g_slots)
        if (s.controller && s.id == id) return true;
    return false;
}

// Frees the slots of controllers that went away, then gives each new controller the lowest free slot.
// True when a controller was opened.
bool ReconcileLocked() {
    bool opened = false;
    for (Slot& s : g_slots) {
        if (s.controller && !SDL_GameControllerGetAttached(s.controller)) {
            SDL_GameControllerClose(s.controller);
            s = Slot{};
        }
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        if (id < 0 || Attached(id)) continue;
        Slot* free = nullptr;
        for (Slot& s : g_slots)
            if (!s.controller) {
                free = &s;
                break;
            }
        if (!free) break;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        free->controller = c;
        free->id = id;
        free->last = XINPUT_GAMEPAD{};
        opened = true;
    }
    return opened;
}

XINPUT_GAMEPAD Read(SDL_GameController* c) {
    XINPUT_GAMEPAD g{};
    for (const ButtonMap& b : kButtons)
        if (SDL_GameControllerGetButton(c, b.button)) g.wButtons |= b.mask;
    g.bLeftTrigger = Trigger(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    g.bRightTrigger = Trigger(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    g.sThumbLX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    g.sThumbLY = FlipY(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
    g.sThumbRX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
    g.sThumbRY = FlipY(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
    return g;
}

} // namespace

DWORD XInputGetState(DWORD dwUserIndex, XINPUT_STATE* pState) {
    if (dwUserIndex >= XUSER_MAX_COUNT || !pState) return ERROR_BAD_ARGUMENTS;
    if (!platform::sdl::InitSubsystems(SDL_INIT_GAMECONTROLLER)) return ERROR_DEVICE_NOT_CONNECTED;
    std::lock_guard g(g_lock);
    SDL_GameControllerUpdate();
    // A controller just opened shows its state only after the next update.
    if (ReconcileLocked()) SDL_GameControllerUpdate();
    Slot& s = g_slots[dwUserIndex];
    if (!s.controller) return ERROR_DEVICE_NOT_CONNECTED;
    const XINPUT_GAMEPAD now = Read(s.controller);
    if (std::memcmp(&now, &s.last, sizeof now) != 0) {
        s.last = now;
        ++s.packet;
    }
    pState->dwPacketNumber = s.packet;
    pState->Gamepad = now;
    return ERROR_SUCCESS;
}
