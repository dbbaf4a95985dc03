#pragma once
// A game controller made of an SDL virtual joystick: attached on construction, detached on destruction.
#include <SDL.h>

#include <xinput.h>

namespace xinputtest {

class VirtualPad {
public:
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool ok() const { return joystick_ != nullptr; }
    void Button(SDL_GameControllerButton button, bool down);
    // XInput button masks (XINPUT_GAMEPAD_*) held down; every other button up.
    void Buttons(WORD mask);
    // Raw joystick axis value, -32768..32767 (triggers rest at -32768).
    void Axis(SDL_GameControllerAxis axis, Sint16 value);
    // A trigger in SDL's controller range 0..32767.
    void Trigger(SDL_GameControllerAxis axis, int value);
    void Detach();

private:
    SDL_Joystick* joystick_ = nullptr;
    int device_ = -1;
};

// Starts SDL's controller subsystem for the test process (as the XInput layer does on first use).
bool StartControllers();

} // namespace xinputtest
