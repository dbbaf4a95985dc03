#include "PadCommands.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace simulate {
namespace {

constexpr std::chrono::milliseconds kTapState(250);

}  // namespace

PadCommands::PadCommands(simcontroller::SimGamePad& pad, const std::string& path) : m_pad(pad), m_path(path) {
    // Read and write: a FIFO opened so never reaches its end when a writer closes it.
    m_fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0) throw std::runtime_error("cannot open the pad commands " + path + ": " + strerror(errno));
    if (pipe2(m_stop, O_CLOEXEC) != 0) {
        close(m_fd);
        throw std::runtime_error(std::string("cannot make a pipe: ") + strerror(errno));
    }
    m_thread = std::thread(&PadCommands::Run, this);
}

PadCommands::~PadCommands() {
    const char stop = 0;
    if (write(m_stop[1], &stop, 1) < 0) {}
    m_thread.join();
    close(m_fd);
    close(m_stop[0]);
    close(m_stop[1]);
}

void PadCommands::Run() {
    std::string pending;
    for (;;) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        // A regular file is always readable: at its end it is looked at again a little later.
        if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
        if (fds[1].revents) return;
        char buffer[512];
        const ssize_t got = read(m_fd, buffer, sizeof buffer);
        if (got < 0 && errno != EINTR && errno != EAGAIN) return;
        if (got <= 0) {
            pollfd stop{m_stop[0], POLLIN, 0};
            if (poll(&stop, 1, 50) > 0) return;
            continue;
        }
        pending.append(buffer, size_t(got));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            Execute(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
}

void PadCommands::Execute(const std::string& line) {
    std::istringstream in(line);
    std::string verb, name;
    in >> verb >> name;
    if (verb.empty()) return;
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::optional<simcontroller::SimGamePad::Button> button = simcontroller::SimGamePad::ButtonNamed(name);
    if (!button || (verb != "press" && verb != "release" && verb != "tap")) {
        fprintf(stderr, "korvane-simulate: %s: \"%s\" is not press, release or tap of one of: %s\n", m_path.c_str(),
                line.c_str(), simcontroller::SimGamePad::ButtonNames());
        return;
    }
    if (verb != "release") m_pad.Press(*button);
    // A finger holds a tapped button down a while and then leaves it up a while: a program that looks
    // at the pad ten times a second, beside others reading it more often, sees both states.
    if (verb == "tap") std::this_thread::sleep_for(kTapState);
    if (verb != "press") m_pad.Release(*button);
    if (verb == "tap") std::this_thread::sleep_for(kTapState);
}

}  // namespace simulate
