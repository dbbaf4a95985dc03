// korvane-webservice: the stand-in web service, file host and web host as a program of its own, for
// end-to-end runs. It serves until SIGINT or SIGTERM.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "webservice/command_line.h"
#include "webservice/server.h"

namespace {

bool WriteReadyFile(const std::filesystem::path& file, const webservice::Server& server) {
    // Written under another name first, so a reader never sees half of it; private to the user, as it
    // holds the admin token.
    std::filesystem::path partial = file;
    partial += ".partial";
    std::string text = "{\"service\":" + std::to_string(server.service_port()) +
                       ",\"files\":" + std::to_string(server.file_port()) +
                       ",\"web\":" + std::to_string(server.web_port()) + ",\"adminToken\":\"" +
                       server.admin_token() + "\"}\n";
    int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool written =
        fchmod(fd, 0600) == 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (close(fd) != 0 || !written) return false;
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    return !error;
}

} // namespace

int main(int argc, char** argv) {
    webservice::CommandLine command;
    std::string error;
    if (!webservice::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), command, error)) {
        std::cerr << "korvane-webservice: " << error << "\n" << webservice::Usage();
        return 2;
    }
    if (command.help) {
        std::cout << webservice::Usage();
        return 0;
    }

    // The listener threads inherit this mask; only sigwait below takes the signals.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    webservice::Server server(command.options);
    for (const auto& [path, fault] : command.faults)
        server.switches().Set(path, fault);
    server.switches().SetLargeIds(command.large_ids);
    if (!server.Start(&error)) {
        std::cerr << "korvane-webservice: " << error << "\n";
        return 1;
    }
    std::cout << "korvane-webservice ready: service " << server.service_url() << " files "
              << server.file_host_url() << " web " << server.web_host_url() << std::endl;
    if (!command.ready_file.empty() && !WriteReadyFile(command.ready_file, server)) {
        std::cerr << "korvane-webservice: cannot write " << command.ready_file << "\n";
        server.Stop();
        return 1;
    }

    int signal_number = 0;
    sigwait(&stop_signals, &signal_number);
    server.Stop();
    return 0;
}
