#pragma once
// The application-side profile: what every configuration page shows and edits, and what the image and
// JSON conversions turn into and out of the controller's forms.
//
// Curve points and percentages are percent of stick or trigger travel. A field named b... is a switch
// (0 off, anything else on). Every record copies by value; key lists are owned and copied deeply.
#include <cstdint>
#include <vector>

namespace DuiLib {
class CControlUI;
}

struct stPoint {
    int x = 0;
    int y = 0;
    bool operator==(const stPoint&) const = default;
};

// Number of key bindings of a profile, one per application key index; 21 and up have no controller key.
constexpr int kProfileKeyMapCount = 32;
constexpr int kProfileNameLength = 128; // wide characters with the terminating zero

// One key binding.
struct stKeyMap {
    int nKey = -1;    // application key index of the bound key; -2 marks an entry the images skip
    int nMapType = 0; // 0: produces controller keys (application key indices), 1: keyboard keys (VK codes)
    int bTurbo = 0;
    std::vector<int> vecKeys{-1};

    // Unbound: no key, controller keys, no turbo, the list {-1}.
    void Clear();
    bool operator==(const stKeyMap&) const = default;
};

// A key fired when the stick is pushed far enough in one direction.
struct stDirectionalTrigger {
    int nPercent = 0;
    stKeyMap key;
    bool operator==(const stDirectionalTrigger&) const = default;
};

// One curve slot of a stick: 0 Default, 1 Curve1, 2 Curve2.
struct stJoystickCurve {
    uint8_t nSlotState = 1;  // carried between image and profile, edited by no page
    uint8_t nSwitchKey = 32; // key code that switches the stick to this slot; 32 is none
    // Inner dead-zone point, control points A and B, outer point.
    stPoint ptCurve[4] = {{12, 0}, {30, 30}, {70, 70}, {95, 100}};
    int8_t nStabilization = 0; // the stabilization factor, negated
    stPoint ptAux;             // carried between image and profile, edited by no page
    stPoint ptCenterOffset;
    stDirectionalTrigger directional[4]; // up, down, left, right

    // Back to the defaults; the directional triggers keep their values.
    void Reset();
    bool operator==(const stJoystickCurve&) const = default;
};

// One stick.
struct stJoystick {
    int nDeadzone = 15;                                             // centre dead zone of the 240-byte forms
    int nCurveType = 0;                                             // response curve preset in effect, 0 to 3
    stPoint ptCurveA[4] = {{30, 30}, {30, 30}, {30, 30}, {30, 30}}; // control point A of each preset
    stPoint ptCurveB[4] = {{70, 70}, {70, 50}, {70, 80}, {30, 40}}; // control point B of each preset
    int bRectangularBoundary = 0;
    int bDynamicFilter = 0;
    int bDynamicCalibration = 0;
    int bAxisReversal_x = 0;
    int bAxisReversal_y = 0;
    stJoystickCurve curve[3];

    // Back to the defaults, the three curve slots included (their directional triggers stay).
    void Reset();
    bool operator==(const stJoystick&) const = default;
};

// One trigger.
struct stTrigger {
    int nDeadzoneMin = 10; // start of the active travel
    int nDeadzoneMax = 95; // end of the active travel
    int bMode = 0;

    void Reset();
    bool operator==(const stTrigger&) const = default;
};

// Motion sensor and vibration.
struct stMotion {
    int nSensitivity = 60;
    int nHVRatio = 10; // horizontal to vertical ratio in tenths
    int nResponse = 42;
    int nDeadzone = 0;
    int nSensorMode = 0;      // mode of the 240-byte forms; the whole raw mode byte in the larger forms
    int nAxialSimulation = 0; // 0 the Z axis, 1 the Y axis
    std::vector<int> vecTriggerKeys; // keys that switch the motion on, as motion key indices
    int bAxisReversal_x = 0;
    int bAxisReversal_y = 0;
    int nShockGrade = 0; // vibration grade, the low nibble of the image's motor speed index
    int nMotorMin = 0;   // vibration bounds of the 240-byte forms
    int nMotorMax = 255;
    int nMotorMinLeft = 0;
    int nMotorMaxLeft = 255;
    int nMotorMinRight = 0;
    int nMotorMaxRight = 255;
    int enumSensorModeThis = 0; // larger forms: 0 off, 1 drives the left stick, 2 the right stick
    int enumResponseMode = 0;   // larger forms: 0 always on, 1 toggled by a trigger key, 2 while held

    void Reset();
    // Field by field, except that nShockGrade counts only while the connected controller (as the
    // global record has it at the time of the call) is a Tolk of the series on a protocol other than 0x36.
    bool operator==(const stMotion& other) const;
};

struct stProfile {
    int64_t nId = -1; // id on the web service; -1 when not a stored configuration
    wchar_t sName[kProfileNameLength] = {};
    stMotion motion;
    stJoystick joystick[2]; // left, right
    stTrigger trigger[2];   // left, right
    stKeyMap keymap[kProfileKeyMapCount];

    // The defaults; a name longer than 127 characters is cut to 127.
    explicit stProfile(const wchar_t* lpstrName = nullptr);
    stProfile(const stProfile& other) = default;
    stProfile& operator=(const stProfile& other);

    // Every field back to its default, nId and sName included; key map i keeps its own function
    // (nKey i, list {i}); the sticks' directional triggers are left as they are.
    void Clear();

    // Settings equality: nId and sName take no part.
    bool operator==(const stProfile& other) const;
    bool operator!=(const stProfile& other) const;
};

// One configuration in the configuration manager's list, with the copy its edits are compared against.
struct stConfigCombination {
    DuiLib::CControlUI* pElement = nullptr; // the list row that shows it, set by that list
    stProfile profile;
    stProfile shadow;

    explicit stConfigCombination(const wchar_t* lpstrName);
};

// The first four bytes of a profile image, in host order.
struct stGamepadSettingHeader {
    uint16_t crc = 0;
    uint16_t len = 0;
};
