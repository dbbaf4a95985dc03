#include "canvas.h"

#include <cstdlib>

namespace skintest {

DuiLib::CControlUI* Scene::Load(LPCTSTR xml, DuiLib::IDialogBuilderCallback* callback) {
    DuiLib::CDialogBuilder builder;
    DuiLib::CControlUI* root = builder.Create(xml, nullptr, callback, &pm);
    if (root && !pm.AttachRoot(root)) {
        delete root;
        return nullptr;
    }
    return root;
}

int Scene::Count(const RECT& rc, const std::function<bool(uint32_t)>& match) const {
    int count = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (match(Pixel(x, y))) ++count;
    return count;
}

std::vector<std::wstring> TextRecorder::TextsIn(const RECT& rc) const {
    std::vector<std::wstring> texts;
    for (const auto& r : records)
        if (r.rc.left >= rc.left && r.rc.top >= rc.top && r.rc.right <= rc.right && r.rc.bottom <= rc.bottom)
            texts.push_back(r.sText.str());
    return texts;
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance) return false;
    }
    return true;
}

bool IsDark(uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return (argb >> 24) > 128 && r + g + b < 3 * 110;
}

} // namespace skintest
