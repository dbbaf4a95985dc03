#pragma once
// The installer's plug-in calling form and its stack, in the installer's ANSI (here UTF-8) form.
//
// Every plug-in export has the form
//   extern "C" void Name(HWND hwndParent, int string_size, char* variables, nsis::stack_t** stacktop,
//                        nsis::extra_parameters* extra);
// and opens with EXDLL_INIT(), which keeps the installer's sizes and stack for the support functions
// below. Those work on process-wide state, so calls into a plug-in must not overlap.
//
// The names live in namespace nsis: glibc's <signal.h> holds the global name stack_t (the signal stack).
#include "win32/types.h"

namespace nsis {

// One entry of the installer's stack. Whoever pushes allocates a node with
// malloc(sizeof(stack_t) + string_size) and terminates its text; whoever pops unlinks it and frees it.
struct stack_t {
    stack_t* next;
    char text[1];
};

// The installer's further services for plug-ins; no plug-in of this system uses them and hosts may
// pass null.
struct extra_parameters;

// The init step: keeps string_size, variables and stacktop for the calls below.
void plugin_init(int string_size, char* variables, stack_t** stacktop);
#define EXDLL_INIT() nsis::plugin_init(string_size, variables, stacktop)

// Pops the top text into `out`, which must hold `size` bytes: at most size - 1 bytes (and never more
// than the installer's string size allows) and the terminator, so a longer text is cut. Returns 0;
// on an empty stack (or before the init step) returns 1 with `out` empty. A null `out` or a size
// below 1 returns 1 and leaves the stack as it was.
int popstringn(char* out, int size);
// As popstringn with the installer's string size as the size of `out`.
int popstring(char* out);
// Pops the top text (at most 127 characters of it) and reads it by the installer's number rule.
int popint();
// Pushes a copy of `text`, cut to the installer's string size - 1 bytes. Nothing is pushed before the
// init step, for a null text or when memory runs out.
void pushstring(const char* text);
// Pushes the number as decimal text.
void pushint(int value);

// The installer's number rule: an optional '-', then "0x" or "0X" and hexadecimal digits, a leading
// '0' and octal digits, or else decimal digits; reading stops at the first character that does not
// fit, and no digits give 0. Values wrap at 32 bits.
int ParseInstallerNumber(const char* text);

} // namespace nsis
