#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "webservice/options.h"
#include "webservice/switches.h"

namespace webservice {

struct CommandLine {
    Options options;
    std::vector<std::pair<std::string, Fault>> faults; // --switch PATH=FAULTS, in order
    bool large_ids = false;
    std::filesystem::path ready_file; // written with the bound ports once the service listens
    bool help = false;
};

// Parses the program's arguments over the build defaults. False with a reason on a bad argument.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// The usage text of --help.
std::string Usage();

} // namespace webservice
