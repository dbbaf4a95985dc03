// korvane-webservice: the stand-in web service, file host and web host as a program of its own, for
// end-to-end runs. It serves until SIGINT or SIGTERM.
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "webservice/command_line.h"
#include "webservice/server.h"

namespace {

bool WriteReadyFile(const std::filesystem::path& file, const webservice::Server& server) {
    // Written under another name first, so a reader never sees half of it.
    std::filesystem::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << "{\"service\":" << server.service_port() << ",\"files\":" << server.file_port()
            << ",\"web\":" << server.web_port() << "}\n";
        if (!out.flush()) return false;
    }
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
