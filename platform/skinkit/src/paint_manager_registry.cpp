#include "paint_manager_registry.h"

#include <algorithm>
#include <vector>

namespace skinkit {
namespace {

std::vector<DuiLib::CPaintManagerUI*>& Live() {
    static std::vector<DuiLib::CPaintManagerUI*> live;
    return live;
}

} // namespace

void RegisterPaintManager(DuiLib::CPaintManagerUI* pm) {
    Live().push_back(pm);
}

void UnregisterPaintManager(DuiLib::CPaintManagerUI* pm) {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), pm), live.end());
}

void ForEachPaintManager(const std::function<void(DuiLib::CPaintManagerUI*)>& visit) {
    const std::vector<DuiLib::CPaintManagerUI*> snapshot = Live();
    for (DuiLib::CPaintManagerUI* pm : snapshot) {
        const auto& live = Live();
        if (std::find(live.begin(), live.end(), pm) != live.end()) visit(pm);
    }
}

} // namespace skinkit
