// BugReport <dump> [--send | --no-send]
// Started on the dump the program's own exception filter wrote: names it and offers to send it to the
// crash-report endpoint of the build settings.
#include <cstdio>
#include <string>
#include <vector>

#include "korvane_hosts.h"
#include "report_sender.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: BugReport <dump> [--send | --no-send]\n");
        return 64;
    }
    const std::string dump = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    std::printf("BugReport: crash dump %s\n", dump.c_str());
    std::fflush(stdout);
    if (!crashsender::AskToSend(args, crashsender::ReadAskTexts(crashsender::LanguageFileBesideProgram(), "Korvane"),
                                "The crash dump " + dump)) {
        std::printf("BugReport: the dump was not sent\n");
        return 1;
    }
    std::string error;
    if (!crashsender::PostReport(KORVANE_CRASH_REPORT_URL, dump, &error)) {
        std::printf("BugReport: sending failed (%s)\n", error.c_str());
        return 2;
    }
    std::printf("BugReport: the dump was sent\n");
    return 0;
}
