#pragma once
// The key indicators of a key-test page: one per controller key, lit while the controller reports the
// key down and marked tested after, and one per stick whose dot follows the stick.
#include <skinkit/paint_manager.h>

#include "pages/DeviceReplies.h"

class CJoyKeyUI;

struct stTestKey {
    int bit;             // device key bit
    const wchar_t* name; // indicator name, after the page's prefix
};

// The device key bits, as the controller numbers them in its reports.
inline constexpr stTestKey kTestKeys[] = {
    {0, L"A"},   {1, L"B"},      {3, L"X"},     {4, L"Y"},     {6, L"LB"},    {7, L"RB"},
    {8, L"LT"},  {9, L"RT"},     {10, L"View"}, {11, L"Menu"}, {12, L"Home"}, {13, L"L3"},
    {14, L"R3"}, {15, L"Share"}, {16, L"Up"},   {17, L"Down"}, {18, L"Left"}, {19, L"Right"},
    {23, L"M1"}, {24, L"M2"},    {25, L"M3"},   {26, L"M4"},
};

class CKeyTestView {
public:
    // Finds the page's indicators; their names are `prefix` + the key's name.
    void Attach(DuiLib::CPaintManagerUI* pm, const wchar_t* prefix);
    void Show(const stKeyState& state);
    void Reset();

private:
    DuiLib::CPaintManagerUI* m_pm = nullptr;
    CJoyKeyUI* m_keys[32] = {};
    CJoyKeyUI* m_leftStick = nullptr;
    CJoyKeyUI* m_rightStick = nullptr;
};
