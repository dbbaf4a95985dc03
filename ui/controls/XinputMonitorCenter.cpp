#include "controls/XinputMonitorCenter.h"

#include <algorithm>
#include <mutex>

#include <xinput.h>

#include "Log.h"
#include "WindowMessages.h"
#include "core/WorkerThreads.h"

namespace {

const char kWorkerName[] = "CXinputMonitorCenter";

// XInput masks of button indices 0 to 13; 0x0400 and 0x0800 carry no button and are skipped.
constexpr WORD kButtonMask[eiGamepadButton_LEFT_TRIGGER] = {
    XINPUT_GAMEPAD_DPAD_UP,
    XINPUT_GAMEPAD_DPAD_DOWN,
    XINPUT_GAMEPAD_DPAD_LEFT,
    XINPUT_GAMEPAD_DPAD_RIGHT,
    XINPUT_GAMEPAD_START,
    XINPUT_GAMEPAD_BACK,
    XINPUT_GAMEPAD_LEFT_THUMB,
    XINPUT_GAMEPAD_RIGHT_THUMB,
    XINPUT_GAMEPAD_LEFT_SHOULDER,
    XINPUT_GAMEPAD_RIGHT_SHOULDER,
    XINPUT_GAMEPAD_A,
    XINPUT_GAMEPAD_B,
    XINPUT_GAMEPAD_X,
    XINPUT_GAMEPAD_Y,
};

constexpr DWORD kFirstRepeatMs = 500; // D-pad: the first repeat after a longer wait
constexpr DWORD kRepeatMs = 200;
constexpr DWORD kHoldMs = 500;
constexpr int kStickCountdown = 5;

bool IsDpad(int index) {
    return index <= eiGamepadButton_DPAD_RIGHT;
}
bool Repeats(int index) {
    return IsDpad(index) || index == eiGamepadButton_B || index == eiGamepadButton_Y;
}

LPARAM SignExtended(SHORT v) {
    return static_cast<LPARAM>(v);
}

} // namespace

CXinputMonitorCenter* CXinputMonitorCenter::GetInstance() {
    static std::mutex creation;
    static CXinputMonitorCenter* instance = nullptr;
    std::lock_guard g(creation);
    if (!instance) instance = new CXinputMonitorCenter();
    return instance;
}

CXinputMonitorCenter::CXinputMonitorCenter() = default;

CXinputMonitorCenter::~CXinputMonitorCenter() {
    // The loop uses this object's members: it must end before they go.
    Stop(INFINITE);
}

void CXinputMonitorCenter::AddWindow(HWND hwnd) {
    m_lock.Lock();
    if (std::find(m_windows.begin(), m_windows.end(), hwnd) == m_windows.end()) m_windows.push_back(hwnd);
    m_lock.Unlock();
}

void CXinputMonitorCenter::RemoveWindow(HWND hwnd) {
    m_lock.Lock();
    auto it = std::find(m_windows.begin(), m_windows.end(), hwnd);
    if (it != m_windows.end()) m_windows.erase(it);
    m_lock.Unlock();
}

bool CXinputMonitorCenter::IsRegistered(HWND hwnd) {
    m_lock.Lock();
    const bool found = std::find(m_windows.begin(), m_windows.end(), hwnd) != m_windows.end();
    m_lock.Unlock();
    return found;
}

bool CXinputMonitorCenter::StartMonitoring() {
    const bool running = Start();
    if (running) RegisterWorkerStop(kWorkerName, [this] { Stop(INFINITE); });
    return running;
}

void CXinputMonitorCenter::StopMonitoring(DWORD dwMilliseconds) {
    Stop(dwMilliseconds);
    WithdrawWorkerStop(kWorkerName);
}

void CXinputMonitorCenter::PostMessageToAll(UINT message, WPARAM wParam, LPARAM lParam) {
    m_lock.Lock();
    for (HWND hwnd : m_windows)
        if (hwnd) PostMessageW(hwnd, message, wParam, lParam);
    m_lock.Unlock();
}

void CXinputMonitorCenter::LoopProcess() {
    CScopeLog trace("CXinputMonitorCenter::LoopProcess");
    LogPrintfA("Xinput输入监控线程");
    LogPrintfA("Xinput monitor thread");
    do {
        MonitorXinput();
        Sleep(100);
    } while (!m_bExit);
}

void CXinputMonitorCenter::MonitorXinput() {
    for (DWORD slot = 0; slot < 4; ++slot) {
        XINPUT_STATE state{};
        if (XInputGetState(slot, &state) != ERROR_SUCCESS) {
            // A controller that went away leaves nothing behind: one that later takes the slot starts
            // fresh, without a release for a button the old one held.
            m_slots[slot] = SlotState{};
            continue;
        }
        PollSlot(m_slots[slot], state.Gamepad);
    }
}

void CXinputMonitorCenter::PollSlot(SlotState& s, const XINPUT_GAMEPAD& pad) {
    Stick(pad.sThumbLX, pad.sThumbLY, s.leftX, s.leftY, s.leftCountdown, WM_GamepadThumbLeftMoved);
    Stick(pad.sThumbRX, pad.sThumbRY, s.rightX, s.rightY, s.rightCountdown, WM_GamepadThumbRightMoved);
    Button(s, eiGamepadButton_LEFT_TRIGGER, pad.bLeftTrigger > 0);
    Button(s, eiGamepadButton_RIGHT_TRIGGER, pad.bRightTrigger > 0);
    for (int i = 0; i < eiGamepadButton_LEFT_TRIGGER; ++i)
        Button(s, i, (pad.wButtons & kButtonMask[i]) != 0);
}

// A moved stick reports the pair of the previous poll; a stick at rest repeats every fifth poll.
void CXinputMonitorCenter::Stick(SHORT x, SHORT y, SHORT& lastX, SHORT& lastY, int& countdown, UINT message) {
    if (lastX != x || lastY != y) {
        PostMessageToAll(message, static_cast<WPARAM>(SignExtended(lastX)), SignExtended(lastY));
    } else if (--countdown == 0) {
        PostMessageToAll(message, static_cast<WPARAM>(SignExtended(lastX)), SignExtended(lastY));
        countdown = kStickCountdown;
    }
    lastX = x;
    lastY = y;
}

void CXinputMonitorCenter::Button(SlotState& s, int index, bool down) {
    const WPARAM w = static_cast<WPARAM>(index);
    if (!down) {
        if (s.pressed[index]) PostMessageToAll(WM_GamepadButtonReleased, w, 0);
        s.pressed[index] = false;
        return;
    }
    if (!s.pressed[index]) {
        if (Repeats(index)) {
            s.repeatTime[index] = s.holdTime[index] = GetTickCount();
            if (IsDpad(index)) s.firstRepeatPending[index] = true;
        }
        PostMessageToAll(WM_GamepadButtonPressed, w, 0);
        s.pressed[index] = true;
        return;
    }
    if (!Repeats(index)) return;
    const DWORD now = GetTickCount();
    // Unsigned differences stay right across the tick counter's wrap.
    if (IsDpad(index) && s.firstRepeatPending[index]) {
        if (now - s.repeatTime[index] > kFirstRepeatMs) {
            s.repeatTime[index] = now;
            s.firstRepeatPending[index] = false;
            PostMessageToAll(WM_GamepadButtonReleased, w, 0);
        }
    } else if (now - s.repeatTime[index] > kRepeatMs) {
        s.repeatTime[index] = now;
        PostMessageToAll(WM_GamepadButtonReleased, w, 0);
    }
    if (now - s.holdTime[index] > kHoldMs) {
        s.holdTime[index] = now;
        PostMessageToAll(WM_GamepadButtonPressedHold, w, 0);
    }
}
