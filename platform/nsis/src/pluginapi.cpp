// The installer's plug-in support: the stack handed over by the installer and its number rule.
#include "nsis/pluginapi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace nsis {
namespace {

// What the installer passed to the export being called.
int g_stringSize = 0;
char* g_variables = nullptr;
stack_t** g_stacktop = nullptr;

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

} // namespace

void plugin_init(int string_size, char* variables, stack_t** stacktop) {
    g_stringSize = string_size;
    g_variables = variables;
    g_stacktop = stacktop;
}

int popstringn(char* out, int size) {
    if (!out || size < 1) return 1;
    *out = 0;
    if (!g_stacktop || !*g_stacktop) return 1;
    stack_t* top = *g_stacktop;
    // The node's text holds at most string_size bytes; a host that left it unterminated is cut too.
    size_t limit = static_cast<size_t>(size);
    if (g_stringSize > 0 && static_cast<size_t>(g_stringSize) < limit) limit = static_cast<size_t>(g_stringSize);
    const void* end = std::memchr(top->text, 0, limit);
    size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) - top->text) : limit - 1;
    std::memcpy(out, top->text, length);
    out[length] = 0;
    *g_stacktop = top->next;
    std::free(top);
    return 0;
}

int popstring(char* out) { return popstringn(out, g_stringSize); }

int popint() {
    char text[128];
    if (popstringn(text, sizeof text) != 0) return 0;
    return ParseInstallerNumber(text);
}

void pushstring(const char* text) {
    if (!g_stacktop || !text || g_stringSize < 1) return;
    auto* node = static_cast<stack_t*>(std::malloc(sizeof(stack_t) + static_cast<size_t>(g_stringSize)));
    if (!node) return;
    size_t length = strnlen(text, static_cast<size_t>(g_stringSize) - 1);
    std::memcpy(node->text, text, length);
    node->text[length] = 0;
    node->next = *g_stacktop;
    *g_stacktop = node;
}

void pushint(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    pushstring(text);
}

int ParseInstallerNumber(const char* text) {
    if (!text) return 0;
    const char* p = text;
    bool negative = *p == '-';
    if (negative) ++p;
    unsigned base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        base = 8;
        ++p;
    }
    uint32_t value = 0; // unsigned: a long text wraps instead of overflowing
    for (; *p; ++p) {
        int digit = DigitValue(*p);
        if (digit >= static_cast<int>(base)) break;
        value = value * base + static_cast<uint32_t>(digit);
    }
    if (negative) value = 0u - value;
    return static_cast<int>(value);
}

} // namespace nsis
