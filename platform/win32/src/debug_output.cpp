#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "win32/misc.h"
#include "win32/text.h"

namespace {
std::mutex g_sinkLock;
std::function<void(const std::string&)> g_capture;

bool ToStderr() {
    static const bool enabled = [] {
        const char* v = std::getenv("WIN32_DEBUG_OUTPUT");
        return v && std::strcmp(v, "1") == 0;
    }();
    return enabled;
}

void Emit(const std::string& text) {
    std::lock_guard g(g_sinkLock);
    if (g_capture) g_capture(text);
    if (ToStderr()) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    }
}
} // namespace

void platform::test::SetDebugOutputCapture(std::function<void(const std::string&)> sink) {
    std::lock_guard g(g_sinkLock);
    g_capture = std::move(sink);
}

void OutputDebugStringA(LPCSTR text) {
    if (text) Emit(text);
}

void OutputDebugStringW(LPCWSTR text) {
    if (text) Emit(platform::win32::WideToUtf8(text));
}
