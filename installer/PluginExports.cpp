// The installer exports: each reads its argument from the installer's stack and pushes one result.
#include "Pellinor.h"

using namespace nsis;

namespace {
// The buffer the texts are popped into; a longer text is cut to its size - 1.
constexpr int kTextSize = 256;
} // namespace

void IsFileExists(HWND, int string_size, char* variables, nsis::stack_t** stacktop, nsis::extra_parameters*) {
    EXDLL_INIT();
    char path[kTextSize] = {};
    popstringn(path, sizeof path);
    pushint(IsFileExistsImpl(path));
}

void IsLegalPort(HWND, int string_size, char* variables, nsis::stack_t** stacktop, nsis::extra_parameters*) {
    EXDLL_INIT();
    // popint reads at most 127 characters; a negative number wraps to a large one and is refused.
    pushint(IsLegalPortImpl(static_cast<unsigned int>(popint())));
}

void IsRealIP(HWND, int string_size, char* variables, nsis::stack_t** stacktop, nsis::extra_parameters*) {
    EXDLL_INIT();
    char text[kTextSize] = {};
    popstringn(text, sizeof text);
    pushint(IsRealIPImpl(text));
}

void IsXPsp3Or2K3sp2Early(HWND, int string_size, char* variables, nsis::stack_t** stacktop, nsis::extra_parameters*) {
    EXDLL_INIT();
    pushint(IsXPsp3Or2K3sp2EarlyImpl());
}

void NSISTerminateProcess(HWND, int string_size, char* variables, nsis::stack_t** stacktop, nsis::extra_parameters*) {
    EXDLL_INIT();
    char name[kTextSize] = {};
    popstringn(name, sizeof name);
    pushint(TerminateProcessByName(name));
}
