#pragma once
// Steers the simulated game pad from lines a test writes to a file or FIFO: "press A", "release A",
// "tap A" (a press and its release). Button names are those SimGamePad::ButtonNamed takes, in any case.
#include <string>
#include <thread>

#include "simcontroller/GamePad.h"

namespace simulate {

class PadCommands {
public:
    // Throws when the file cannot be opened.
    PadCommands(simcontroller::SimGamePad& pad, const std::string& path);
    ~PadCommands();
    PadCommands(const PadCommands&) = delete;
    PadCommands& operator=(const PadCommands&) = delete;

private:
    void Run();
    void Execute(const std::string& line);

    simcontroller::SimGamePad& m_pad;
    std::string m_path;
    int m_fd = -1;
    int m_stop[2] = {-1, -1};
    std::thread m_thread;
};

}  // namespace simulate
