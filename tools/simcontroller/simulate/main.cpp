// korvane-simulate: runs a command with a simulated controller plugged in, so the program can be tried
// without hardware and without root. The controller lives in this process on a umockdev test bed; the
// command runs with umockdev's preload library and the test bed's folder (UMOCKDEV_DIR) and finds the
// controller through libusb as if it were on the bus. The controller's upgrade disk takes its place
// when the program switches it to upgrade, and gives it back once the disk took its file. The test bed
// stays while a program the command started again (a restart after a change of skin) still runs.
#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Calibration.h"
#include "PadCommands.h"
#include "simcontroller/GamePad.h"
#include "simcontroller/ModeSwitch.h"
#include "simcontroller/SimController.h"
#include "simcontroller/Wireless.h"

extern char** environ;

namespace {

constexpr const char* kPreload = "libumockdev-preload.so.0";

// Letters and digits only, lower case: "Ambriel2 SE", "ambriel2-se" and "Ambriel2SE" are one name.
std::string Folded(const std::string& name) {
    std::string folded;
    for (unsigned char c : name)
        if (std::isalnum(c)) folded += char(std::tolower(c));
    return folded;
}

std::optional<simcontroller::ModelSpec> FindModel(const std::string& name) {
    for (const simcontroller::ModelSpec& model : simcontroller::KnownModels())
        if (Folded(model.name) == Folded(name)) return model;
    return std::nullopt;
}

void ListModels(FILE* out) {
    for (const simcontroller::ModelSpec& model : simcontroller::KnownModels())
        fprintf(out, "  %-14s %04x:%04x, %u-byte profile\n", model.name.c_str(), model.vendorId, model.productId,
                unsigned(model.profileSize));
}

int Usage(FILE* out, int status) {
    fprintf(out,
            "usage: korvane-simulate [--wireless] [--no-return] [--profile-in FILE] [--profile-out FILE]\n"
            "                        [--settings-out FILE] [--macros-out FILE] [--record-frames FILE]\n"
            "                        [--pad-commands FILE]\n"
            "                        MODEL [--] COMMAND [ARGUMENT...]\n"
            "       korvane-simulate --list | --check MODEL | --unplug [PID] | --plug [PID]\n"
            "Runs COMMAND with a simulated controller of MODEL plugged in by cable (--wireless: through\n"
            "its wireless connection). Its upgrade disk gives the controller back once it took its\n"
            "file; --no-return keeps the disk, as a controller that never comes back from an upgrade\n"
            "step. --profile-in starts the controller with the profile image in FILE (what\n"
            "--profile-out writes). When the command ends, --profile-out writes the profile image the\n"
            "controller stores to FILE, and --settings-out writes the settings it keeps, one line\n"
            "each: the command byte, then its values, in hex; --macros-out writes the macro slots it\n"
            "stores, one a line: the slot's number, then its bytes, in hex. With --record-frames, each\n"
            "macro recording the command starts gets the frames FILE lists, as a user playing keys on\n"
            "the controller makes them: one a line, the 14 bytes that follow the command byte of the\n"
            "frame report, in hex.\n"
            "--pad-commands plugs in a game pad too (a generic USB pad with a D-pad, four face buttons,\n"
            "shoulders, start, back and guide), steered by the lines written to FILE, best a FIFO:\n"
            "\"press BUTTON\", \"release BUTTON\" or \"tap BUTTON\", where BUTTON is one of\n"
            "a b x y lb rb back start guide ls rs dpad-up dpad-down dpad-left dpad-right. Each change\n"
            "reaches the program in a poll of its own; a tap holds the button down a quarter of a second\n"
            "and then leaves it up as long, so a program that polls sees both.\n"
            "While it runs, SIGUSR1 unplugs the controller and SIGUSR2 plugs it in again (kill -USR1\n"
            "PID, kill -USR2 PID, with the PID it prints at the start); korvane-simulate --unplug and\n"
            "--plug send them to every korvane-simulate of this build that runs, or to the one of that\n"
            "PID. It ends when COMMAND and every copy of it that COMMAND started again have ended.\n"
            "Models:\n");
    ListModels(out);
    return status;
}

// The product code its upgrade disk answers, as the device library's disk table knows it.
std::string DiskProductCode(const simcontroller::ModelSpec& model) {
    static const std::pair<const char*, const char*> codes[] = {
        {"Vandrel", "WQZ8"}, {"Torvy2", "KQ7L"},      {"Fenk", "FENK"},
        {"FenkHall", "OWMK"}, {"Ambriel2 SE", "EMQ6"}, {"Ambriel2 Pro", "NV4R"},
    };
    for (const auto& [name, code] : codes)
        if (model.name == name) return code;
    return "KQ7L";
}

bool PreloadNamed() {
    const char* preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, kPreload);
}

// The test bed's events reach the command only from a process that runs with umockdev's preload
// library itself, so this program starts itself again with it. The library then comes before a
// sanitizer's runtime, whose link-order check is turned off for the same reason.
void RestartWithPreload(char** argv) {
    const char* preload = std::getenv("LD_PRELOAD");
    std::string value = preload && *preload ? std::string(preload) + ":" + kPreload : kPreload;
    setenv("LD_PRELOAD", value.c_str(), 1);
    const char* asan = std::getenv("ASAN_OPTIONS");
    if (!asan || !std::strstr(asan, "verify_asan_link_order")) {
        std::string options = asan && *asan ? std::string(asan) + ":" : "";
        setenv("ASAN_OPTIONS", (options + "verify_asan_link_order=0").c_str(), 1);
    }
    // SDL reads the simulated bus's device events only when the program polls its controllers; while
    // the controller changes identity (an upgrade) its unread queue would fill and stall the bus.
    setenv("SDL_JOYSTICK_DISABLE_UDEV", "1", 0);
    setenv("SDL_HIDAPI_JOYSTICK_DISABLE_UDEV", "1", 0);
    execv("/proc/self/exe", argv);
    fprintf(stderr, "korvane-simulate: cannot start again with %s: %s\n", kPreload, strerror(errno));
    std::exit(1);
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

int ExitStatusOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

// The processes this one adopted or started that are still to be waited for: the command's program
// (by its file) and the restart scripts that start it again. Others it left behind are not waited for.
struct Child {
    pid_t pid;
    bool waitedFor;  // runs the command's program or a restart script, or is to be reaped
};

// The file a command name runs, as the shell finds it; empty when none.
std::string ProgramFile(const std::string& name) {
    std::vector<std::string> candidates;
    if (name.find('/') != std::string::npos) {
        candidates.push_back(name);
    } else if (const char* path = std::getenv("PATH")) {
        std::string folders = path;
        for (size_t at = 0; at <= folders.size();) {
            const size_t colon = std::min(folders.find(':', at), folders.size());
            const std::string folder = folders.substr(at, colon - at);
            candidates.push_back((folder.empty() ? std::string(".") : folder) + "/" + name);
            at = colon + 1;
        }
    }
    for (const std::string& candidate : candidates)
        if (access(candidate.c_str(), X_OK) == 0)
            if (char* real = realpath(candidate.c_str(), nullptr)) {
                std::string resolved = real;
                free(real);
                return resolved;
            }
    return {};
}

std::string ExeOf(pid_t pid) {
    char path[64], target[4096];
    snprintf(path, sizeof path, "/proc/%d/exe", int(pid));
    const ssize_t n = readlink(path, target, sizeof target - 1);
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}

std::string CmdlineOf(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/cmdline", int(pid));
    FILE* in = fopen(path, "rb");
    if (!in) return {};
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, in)) > 0)
        text.append(buffer, got);
    fclose(in);
    return text;
}

// Whether the process runs the program file: as its executable, or as a file named on its command line
// (the script an interpreter runs, or what a starter such as setsid is about to run).
bool RunsProgram(pid_t pid, const std::string& programExe) {
    if (programExe.empty()) return false;
    if (ExeOf(pid) == programExe) return true;
    const std::string cmdline = CmdlineOf(pid);
    for (size_t at = 0; at < cmdline.size();) {
        const size_t end = std::min(cmdline.find('\0', at), cmdline.size());
        const std::string arg = cmdline.substr(at, end - at);
        if (arg.find('/') != std::string::npos && ProgramFile(arg) == programExe) return true;
        at = end + 1;
    }
    return false;
}

// The children of this process: the command, and what it left that was adopted (a subreaper's).
std::vector<Child> Children(const std::string& programExe) {
    std::vector<Child> children;
    const pid_t self = getpid();
    DIR* proc = opendir("/proc");
    if (!proc) return children;
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = strtol(entry->d_name, &end, 10);
        if (!end || *end || pid <= 0) continue;
        char path[64];
        snprintf(path, sizeof path, "/proc/%ld/stat", pid);
        FILE* in = fopen(path, "r");
        if (!in) continue;
        char stat[1024];
        const size_t got = fread(stat, 1, sizeof stat - 1, in);
        fclose(in);
        stat[got] = 0;
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const char* close = strrchr(stat, ')');
        char state = 0;
        int ppid = 0;
        if (!close || sscanf(close + 1, " %c %d", &state, &ppid) != 2 || ppid != self) continue;
        // An ended child is still to be reaped (its status may be the run's); what it ran can no
        // longer be read.
        const bool waitedFor = state == 'Z' || RunsProgram(pid_t(pid), programExe) ||
                               CmdlineOf(pid_t(pid)).find("Restart.sh") != std::string::npos;
        children.push_back({pid_t(pid), waitedFor});
    }
    closedir(proc);
    return children;
}

// Runs the command to its end, and then while a copy of its program that it started again runs; the
// stop signals this process gets are passed on to them. SIGUSR1 and SIGUSR2 unplug and plug.
int RunCommand(std::vector<std::string> argv, const sigset_t& waited, const sigset_t& oldMask,
               simcontroller::ModeSwitch& cable) {
    std::vector<char*> args = Pointers(argv);

    // Orphans of the command (a restart script and the program it starts) come to this process, so
    // that it sees them end.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &oldMask);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const int started = posix_spawnp(&child, args[0], nullptr, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (started != 0) {
        fprintf(stderr, "korvane-simulate: cannot run %s: %s\n", args[0], strerror(started));
        return 127;
    }
    const std::string programExe = ProgramFile(argv[0]);

    // The status is that of the last process to end: the command's, or that of the last copy of its
    // program started again (a restart script ends before the copy it starts).
    int lastStatus = 0;
    bool commandEnded = false;
    int emptyLooks = 0;
    const timespec poll{0, 100 * 1000 * 1000};
    for (;;) {
        int status = 0;
        pid_t done = 0;
        while ((done = waitpid(-1, &status, WNOHANG)) > 0) {
            if (done != child && !commandEnded) continue;
            commandEnded = true;
            lastStatus = ExitStatusOf(status);
        }
        if (commandEnded) {
            bool waiting = false;
            for (const Child& c : Children(programExe))
                waiting = waiting || c.waitedFor;
            // A child in the middle of starting a program shows no command line for a moment: only a
            // second look a little later that finds nothing to wait for ends the run.
            if (waiting) {
                emptyLooks = 0;
            } else if (++emptyLooks > 1) {
                return lastStatus;
            } else {
                const timespec pause{0, 50 * 1000 * 1000};
                nanosleep(&pause, nullptr);
                continue;
            }
        }
        const int signalNumber = sigtimedwait(&waited, nullptr, &poll);
        if (signalNumber <= 0 || signalNumber == SIGCHLD) continue;
        if (signalNumber == SIGUSR1) {
            fprintf(stderr, "korvane-simulate: the controller is unplugged\n");
            cable.Unplug();
        } else if (signalNumber == SIGUSR2) {
            fprintf(stderr, "korvane-simulate: the controller is plugged in\n");
            cable.Plug();
        } else {
            if (!commandEnded) kill(child, signalNumber);
            for (const Child& c : Children(programExe))
                if (c.pid != child) kill(c.pid, signalNumber);
        }
    }
}

// Sends the signal to every other running process of this program file, or only to `only` when it is
// one; how many there were.
int SignalOtherSimulators(int signalNumber, std::optional<pid_t> only) {
    const std::string self = ExeOf(getpid());
    auto signal = [&](pid_t pid) {
        return pid != getpid() && ExeOf(pid) == self && kill(pid, signalNumber) == 0;
    };
    if (only) return signal(*only) ? 1 : 0;
    int signalled = 0;
    DIR* proc = opendir("/proc");
    if (!proc) return 0;
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = strtol(entry->d_name, &end, 10);
        if (end && !*end && pid > 0 && signal(pid_t(pid))) ++signalled;
    }
    closedir(proc);
    return signalled;
}

// The whole file, or nothing with errno set.
std::optional<simcontroller::Bytes> ReadFile(const std::string& path) {
    FILE* in = fopen(path.c_str(), "rb");
    if (!in) return std::nullopt;
    simcontroller::Bytes bytes;
    uint8_t buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, in)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    const bool failed = ferror(in);
    fclose(in);
    if (failed) {
        errno = EIO;
        return std::nullopt;
    }
    return bytes;
}

// The image --profile-in names, when the model's controller would take it as its stored profile.
std::optional<simcontroller::Bytes> StartingProfile(const std::string& path,
                                                    const simcontroller::ModelSpec& model) {
    std::optional<simcontroller::Bytes> image = ReadFile(path);
    if (!image) {
        fprintf(stderr, "korvane-simulate: cannot read the profile image %s: %s\n", path.c_str(),
                strerror(errno));
        return std::nullopt;
    }
    const std::string fault = simcontroller::SimController::ProfileImageFault(model, *image);
    if (!fault.empty()) {
        fprintf(stderr, "korvane-simulate: %s is not a %s profile image: %s\n", path.c_str(),
                model.name.c_str(), fault.c_str());
        return std::nullopt;
    }
    return image;
}

bool WriteFile(const std::string& path, const void* data, size_t size) {
    FILE* out = fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = fwrite(data, 1, size, out) == size;
    return fclose(out) == 0 && written;
}

// The frames a --record-frames file lists: one a line, 14 bytes in hex; nothing when it cannot be read or
// a line holds another count of bytes.
std::optional<std::vector<std::array<uint8_t, 14>>> RecordFrames(const std::string& path) {
    std::optional<simcontroller::Bytes> text = ReadFile(path);
    if (!text) {
        fprintf(stderr, "korvane-simulate: cannot read the frames %s: %s\n", path.c_str(), strerror(errno));
        return std::nullopt;
    }
    std::vector<std::array<uint8_t, 14>> frames;
    std::istringstream lines(std::string(text->begin(), text->end()));
    size_t lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        std::istringstream in(line);
        std::vector<uint8_t> bytes;
        bool hex = true;
        for (std::string token; hex && in >> token;) {
            char* stop = nullptr;
            const unsigned long value = strtoul(token.c_str(), &stop, 16);
            hex = token.size() <= 2 && *stop == 0;
            bytes.push_back(uint8_t(value));
        }
        if (hex && bytes.empty()) continue;
        if (!hex || bytes.size() != 14) {
            fprintf(stderr, "korvane-simulate: line %zu of %s is not 14 bytes in hex\n", lineNumber, path.c_str());
            return std::nullopt;
        }
        std::array<uint8_t, 14> frame;
        std::copy(bytes.begin(), bytes.end(), frame.begin());
        frames.push_back(frame);
    }
    return frames;
}

// One line of an output file: its label, then the bytes in hex, each after a blank.
std::string HexLine(const std::string& label, const simcontroller::Bytes& bytes) {
    std::string line = label;
    char hex[4];
    for (uint8_t value : bytes) {
        snprintf(hex, sizeof hex, " %02x", value);
        line += hex;
    }
    return line + '\n';
}

// "0 00 5a ...": each macro slot's number, then the bytes the controller stores in it.
std::string MacrosText(const simcontroller::SimController& controller) {
    std::string text;
    for (uint8_t slot = 0; slot < 4; ++slot)
        text += HexLine(std::to_string(slot), controller.MacroSlot(slot));
    return text;
}

// "f6 04 00": the command byte, then the values the controller answers it with.
std::string SettingsText(const simcontroller::SimController& controller) {
    std::string text;
    char hex[4];
    for (uint8_t command : simcontroller::SimController::SettingCommands()) {
        snprintf(hex, sizeof hex, "%02x", command);
        text += HexLine(hex, controller.Setting(command));
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage(stderr, 2);
    if (args[0] == "--help" || args[0] == "-h") return Usage(stdout, 0);
    if (args[0] == "--list") {
        ListModels(stdout);
        return 0;
    }
    if (args[0] == "--unplug" || args[0] == "--plug") {
        std::optional<pid_t> only;
        if (args.size() > 2) return Usage(stderr, 2);
        if (args.size() == 2) {
            char* end = nullptr;
            const long pid = strtol(args[1].c_str(), &end, 10);
            if (args[1].empty() || *end || pid <= 0 || pid != long(pid_t(pid))) return Usage(stderr, 2);
            only = pid_t(pid);
        }
        if (SignalOtherSimulators(args[0] == "--unplug" ? SIGUSR1 : SIGUSR2, only) > 0) return 0;
        if (only)
            fprintf(stderr, "korvane-simulate: %s is not a korvane-simulate of this build\n", args[1].c_str());
        else
            fprintf(stderr, "korvane-simulate: no simulated controller is plugged in\n");
        return 1;
    }
    std::string profileIn, profileOut, settingsOut, macrosOut, recordFrames, padCommands;
    bool wireless = false, noReturn = false;
    while (args[0] == "--wireless" || args[0] == "--no-return" || args[0] == "--profile-in" || args[0] == "--profile-out" ||
           args[0] == "--settings-out" || args[0] == "--macros-out" || args[0] == "--record-frames" ||
           args[0] == "--pad-commands") {
        if (args[0] == "--wireless" || args[0] == "--no-return") {
            (args[0] == "--wireless" ? wireless : noReturn) = true;
            args.erase(args.begin());
            if (args.empty()) return Usage(stderr, 2);
            continue;
        }
        if (args.size() < 2) return Usage(stderr, 2);
        (args[0] == "--profile-in"      ? profileIn
         : args[0] == "--profile-out"   ? profileOut
         : args[0] == "--macros-out"    ? macrosOut
         : args[0] == "--record-frames" ? recordFrames
         : args[0] == "--pad-commands"  ? padCommands
                                        : settingsOut) = args[1];
        args.erase(args.begin(), args.begin() + 2);
        if (args.empty()) return Usage(stderr, 2);
    }
    const bool checkOnly = args[0] == "--check";
    if (checkOnly) args.erase(args.begin());
    if (args.empty()) return Usage(stderr, 2);
    std::optional<simcontroller::ModelSpec> model = FindModel(args[0]);
    if (!model) {
        fprintf(stderr, "korvane-simulate: no simulated controller is called \"%s\".\n", args[0].c_str());
        return Usage(stderr, 2);
    }
    if (checkOnly) return 0;
    std::vector<std::string> command(args.begin() + 1, args.end());
    if (!command.empty() && command[0] == "--") command.erase(command.begin());
    if (command.empty()) {
        fprintf(stderr, "korvane-simulate: no command to run.\n");
        return Usage(stderr, 2);
    }
    std::optional<simcontroller::Bytes> startingProfile;
    if (!profileIn.empty() && !(startingProfile = StartingProfile(profileIn, *model))) return 1;
    std::vector<std::array<uint8_t, 14>> frames;
    if (!recordFrames.empty()) {
        std::optional<std::vector<std::array<uint8_t, 14>>> listed = RecordFrames(recordFrames);
        if (!listed) return 1;
        frames = std::move(*listed);
    }

    if (!PreloadNamed()) RestartWithPreload(argv);

    // Blocked before any thread starts, so only sigtimedwait takes them; the command gets the old mask.
    sigset_t waited, oldMask;
    sigemptyset(&waited);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGCHLD, SIGUSR1, SIGUSR2})
        sigaddset(&waited, signalNumber);
    pthread_sigmask(SIG_BLOCK, &waited, &oldMask);

    int status = 1;
    try {
        // The test bed names its folder in UMOCKDEV_DIR, which the command inherits.
        simcontroller::Testbed testbed;
        if (!simcontroller::Testbed::PreloadActive()) {
            fprintf(stderr, "korvane-simulate: %s is not in effect\n", kPreload);
            return 1;
        }
        simcontroller::SimController controller(testbed, *model);
        if (startingProfile) controller.LoadProfile(*startingProfile);
        // The wireless query's answer: 0 for a wireless connection, 1 for the cable.
        controller.SetSetting(0xFA, {uint8_t(wireless ? 0x00 : 0x01)});
        // A recording starts with A5 0B FC 01 and its parameters; the user then plays the keys.
        if (!frames.empty())
            controller.OnCommand(0xFC, [&controller, frames](const simcontroller::Bytes& packet) {
                if (packet.size() > 3 && packet[3] == 0x01)
                    for (const std::array<uint8_t, 14>& frame : frames)
                        controller.SendMacroRecordFrame(frame);
            });
        simcontroller::ModeSwitch::Options upgrade;
        upgrade.disk.productCode = DiskProductCode(*model);
        // The disk gives the controller back once it took its file, as the real one restarts.
        if (!noReturn) {
            upgrade.returnAfterUfwImages = 1;
            upgrade.returnAfterFotIdle = std::chrono::milliseconds(1000);
        }
        // The wireless model changes its connection before its upgrade and comes back on the other one.
        upgrade.connectionSwitchReconnects = true;
        simcontroller::ModeSwitch modeSwitch(testbed, controller, upgrade);
        // The burn tool's way to the wireless module, and a calibration that runs to its end.
        simcontroller::SimWirelessModule module(controller);
        simulate::Calibration calibration(controller);
        std::optional<simcontroller::SimGamePad> pad;
        std::optional<simulate::PadCommands> padSteering;
        if (!padCommands.empty()) {
            pad.emplace(testbed);
            padSteering.emplace(*pad, padCommands);
            // SDL lists /dev/input with a call umockdev does not redirect; the node named here it opens
            // by name, which umockdev does.
            const char* listed = std::getenv("SDL_JOYSTICK_DEVICE");
            const std::string devices =
                (listed && *listed ? std::string(listed) + ":" : std::string()) + pad->DeviceNode();
            setenv("SDL_JOYSTICK_DEVICE", devices.c_str(), 1);
            fprintf(stderr, "korvane-simulate: a game pad (%s) is plugged in at %s, steered by %s\n", pad->Name().c_str(),
                    pad->DeviceNode().c_str(), padCommands.c_str());
        }
        fprintf(stderr,
                "korvane-simulate: a simulated %s (%04x:%04x) is plugged in by %s; korvane-simulate --unplug %d"
                " unplugs it, korvane-simulate --plug %d plugs it in again\n",
                model->name.c_str(), model->vendorId, model->productId, wireless ? "its wireless connection" : "cable",
                int(getpid()), int(getpid()));
        status = RunCommand(command, waited, oldMask, modeSwitch);
        const simcontroller::Bytes profile = controller.Profile();
        const std::string settings = SettingsText(controller), macros = MacrosText(controller);
        const std::pair<const std::string&, std::pair<const void*, size_t>> outputs[] = {
            {profileOut, {profile.data(), profile.size()}},
            {settingsOut, {settings.data(), settings.size()}},
            {macrosOut, {macros.data(), macros.size()}},
        };
        for (const auto& [path, bytes] : outputs)
            if (!path.empty() && !WriteFile(path, bytes.first, bytes.second)) {
                fprintf(stderr, "korvane-simulate: cannot write %s: %s\n", path.c_str(), strerror(errno));
                if (status == 0) status = 1;
            }
    } catch (const std::exception& error) {
        fprintf(stderr, "korvane-simulate: %s\n", error.what());
        return 1;
    }
    return status;
}
