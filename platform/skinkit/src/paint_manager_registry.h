#pragma once
// The live paint managers of the process (language reloads repaint them all).
#include <functional>

namespace DuiLib {
class CPaintManagerUI;
}

namespace skinkit {

void RegisterPaintManager(DuiLib::CPaintManagerUI* pm);
void UnregisterPaintManager(DuiLib::CPaintManagerUI* pm);
void ForEachPaintManager(const std::function<void(DuiLib::CPaintManagerUI*)>& visit);

} // namespace skinkit
