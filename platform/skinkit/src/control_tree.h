#pragma once
// Depth-first walks over a control tree in document order.
#include <cstdint>
#include <functional>

#include "skinkit/control.h"

namespace skinkit {

// The first control, in pre-order from `start` (itself included when asked), for which `match` holds.
DuiLib::CControlUI* FindInTree(DuiLib::CControlUI* start, bool includeStart,
                               const std::function<bool(DuiLib::CControlUI*)>& match);
// Visits every control in pre-order.
void ForEachInTree(DuiLib::CControlUI* start, const std::function<void(DuiLib::CControlUI*)>& visit);

// A count that moves whenever a control joins, leaves or is renamed in any tree, or is destroyed: a
// lookup remembered at one count still holds while the count is the same.
uint64_t TreeGeneration();
void NoteTreeChange();

} // namespace skinkit
