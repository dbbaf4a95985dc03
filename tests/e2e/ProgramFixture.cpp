#include "ProgramFixture.h"

namespace e2e {

// A copy of the program folder: settings files copied (the program writes them), the rest hard-linked
// (a symbolic link would make the program find its files in the build's folder).
void CopyProgramFolder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        if (entry.path().filename() == "Log") continue;
        const fs::path target = to / entry.path().filename();
        if (entry.is_directory() || entry.path().extension() == ".ini")
            fs::copy(entry.path(), target, fs::copy_options::recursive);
        else if (std::error_code linkError; fs::create_hard_link(entry.path(), target, linkError), linkError)
            fs::copy_file(entry.path(), target); // another file system: a copy keeps the same behaviour
    }
}

// The mapped top-level windows that take the window manager's close (WM_DELETE_WINDOW).
std::vector<Window> ClosableWindows(Display* display) {
    std::vector<Window> found;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return found;
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom* protocols = nullptr;
        int protocolCount = 0;
        if (!XGetWMProtocols(display, children[i], &protocols, &protocolCount)) continue;
        for (int p = 0; p < protocolCount; ++p)
            if (protocols[p] == deleteWindow) found.push_back(children[i]);
        XFree(protocols);
    }
    if (children) XFree(children);
    return found;
}

// What a window manager sends when the user closes a window.
void SendWindowManagerClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

void GiveInputFocus(Display* display, Window window) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
}

// The line of one setting in korvane-simulate's settings file ("f6 04 00").
std::string SettingLine(const std::string& settings, const std::string& command) {
    const size_t at = settings.find(command + " ");
    return at == std::string::npos ? std::string() : settings.substr(at, settings.find('\n', at) - at);
}

} // namespace e2e
