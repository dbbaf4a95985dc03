// The checks on a path, a port number and an address-like text.
#include <cstring>
#include <unistd.h>

#include "Pellinor.h"

int IsFileExistsImpl(const char* path) { return path && access(path, R_OK) == 0 ? 1 : 0; }

int IsLegalPortImpl(unsigned int port) { return port >= 1025 && port <= 65534 ? 1 : 0; }

int IsRealIPImpl(const char* text) {
    if (!text || std::strcmp(text, "0.0.0.0") == 0) return 0;
    // Only the characters are checked: parts, their values and their order are not.
    for (const char* p = text; *p; ++p)
        if (!((*p >= '0' && *p <= '9') || *p == '.' || *p == ':')) return 0;
    return 1;
}
