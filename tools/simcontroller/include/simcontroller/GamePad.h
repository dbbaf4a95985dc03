#pragma once
// A generic USB game pad on the test bed, as the kernel's evdev driver shows one: an input device in
// sysfs with its /dev/input/event node, the evdev ioctls a reader asks on opening it, and the button
// events it reads. Its buttons are those of a standard pad (south/east/west/north, shoulders, start,
// back, guide, stick clicks), its D-pad is a hat, so joystick libraries map it without a table.
#include <memory>
#include <optional>
#include <string>

namespace simcontroller {

class Testbed;

class SimGamePad {
public:
    enum class Button { A, B, X, Y, LeftShoulder, RightShoulder, Back, Start, Guide, LeftStick, RightStick,
                        DpadUp, DpadDown, DpadLeft, DpadRight };

    explicit SimGamePad(Testbed& testbed);
    ~SimGamePad();
    SimGamePad(const SimGamePad&) = delete;
    SimGamePad& operator=(const SimGamePad&) = delete;

    // "a", "rb", "dpad-up" …; nullopt for a name no button has.
    static std::optional<Button> ButtonNamed(const std::string& name);
    static const char* ButtonNames();

    // Every change is read in a poll of its own: a reader that polls sees a press and the release
    // that follows it, however quickly they follow each other.
    void Press(Button button);
    void Release(Button button);

    std::string DeviceNode() const;
    std::string Name() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace simcontroller
