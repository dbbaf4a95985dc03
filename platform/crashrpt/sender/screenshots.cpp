#include "screenshots.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>

#include "crashrpt/report_folder.h"

namespace crashsender {
namespace {

struct Found {
    Window window;
    int width;
    int height;
};

unsigned long PidOf(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count == 1)
        pid = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return pid;
}

void Collect(Display* display, Window window, Atom pidAtom, unsigned long pid, std::vector<Found>& found,
             int depth) {
    XWindowAttributes attributes;
    if (PidOf(display, window, pidAtom) == pid && XGetWindowAttributes(display, window, &attributes) &&
        attributes.map_state == IsViewable && attributes.width > 0 && attributes.height > 0) {
        found.push_back({window, attributes.width, attributes.height});
        return; // its children are in its picture
    }
    if (depth > 8) return;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i)
        Collect(display, children[i], pidAtom, pid, found, depth + 1);
    if (children) XFree(children);
}

int Shift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

bool Save(Display* display, const Found& f, const std::string& path, const ScreenshotRequest& request) {
    XImage* image = XGetImage(display, f.window, 0, 0, static_cast<unsigned>(f.width),
                              static_cast<unsigned>(f.height), AllPlanes, ZPixmap);
    if (!image) return false;
    std::vector<unsigned char> rgb(static_cast<size_t>(f.width) * f.height * 3);
    const int rs = Shift(image->red_mask), gs = Shift(image->green_mask), bs = Shift(image->blue_mask);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            unsigned char* out = &rgb[(static_cast<size_t>(y) * f.width + x) * 3];
            out[0] = static_cast<unsigned char>((p & image->red_mask) >> rs);
            out[1] = static_cast<unsigned char>((p & image->green_mask) >> gs);
            out[2] = static_cast<unsigned char>((p & image->blue_mask) >> bs);
        }
    XDestroyImage(image);
    const int quality = std::clamp(request.quality, 1, 100);
    return (request.flags & CR_AS_USE_JPEG_FORMAT)
               ? stbi_write_jpg(path.c_str(), f.width, f.height, 3, rgb.data(), quality) != 0
               : stbi_write_png(path.c_str(), f.width, f.height, 3, rgb.data(), f.width * 3) != 0;
}

} // namespace

std::vector<Screenshot> TakeScreenshots(unsigned long pid, const std::vector<ScreenshotRequest>& requests,
                                        const std::string& folder, std::string* note) {
    std::vector<Screenshot> shots;
    if (requests.empty()) return shots;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        *note = "screenshots: none (no display)\n";
        return shots;
    }
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    std::vector<Found> found;
    if (pidAtom != None) Collect(display, DefaultRootWindow(display), pidAtom, pid, found, 0);
    int n = 0;
    for (const ScreenshotRequest& request : requests) {
        std::vector<Found> chosen;
        if (request.flags & CR_AS_PROCESS_WINDOWS)
            chosen = found;
        else if ((request.flags & CR_AS_MAIN_WINDOW) && !found.empty())
            chosen.push_back(
                *std::max_element(found.begin(), found.end(), [](const Found& a, const Found& b) {
                    return a.width * a.height < b.width * b.height;
                }));
        for (const Found& f : chosen) {
            const std::string name = "screenshot" + std::to_string(++n) +
                                     ((request.flags & CR_AS_USE_JPEG_FORMAT) ? ".jpg" : ".png");
            const std::string path = folder + "/" + name;
            if (Save(display, f, path, request)) shots.push_back({path, "screenshots/" + name});
        }
    }
    XCloseDisplay(display);
    *note = "screenshots: " + std::to_string(shots.size()) + " of " + std::to_string(found.size()) +
            " window(s) of the process\n";
    return shots;
}

} // namespace crashsender
