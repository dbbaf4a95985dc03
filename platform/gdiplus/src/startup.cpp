#include <mutex>
#include <set>

#include "gdiplus/startup.h"

namespace Gdiplus {
namespace {

std::mutex g_lock;
ULONG_PTR g_lastToken = 0;

std::set<ULONG_PTR>& LiveTokens() {
    static std::set<ULONG_PTR> tokens;
    return tokens;
}

} // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
    if (!token || !input || output) return InvalidParameter;
    if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
    std::lock_guard<std::mutex> hold(g_lock);
    *token = ++g_lastToken;
    LiveTokens().insert(*token);
    return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
    std::lock_guard<std::mutex> hold(g_lock);
    LiveTokens().erase(token);
}

} // namespace Gdiplus
