#include "core/ControlLookup.h"

#include <mutex>
#include <utility>

#include "Log.h"

namespace {

std::mutex g_missesLock;
std::vector<std::wstring> g_misses;

} // namespace

void NoteSkinLookupMiss(LPCTSTR name) {
    LogPrintfW(L"the skin has no fitting control named %s", name);
    std::lock_guard guard(g_missesLock);
    g_misses.emplace_back(name);
}

DuiLib::CControlUI* FindSkinControl(DuiLib::CPaintManagerUI& pm, LPCTSTR name) {
    DuiLib::CControlUI* control = pm.FindControl(name);
    if (!control) NoteSkinLookupMiss(name);
    return control;
}

std::vector<std::wstring> TakeSkinLookupMisses() {
    std::lock_guard guard(g_missesLock);
    return std::exchange(g_misses, {});
}
