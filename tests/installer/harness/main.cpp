// pellinor-harness [--string-size N] <plug-in library> <export> [argument ...]
// Loads the plug-in by full path, pushes the arguments so that the first one is on top, calls the
// export and prints what is left on the stack, top first, one text per line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "InstallerHost.h"

namespace {

int Usage() {
    std::fputs("usage: pellinor-harness [--string-size N] <plug-in library> <export> [argument ...]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int stringSize = installer_harness::kDefaultStringSize;
    int at = 1;
    if (at < argc && std::strcmp(argv[at], "--string-size") == 0) {
        if (at + 1 >= argc) return Usage();
        char* end = nullptr;
        long value = std::strtol(argv[at + 1], &end, 10);
        if (*end || value < 1 || value > 1 << 20) return Usage();
        stringSize = static_cast<int>(value);
        at += 2;
    }
    if (argc - at < 2) return Usage();
    const std::string library = argv[at];
    const char* exportName = argv[at + 1];

    installer_harness::InstallerStack stack(stringSize);
    for (int i = argc - 1; i >= at + 2; --i) {
        if (!stack.Push(argv[i])) {
            std::fprintf(stderr, "pellinor-harness: argument %d is longer than the string size allows\n", i - at - 1);
            return 2;
        }
    }
    installer_harness::PluginLibrary plugin(library);
    if (!plugin.Loaded()) {
        std::fprintf(stderr, "pellinor-harness: cannot load %s (error %u)\n", library.c_str(),
                     static_cast<unsigned>(plugin.LoadError()));
        return 2;
    }
    if (!plugin.Call(exportName, stack)) {
        std::fprintf(stderr, "pellinor-harness: %s has no export %s (error %u)\n", library.c_str(), exportName,
                     static_cast<unsigned>(GetLastError()));
        return 2;
    }
    for (const std::string& text : stack.Texts()) std::printf("%s\n", text.c_str());
    return 0;
}
