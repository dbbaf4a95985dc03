#include "skinkit/text_extent.h"

#include <cwchar>
#include <string>

#include "paint_manager_registry.h"
#include "skinkit/dc.h"
#include "skinkit/host.h"
#include "skinkit/paint_manager.h"
#include "text_layout.h"
#include "win32/errors.h"

namespace {

DuiLib::CPaintManagerUI* OwnerOf(HDC hdc) {
    DuiLib::CPaintManagerUI* owner = nullptr;
    skinkit::ForEachPaintManager([&](DuiLib::CPaintManagerUI* pm) {
        if (owner) return;
        if (pm->GetPaintDC() == hdc) {
            owner = pm;
            return;
        }
        DuiLib::CHostUI* host = DuiLib::CHostUI::Current();
        platform::gdi::ImageDC* buffer = host ? host->GetBackBuffer(pm->GetPaintWindow()) : nullptr;
        if (buffer && buffer->dc() == hdc) owner = pm;
    });
    return owner;
}

} // namespace

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, SIZE* size) {
    cairo_t* cr = platform::gdi::GetDCCairo(hdc);
    DuiLib::CPaintManagerUI* pm = cr ? OwnerOf(hdc) : nullptr;
    if (!text || !size || !pm) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const size_t length = std::wcslen(text);
    std::wstring line(text, count < 0 || static_cast<size_t>(count) > length ? length : static_cast<size_t>(count));
    for (wchar_t& c : line)
        if (c == L'\n' || c == L'\r') c = L' ';
    const RECT unbounded{0, 0, 0, 0};
    const skinkit::TextLayout layout(cr, pm, unbounded, line, false, -1, DT_SINGLELINE | DT_NOPREFIX);
    *size = layout.Size();
    return TRUE;
}
