#include "ScreenReport.h"

#include <X11/Xlib.h>

#include <sstream>
#include <thread>

#include "Process.h"

namespace e2e {
namespace {

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

std::string Unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

// Whether the display's pointer is at the point now.
bool PointerAt(const std::string& display, int x, int y) {
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection) return false;
    Window root = 0, child = 0;
    int rootX = -1, rootY = -1, windowX = 0, windowY = 0;
    unsigned mask = 0;
    const bool queried = XQueryPointer(connection, DefaultRootWindow(connection), &root, &child, &rootX, &rootY,
                                       &windowX, &windowY, &mask);
    XCloseDisplay(connection);
    return queried && rootX == x && rootY == y;
}

// A synchronous move to the point, unless the pointer is there already: xdotool's --sync then waits for
// a motion event that never comes.
void AppendMoveTo(std::vector<std::string>& command, const std::string& display, int x, int y) {
    if (!PointerAt(display, x, y))
        command.insert(command.end(), {"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

} // namespace

std::vector<ShownControl> ScreenReport::Read() const {
    std::vector<ShownControl> controls;
    std::istringstream in(ReadFile(m_file));
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> fields = Fields(line);
        if (fields.size() != 6 || fields[0] != "control") continue;
        ShownControl control;
        if (sscanf(fields[1].c_str(), "%d,%d,%d,%d", &control.left, &control.top, &control.right,
                   &control.bottom) != 4)
            continue;
        control.kind = fields[2];
        control.name = Unescaped(fields[3]);
        control.selected = fields[4] == "1";
        control.text = Unescaped(fields[5]);
        controls.push_back(std::move(control));
    }
    return controls;
}

std::optional<ShownControl> ScreenReport::Find(const std::string& name) const {
    for (ShownControl& control : Read())
        if (control.name == name) return std::move(control);
    return std::nullopt;
}

std::optional<ShownControl> ScreenReport::WaitFor(const std::string& name,
                                                  const std::function<bool(const ShownControl&)>& condition,
                                                  std::chrono::milliseconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (std::optional<ShownControl> found = Find(name); found && (!condition || condition(*found)))
            return found;
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::optional<ShownControl> ScreenReport::WaitForAny(const std::string& name,
                                                     const std::function<bool(const ShownControl&)>& condition,
                                                     std::chrono::milliseconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        for (ShownControl& control : Read())
            if (control.name == name && condition(control)) return std::move(control);
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string ScreenReport::Text() const {
    return ReadFile(m_file);
}

bool ClickAt(const std::string& display, int x, int y) {
    std::vector<std::string> command{XDOTOOL};
    AppendMoveTo(command, display, x, y);
    command.insert(command.end(), {"click", "1"});
    return Run(command, {{"DISPLAY", display}}, "/dev/null") == 0;
}

bool DragFromTo(const std::string& display, int fromX, int fromY, int toX, int toY) {
    // The steps between let the window see the move as a user's, not one jump.
    std::vector<std::string> command{XDOTOOL};
    AppendMoveTo(command, display, fromX, fromY);
    command.insert(command.end(), {"mousedown", "1"});
    for (int step = 1; step <= 4; ++step)
        command.insert(command.end(), {"mousemove", "--sync", std::to_string(fromX + (toX - fromX) * step / 4),
                                       std::to_string(fromY + (toY - fromY) * step / 4)});
    command.insert(command.end(), {"mouseup", "1"});
    return Run(command, {{"DISPLAY", display}}, "/dev/null") == 0;
}

bool WheelAt(const std::string& display, int x, int y, int notches) {
    if (notches == 0) return true;
    // No --sync: it waits for a move that never comes when the pointer is there already.
    return Run({XDOTOOL, "mousemove", std::to_string(x), std::to_string(y), "click", "--repeat",
                std::to_string(notches < 0 ? -notches : notches), notches < 0 ? "4" : "5"},
               {{"DISPLAY", display}}, "/dev/null") == 0;
}

bool TypeText(const std::string& display, const std::string& text) {
    return Run({XDOTOOL, "type", "--delay", "20", "--", text}, {{"DISPLAY", display}}, "/dev/null") == 0;
}

bool PressKeys(const std::string& display, const std::vector<std::string>& keys) {
    std::vector<std::string> command{XDOTOOL, "key", "--"};
    command.insert(command.end(), keys.begin(), keys.end());
    return Run(command, {{"DISPLAY", display}}, "/dev/null") == 0;
}

std::string LanguageText(const std::filesystem::path& languageFile, const std::string& id) {
    const std::string text = ReadFile(languageFile);
    const std::string open = "<Text id=\"" + id + "\">";
    const size_t start = text.find(open);
    if (start == std::string::npos) return {};
    const size_t end = text.find("</Text>", start);
    return text.substr(start + open.size(), end == std::string::npos ? 0 : end - start - open.size());
}

} // namespace e2e
