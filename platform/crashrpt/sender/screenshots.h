#pragma once
// Pictures of a process's windows on the X display: every viewable window whose _NET_WM_PID is the
// process, read from the display and encoded as JPEG (or PNG).
#include <string>
#include <vector>

namespace crashsender {

struct ScreenshotRequest {
    unsigned flags = 0; // CR_AS_* of the crash-report library
    int quality = 95;   // JPEG quality 1..100
};

struct Screenshot {
    std::string path; // the picture file written
    std::string name; // its name inside the report
};

// Writes the pictures into `folder`; `note` says what was taken or why nothing was.
std::vector<Screenshot> TakeScreenshots(unsigned long pid, const std::vector<ScreenshotRequest>& requests,
                                        const std::string& folder, std::string* note);

} // namespace crashsender
