// The page classes of the library, by the name the windows register them under. A page joins its
// window by adding its row here; the window's orders already name it.
#include <cwchar>
#include <vector>

#include "app/PageHost.h"

namespace {

struct stPageKind {
    const wchar_t* name;
    std::unique_ptr<CPageBase> (*make)(const stPageContext& context);
};

const std::vector<stPageKind>& PageKinds() {
    static const std::vector<stPageKind> kinds = {
        // {L"LightVirtualWnd", [](const stPageContext&) -> std::unique_ptr<CPageBase> { ... }},
    };
    return kinds;
}

} // namespace

std::unique_ptr<CPageBase> MakeLibraryPage(const wchar_t* name, const stPageContext& context) {
    for (const stPageKind& kind : PageKinds())
        if (wcscmp(kind.name, name) == 0) return kind.make(context);
    return nullptr;
}
