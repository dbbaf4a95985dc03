#include <cstdio>

int main() {
    std::puts("Korvane: the libraries are built, but the program has no window yet.");
    return 0;
}
