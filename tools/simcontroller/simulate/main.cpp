// korvane-simulate: runs a command with a simulated controller plugged in, so the program can be tried
// without hardware and without root. The controller lives in this process on a umockdev test bed; the
// command runs with umockdev's preload library and the test bed's folder (UMOCKDEV_DIR) and finds the
// controller through libusb as if it were on the bus. The controller's upgrade disk takes its place
// when the program switches it to upgrade.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simcontroller/ModeSwitch.h"
#include "simcontroller/SimController.h"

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
            "usage: korvane-simulate [--profile-in FILE] [--profile-out FILE] [--settings-out FILE] MODEL\n"
            "                        [--] COMMAND [ARGUMENT...]\n"
            "       korvane-simulate --list | --check MODEL\n"
            "Runs COMMAND with a simulated controller of MODEL plugged in. --profile-in starts the\n"
            "controller with the profile image in FILE (what --profile-out writes). When the command\n"
            "ends, --profile-out writes the profile image the controller stores to FILE, and\n"
            "--settings-out writes the settings it keeps, one line each: the command byte, then its\n"
            "values, in hex.\n"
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

// Runs the command to its end; the stop signals this process gets are passed on to it.
int RunCommand(std::vector<std::string> argv, const sigset_t& stopSignals, const sigset_t& oldMask) {
    std::vector<char*> args = Pointers(argv);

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

    sigset_t waited = stopSignals;
    sigaddset(&waited, SIGCHLD);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) return ExitStatusOf(status);
        int signalNumber = 0;
        if (sigwait(&waited, &signalNumber) == 0 && signalNumber != SIGCHLD) kill(child, signalNumber);
    }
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

// "f6 04 00": the command byte, then the values the controller answers it with.
std::string SettingsText(const simcontroller::SimController& controller) {
    std::string text;
    char hex[4];
    for (uint8_t command : simcontroller::SimController::SettingCommands()) {
        snprintf(hex, sizeof hex, "%02x", command);
        text += hex;
        for (uint8_t value : controller.Setting(command)) {
            snprintf(hex, sizeof hex, " %02x", value);
            text += hex;
        }
        text += '\n';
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
    std::string profileIn, profileOut, settingsOut;
    while (args[0] == "--profile-in" || args[0] == "--profile-out" || args[0] == "--settings-out") {
        if (args.size() < 2) return Usage(stderr, 2);
        (args[0] == "--profile-in"    ? profileIn
         : args[0] == "--profile-out" ? profileOut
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

    if (!PreloadNamed()) RestartWithPreload(argv);

    // Blocked before any thread starts, so only sigwait takes them; the command gets the old mask.
    sigset_t stopSignals, oldMask;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    sigset_t blocked = stopSignals;
    sigaddset(&blocked, SIGCHLD);
    pthread_sigmask(SIG_BLOCK, &blocked, &oldMask);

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
        simcontroller::ModeSwitch::Options upgrade;
        upgrade.disk.productCode = DiskProductCode(*model);
        simcontroller::ModeSwitch modeSwitch(testbed, controller, upgrade);
        fprintf(stderr, "korvane-simulate: a simulated %s (%04x:%04x) is plugged in\n", model->name.c_str(),
                model->vendorId, model->productId);
        status = RunCommand(command, stopSignals, oldMask);
        const simcontroller::Bytes profile = controller.Profile();
        const std::string settings = SettingsText(controller);
        const std::pair<const std::string&, std::pair<const void*, size_t>> outputs[] = {
            {profileOut, {profile.data(), profile.size()}},
            {settingsOut, {settings.data(), settings.size()}},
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
