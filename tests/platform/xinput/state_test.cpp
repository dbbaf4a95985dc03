// Controller state in XInput's form: slots, buttons, sticks, triggers and the packet number.
#include <gtest/gtest.h>

#include <memory>

#include "virtual_pad.h"

using xinputtest::VirtualPad;

namespace {

XINPUT_STATE Read(DWORD slot) {
    XINPUT_STATE s{};
    EXPECT_EQ(XInputGetState(slot, &s), DWORD(ERROR_SUCCESS)) << "slot " << slot;
    return s;
}

DWORD Result(DWORD slot) {
    XINPUT_STATE s{};
    return XInputGetState(slot, &s);
}

TEST(XInputSlots, EmptySlotsAnswerNotConnectedAndSlotsAboveThreeAreBadArguments) {
    for (DWORD slot = 0; slot < 4; ++slot)
        EXPECT_EQ(Result(slot), DWORD(ERROR_DEVICE_NOT_CONNECTED)) << slot;
    EXPECT_EQ(Result(4), DWORD(ERROR_BAD_ARGUMENTS));
    EXPECT_EQ(Result(0xFFFFFFFF), DWORD(ERROR_BAD_ARGUMENTS));
    EXPECT_EQ(XInputGetState(0, nullptr), DWORD(ERROR_BAD_ARGUMENTS));
}

TEST(XInputSlots, ControllersTakeTheLowestFreeSlotAndKeepItWhileAttached) {
    auto first = std::make_unique<VirtualPad>();
    auto second = std::make_unique<VirtualPad>();
    ASSERT_TRUE(first->ok() && second->ok()) << SDL_GetError();
    first->Buttons(XINPUT_GAMEPAD_A);
    second->Buttons(XINPUT_GAMEPAD_B);
    EXPECT_EQ(Read(0).Gamepad.wButtons, XINPUT_GAMEPAD_A);
    EXPECT_EQ(Read(1).Gamepad.wButtons, XINPUT_GAMEPAD_B);
    EXPECT_EQ(Result(2), DWORD(ERROR_DEVICE_NOT_CONNECTED));

    first.reset(); // slot 0 empties; the second controller stays in slot 1
    EXPECT_EQ(Result(0), DWORD(ERROR_DEVICE_NOT_CONNECTED));
    EXPECT_EQ(Read(1).Gamepad.wButtons, XINPUT_GAMEPAD_B);

    VirtualPad third; // takes the freed slot 0
    ASSERT_TRUE(third.ok());
    third.Buttons(XINPUT_GAMEPAD_X);
    EXPECT_EQ(Read(0).Gamepad.wButtons, XINPUT_GAMEPAD_X);
    EXPECT_EQ(Read(1).Gamepad.wButtons, XINPUT_GAMEPAD_B);

    second.reset();
    EXPECT_EQ(Result(1), DWORD(ERROR_DEVICE_NOT_CONNECTED));
}

TEST(XInputButtons, EachControllerButtonSetsItsOwnMaskAndNoOther) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    const struct {
        SDL_GameControllerButton button;
        WORD mask;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x0001},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x0002},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x0004},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x0008},
        {SDL_CONTROLLER_BUTTON_START, 0x0010},
        {SDL_CONTROLLER_BUTTON_BACK, 0x0020},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0x0040},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0x0080},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x0100},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x0200},
        {SDL_CONTROLLER_BUTTON_A, 0x1000},
        {SDL_CONTROLLER_BUTTON_B, 0x2000},
        {SDL_CONTROLLER_BUTTON_X, 0x4000},
        {SDL_CONTROLLER_BUTTON_Y, 0x8000},
        {SDL_CONTROLLER_BUTTON_GUIDE, 0x0000},
    };
    for (const auto& c : cases) {
        pad.Button(c.button, true);
        EXPECT_EQ(Read(0).Gamepad.wButtons, c.mask) << "button " << c.button;
        pad.Button(c.button, false);
    }
    EXPECT_EQ(Read(0).Gamepad.wButtons, 0);
}

TEST(XInputSticks, XIsPassedAndYIsNegated) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    const struct {
        Sint16 sdl;
        SHORT x, y;
    } cases[] = {
        {0, 0, 0}, {1000, 1000, -1000}, {-2000, -2000, 2000}, {32767, 32767, -32767}, {-32768, -32768, 32767},
    };
    for (const auto& c : cases) {
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, c.sdl);
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, c.sdl);
        pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, c.sdl);
        pad.Axis(SDL_CONTROLLER_AXIS_RIGHTY, c.sdl);
        const XINPUT_GAMEPAD g = Read(0).Gamepad;
        EXPECT_EQ(g.sThumbLX, c.x) << c.sdl;
        EXPECT_EQ(g.sThumbLY, c.y) << c.sdl;
        EXPECT_EQ(g.sThumbRX, c.x) << c.sdl;
        EXPECT_EQ(g.sThumbRY, c.y) << c.sdl;
    }
}

TEST(XInputTriggers, ScaleToAByteWhereAnyTouchIsNonZero) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    const struct {
        int sdl;
        BYTE xinput;
    } cases[] = {{0, 0}, {1, 1}, {128, 1}, {129, 2}, {16384, 128}, {32766, 255}, {32767, 255}};
    for (const auto& c : cases) {
        pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, c.sdl);
        pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767 - c.sdl);
        const XINPUT_GAMEPAD g = Read(0).Gamepad;
        EXPECT_EQ(int(g.bLeftTrigger), int(c.xinput)) << c.sdl;
        EXPECT_EQ(int(g.bRightTrigger), int((static_cast<int>(32767 - c.sdl) * 255 + 32766) / 32767))
            << c.sdl;
    }
}

TEST(XInputPacket, GrowsOnlyWhenTheStateChanges) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    const DWORD start = Read(0).dwPacketNumber;
    EXPECT_EQ(Read(0).dwPacketNumber, start);
    pad.Buttons(XINPUT_GAMEPAD_Y);
    const DWORD pressed = Read(0).dwPacketNumber;
    EXPECT_GT(pressed, start);
    EXPECT_EQ(Read(0).dwPacketNumber, pressed);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 5);
    EXPECT_GT(Read(0).dwPacketNumber, pressed);
}

} // namespace
