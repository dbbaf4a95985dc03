#pragma once
// A private X server for the tests that open real windows: Xvfb picks a free display itself
// (-displayfd), so parallel tests never race for a display number. The server ends with the object,
// or with the test process when that is killed.
#include <sys/types.h>

#include <string>
#include <vector>

namespace skintest {

class PrivateXServer {
public:
    PrivateXServer() = default;
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Starts Xvfb with one screen of width × height × 24 and points DISPLAY at it; false with the reason.
    bool Start(int width, int height, std::string* error);
    const std::string& Display() const { return m_display; }
    // Ends the server now (its clients lose their connection); the destructor then has nothing to do.
    void Stop();
    // The colour (0xRRGGBB) of a pixel of the root window, as the screen shows it now.
    unsigned ScreenPixel(int x, int y) const;

private:
    bool StartOnce(int width, int height, std::string* error);

    pid_t m_pid = -1;
    std::string m_display;
};

// Runs a program found on PATH with these arguments (no shell) and returns its process id, or -1.
pid_t Spawn(const std::vector<std::string>& argv);
// Whether the process has ended (reaping it); false while it runs.
bool Reaped(pid_t pid, int* status = nullptr);

} // namespace skintest
