#pragma once
// A paint manager with a tree built from inline XML and an image to render it into.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skinkit/skinkit.h"

namespace skintest {

class Scene {
public:
    Scene(int width, int height) : canvas(width, height) {}

    // Builds `xml` for this manager and attaches it as the root; null (and nothing attached) on failure.
    DuiLib::CControlUI* Load(LPCTSTR xml, DuiLib::IDialogBuilderCallback* callback = nullptr);
    void Render() { DuiLib::RenderOffscreen(pm, canvas); }
    DuiLib::CControlUI* Find(LPCTSTR name) const { return pm.FindControl(name); }
    template <class T>
    T* FindAs(LPCTSTR name) const {
        return dynamic_cast<T*>(pm.FindControl(name));
    }
    uint32_t Pixel(int x, int y) const { return canvas.PixelAt(x, y); }
    // How many pixels of rc satisfy `match`.
    int Count(const RECT& rc, const std::function<bool(uint32_t)>& match) const;

    DuiLib::CPaintManagerUI pm;
    platform::gdi::ImageDC canvas;
};

// Collects what the controls draw as text while it lives.
class TextRecorder : public DuiLib::ITextDrawRecorder {
public:
    TextRecorder() { DuiLib::CRenderEngine::SetTextRecorder(this); }
    ~TextRecorder() override { DuiLib::CRenderEngine::SetTextRecorder(nullptr); }
    void OnDrawText(const DuiLib::TTextDrawRecord& record) override { records.push_back(record); }
    // Texts drawn inside rc, in drawing order.
    std::vector<std::wstring> TextsIn(const RECT& rc) const;

    std::vector<DuiLib::TTextDrawRecord> records;
};

// Per-channel distance of two ARGB colours at most `tolerance`.
bool Near(uint32_t a, uint32_t b, int tolerance = 2);
// A pixel darker than mid-grey and opaque enough to be ink.
bool IsDark(uint32_t argb);

} // namespace skintest
