#include "skinkit/dispatch.h"

#include <vector>

#include "skinkit/control.h"

namespace DuiLib {
namespace {

thread_local int t_depth = 0;
thread_local std::vector<CControlUI*> t_pending;

} // namespace

CDispatchScope::CDispatchScope() {
    ++t_depth;
}

CDispatchScope::~CDispatchScope() {
    if (--t_depth > 0) return;
    while (!t_pending.empty()) {
        std::vector<CControlUI*> doomed;
        doomed.swap(t_pending);
        for (CControlUI* control : doomed) delete control;
    }
}

int CDispatchScope::Depth() {
    return t_depth;
}

void CDispatchScope::DeleteControl(CControlUI* control) {
    if (!control) return;
    if (t_depth == 0) delete control;
    else t_pending.push_back(control);
}

} // namespace DuiLib
