#pragma once
// The game-controller input monitor: a thread that polls the four XInput user slots every 100 ms and
// posts button, hold and stick messages (WM_Gamepad*) to every registered window.
#include <vector>

#include <windows.h>
#include <xinput.h>

#include "Lock.h"
#include "Thread.h"

// Button indices carried in wParam of the button messages.
enum eiGamepadButton {
    eiGamepadButton_DPAD_UP = 0,
    eiGamepadButton_DPAD_DOWN = 1,
    eiGamepadButton_DPAD_LEFT = 2,
    eiGamepadButton_DPAD_RIGHT = 3,
    eiGamepadButton_START = 4,
    eiGamepadButton_BACK = 5,
    eiGamepadButton_LEFT_THUMB = 6,
    eiGamepadButton_RIGHT_THUMB = 7,
    eiGamepadButton_LEFT_SHOULDER = 8,
    eiGamepadButton_RIGHT_SHOULDER = 9,
    eiGamepadButton_A = 10,
    eiGamepadButton_B = 11,
    eiGamepadButton_X = 12,
    eiGamepadButton_Y = 13,
    eiGamepadButton_LEFT_TRIGGER = 14,
    eiGamepadButton_RIGHT_TRIGGER = 15,
    eiGamepadButton_Count = 16,
};

class CXinputMonitorCenter : public CThread {
public:
    // The process's monitor, created on the first call and never freed. Does not start the thread.
    static CXinputMonitorCenter* GetInstance();

    CXinputMonitorCenter();
    ~CXinputMonitorCenter() override;

    // Registration, in order and without duplicates; safe from any thread.
    void AddWindow(HWND hwnd);
    void RemoveWindow(HWND hwnd);
    bool IsRegistered(HWND hwnd);

    // Starts the thread and registers its stop with the library's worker stops, so that it has ended
    // before the library unloads; StopMonitoring ends it and withdraws that stop.
    bool StartMonitoring();
    void StopMonitoring(DWORD dwMilliseconds);

    // One poll of user slots 0 to 3 (the thread's cycle without its sleep).
    void MonitorXinput();
    // Posts to every registered, non-null window in registration order; failed posts are ignored.
    void PostMessageToAll(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    void LoopProcess() override;

private:
    // What one slot's controller showed at its last successful poll. Each slot has its own, so that
    // two controllers never mix their presses and releases.
    struct SlotState {
        SHORT leftX = 0, leftY = 0;
        int leftCountdown = 5;
        SHORT rightX = 0, rightY = 0;
        int rightCountdown = 5;
        bool pressed[eiGamepadButton_Count] = {};
        DWORD repeatTime[eiGamepadButton_Count] = {};
        DWORD holdTime[eiGamepadButton_Count] = {};
        bool firstRepeatPending[eiGamepadButton_Count] = {};
    };

    void PollSlot(SlotState& state, const XINPUT_GAMEPAD& pad);
    void Stick(SHORT x, SHORT y, SHORT& lastX, SHORT& lastY, int& countdown, UINT message);
    void Button(SlotState& state, int index, bool down);

    SlotState m_slots[4];
    std::vector<HWND> m_windows;
    CLock m_lock;
};
