#pragma once
// Records the keys synthesised while it lives, through a low-level keyboard hook on the test thread,
// as texts such as "+SHIFT", "+TAB", "-TAB", "-SHIFT" ('+' down, '-' up).
#include <string>
#include <vector>

#include <windows.h>

namespace gamepadtest {

class KeyRecorder {
public:
    KeyRecorder();
    ~KeyRecorder();
    KeyRecorder(const KeyRecorder&) = delete;
    KeyRecorder& operator=(const KeyRecorder&) = delete;

    // Pumps this thread's messages until every key synthesised so far has passed the hook, then
    // returns them and starts afresh.
    std::vector<std::string> Take();

private:
    HHOOK hook_ = nullptr;
};

// The texts of the common sequences.
std::vector<std::string> Tab();
std::vector<std::string> ShiftTab();

// Dispatches everything queued for this thread now (posted notifications, paint).
void DrainMessages();

} // namespace gamepadtest
