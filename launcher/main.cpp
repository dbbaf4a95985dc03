#include "Launcher.h"

int main() {
    return platform::win32::RunWinMain(wWinMain);
}
