#pragma once
// The capture rules every page that binds keys by pressing them shares: which keyboard keys and
// controller buttons a capture takes and in what order, the two timers of the main window that end
// captures, and the time-out. A binding holds at most three keys of one kind: for the keyboard one
// modifier, always first, and two other keys; for the controller buttons in the order of their bits.
#include <cstdint>
#include <vector>

#include "win32/types.h"

namespace key_capture {

// Ticks every second while a controller is connected: a capture idle for longer than the time-out ends.
constexpr UINT_PTR kTimeoutTimer = 40001;
// Started at a capture's first key: its first tick ends every capture.
constexpr UINT_PTR kEndTimer = 40002;
constexpr UINT kEndDelayMs = 100;
constexpr uint32_t kTimeoutMs = 2000;
constexpr int kCapturing = -1; // the binding type while nothing was taken

// The key a keyboard press offers: the generic Shift, Control and Alt are the left ones; 0 for a key
// the controller has no keyboard code for.
int KeyboardKey(WPARAM virtualKey);
// The buttons a controller key report holds, in the order of their bits, without those that name no
// key; none for a null report.
std::vector<int> PressedButtons(const void* report);
// Offers a key to a binding being captured (`type` kCapturing while empty); false, with nothing
// changed, when the rules refuse it.
bool Take(int& type, std::vector<int>& keys, int key, bool keyboard);
// More than the time-out since `started`, across the wrap of the 32-bit tick count.
bool Expired(uint32_t started, uint32_t now);

} // namespace key_capture
