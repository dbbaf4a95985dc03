#pragma once
// The key indicators of a key-test page: one per controller key, lit while the controller reports the
// key down and marked tested after, and one per stick whose dot follows the stick.
#include <skinkit/paint_manager.h>

#include "pages/DeviceReplies.h"

class CJoyKeyUI;

struct stTestKey {
    int bit;              // device key bit
    const wchar_t* name;  // indicator name, after the page's prefix
};

class CKeyTestView {
public:
    // Finds the page's indicators; their names are `prefix` + the key's name.
    void Attach(DuiLib::CPaintManagerUI* pm, const wchar_t* prefix);
    void Show(const stKeyState& state);
    void Reset();

    static const stTestKey kKeys[];
    static const int kKeyCount;

private:
    DuiLib::CPaintManagerUI* m_pm = nullptr;
    CJoyKeyUI* m_keys[32] = {};
    CJoyKeyUI* m_leftStick = nullptr;
    CJoyKeyUI* m_rightStick = nullptr;
};
