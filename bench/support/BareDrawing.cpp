#include "BareDrawing.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>

#include <skinkit/button.h>
#include <skinkit/container.h>
#include <skinkit/control.h>

namespace bench_support {
namespace {

std::string Utf8(const wchar_t* text) {
    std::string out;
    for (; *text; ++text) {
        const uint32_t c = uint32_t(*text);
        if (c < 0x80) out += char(c);
        else if (c < 0x800) out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
        else if (c < 0x10000)
            out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
        else
            out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F)),
                out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

void Collect(DuiLib::CControlUI* control, Drawn& drawn) {
    if (!control || !control->IsVisible()) return;
    const RECT rc = control->GetPos();
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    if (control->GetBkColor() != 0 || (control->GetBorderColor() != 0 && control->GetBorderSize() > 0))
        drawn.boxes.emplace_back(rc, control->GetBkColor());
    const DuiLib::CDuiString text = control->GetShownText();
    if (!text.IsEmpty()) drawn.texts.emplace_back(rc, Utf8(text.GetData()));
    bool picture = !control->GetBkImage().IsEmpty() || !control->GetForeImage().IsEmpty();
    if (auto* button = static_cast<DuiLib::CButtonUI*>(control->GetInterface(L"Button")))
        picture = picture || !button->GetNormalImage().IsEmpty();
    if (picture) drawn.pictures.push_back(rc);
    if (auto* container = static_cast<DuiLib::IContainerUI*>(control->GetInterface(L"IContainer")))
        for (int i = 0; i < container->GetCount(); ++i)
            Collect(container->GetItemAt(i), drawn);
}

void CountDrawn(benchmark::State& state, const Drawn& drawn) {
    state.counters["boxes"] = double(drawn.boxes.size());
    state.counters["texts"] = double(drawn.texts.size());
    state.counters["pictures"] = double(drawn.pictures.size());
}

struct BareCanvas::Surfaces {
    cairo_surface_t* target = nullptr;
    std::vector<cairo_surface_t*> pictures;
    PangoFontDescription* font = nullptr;
};

BareCanvas::BareCanvas(const Drawn& drawn) : m_drawn(drawn), m_surfaces(new Surfaces) {
    m_surfaces->target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 720);
    for (const RECT& rc : drawn.pictures) {
        const int w = rc.right - rc.left, h = rc.bottom - rc.top;
        cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* p = cairo_create(picture);
        cairo_set_source_rgba(p, 0.1, 0.4, 0.8, 0.8);
        cairo_arc(p, w / 2.0, h / 2.0, std::min(w, h) * 0.42, 0, 6.283);
        cairo_fill(p);
        cairo_destroy(p);
        m_surfaces->pictures.push_back(picture);
    }
    m_surfaces->font = pango_font_description_from_string("Sans 10");
}

BareCanvas::~BareCanvas() {
    pango_font_description_free(m_surfaces->font);
    for (cairo_surface_t* picture : m_surfaces->pictures)
        cairo_surface_destroy(picture);
    cairo_surface_destroy(m_surfaces->target);
    delete m_surfaces;
}

void BareCanvas::Draw() {
    cairo_t* cr = cairo_create(m_surfaces->target);
    for (const auto& [rc, color] : m_drawn.boxes) {
        cairo_rectangle(cr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0);
        if (color != 0) cairo_fill(cr);
        else cairo_stroke(cr);
    }
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(layout, m_surfaces->font);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    for (const auto& [rc, text] : m_drawn.texts) {
        pango_layout_set_text(layout, text.c_str(), -1);
        pango_layout_set_width(layout, (rc.right - rc.left) * PANGO_SCALE);
        cairo_move_to(cr, rc.left, rc.top);
        pango_cairo_show_layout(cr, layout);
    }
    g_object_unref(layout);
    for (size_t i = 0; i < m_surfaces->pictures.size(); ++i) {
        cairo_set_source_surface(cr, m_surfaces->pictures[i], m_drawn.pictures[i].left, m_drawn.pictures[i].top);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(m_surfaces->target);
}

} // namespace bench_support
