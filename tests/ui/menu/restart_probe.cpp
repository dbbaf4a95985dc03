// Stands in for the program in the restart script's tests. "hold <fifo>": runs until the fifo's
// writer closes it (the running copy that has to quit first). No arguments: records where it was
// started in "started" of its working folder and ends (the copy started again).
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "hold") == 0) {
        std::ifstream fifo(argv[2]);
        std::string rest((std::istreambuf_iterator<char>(fifo)), std::istreambuf_iterator<char>());
        return 0;
    }
    char cwd[4096] = {};
    if (!getcwd(cwd, sizeof cwd)) return 1;
    std::ofstream("started") << cwd << "\n" << argc << "\n";
    return 0;
}
