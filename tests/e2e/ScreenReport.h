#pragma once
// What the program's windows show, read from the report the skin kit writes when SKINKIT_SCREEN_REPORT
// names a file: each visible control with its screen rectangle, name, selection and shown text.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct ShownControl {
    int left = 0, top = 0, right = 0, bottom = 0; // screen coordinates
    std::string kind, name, text;
    bool selected = false;
    int CentreX() const { return (left + right) / 2; }
    int CentreY() const { return (top + bottom) / 2; }
};

class ScreenReport {
public:
    explicit ScreenReport(std::filesystem::path file) : m_file(std::move(file)) {}

    // The controls shown now, in every window, in document order.
    std::vector<ShownControl> Read() const;
    // The first shown control of that name.
    std::optional<ShownControl> Find(const std::string& name) const;
    // Polls until a shown control of that name meets `condition` (any, when none is given); the
    // control as it was then, or nothing when `limit` passed first.
    std::optional<ShownControl> WaitFor(const std::string& name,
                                        const std::function<bool(const ShownControl&)>& condition = nullptr,
                                        std::chrono::milliseconds limit = std::chrono::minutes(2)) const;
    // As WaitFor, for any of the shown controls of that name (rows repeat their controls' names).
    std::optional<ShownControl> WaitForAny(const std::string& name, const std::function<bool(const ShownControl&)>& condition,
                                           std::chrono::milliseconds limit = std::chrono::minutes(2)) const;
    // The report as it stands, for failure messages.
    std::string Text() const;

private:
    std::filesystem::path m_file;
};

// Clicks the left button at a point of the X display, as a user's mouse does (xdotool).
bool ClickAt(const std::string& display, int x, int y);
// Presses the left button at one point, moves to another and lets go, as a user's drag does (xdotool).
bool DragFromTo(const std::string& display, int fromX, int fromY, int toX, int toY);
// Turns the mouse wheel at a point by `notches`, towards the user (down) when positive (xdotool).
bool WheelAt(const std::string& display, int x, int y, int notches);
// Types text into the window that has the keyboard focus, as a user's keyboard does (xdotool).
bool TypeText(const std::string& display, const std::string& text);

// Presses keys one after the other ("End", "BackSpace", "ctrl+a") in the window that has the keyboard
// focus (xdotool).
bool PressKeys(const std::string& display, const std::vector<std::string>& keys);

// The text of one id in a language file of the skin ("lan_jp.xml").
std::string LanguageText(const std::filesystem::path& languageFile, const std::string& id);

} // namespace e2e
