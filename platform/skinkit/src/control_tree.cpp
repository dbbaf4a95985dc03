#include "control_tree.h"

#include <atomic>

#include "skinkit/container.h"

namespace skinkit {

DuiLib::CControlUI* FindInTree(DuiLib::CControlUI* start, bool includeStart,
                               const std::function<bool(DuiLib::CControlUI*)>& match) {
    if (!start) return nullptr;
    if (includeStart && match(start)) return start;
    if (auto* container = dynamic_cast<DuiLib::CContainerUI*>(start)) {
        for (int i = 0; i < container->GetCount(); ++i)
            if (DuiLib::CControlUI* found = FindInTree(container->GetItemAt(i), true, match)) return found;
    }
    return nullptr;
}

namespace {
std::atomic<uint64_t> g_treeGeneration{0};
} // namespace

uint64_t TreeGeneration() {
    return g_treeGeneration.load(std::memory_order_relaxed);
}

void NoteTreeChange() {
    g_treeGeneration.fetch_add(1, std::memory_order_relaxed);
}

void ForEachInTree(DuiLib::CControlUI* start, const std::function<void(DuiLib::CControlUI*)>& visit) {
    FindInTree(start, true, [&visit](DuiLib::CControlUI* control) {
        visit(control);
        return false;
    });
}

} // namespace skinkit
