#include "skinkit/font_warmup.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <mutex>
#include <thread>

namespace skinkit {
namespace {

// The family the skins' faces map to (font_family.cpp), regular and bold.
void LoadCommonFaces() {
    FcInit();
    PangoFontMap* map = pango_cairo_font_map_new();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(surface);
    PangoContext* context = pango_font_map_create_context(map);
    pango_cairo_update_context(cr, context);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* desc = pango_font_description_from_string("DejaVu Sans");
    for (const PangoWeight weight : {PANGO_WEIGHT_NORMAL, PANGO_WEIGHT_BOLD}) {
        pango_font_description_set_weight(desc, weight);
        pango_font_description_set_absolute_size(desc, 14 * PANGO_SCALE);
        pango_layout_set_font_description(layout, desc);
        pango_layout_set_text(layout, "Korvane 0123456789", -1);
        pango_cairo_show_layout(cr, layout);
    }
    pango_font_description_free(desc);
    g_object_unref(layout);
    g_object_unref(context);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(map);
}

struct WarmUp {
    std::mutex lock;
    std::thread thread;
    bool started = false;
    ~WarmUp() { Finish(); }
    void Finish() {
        std::lock_guard<std::mutex> hold(lock);
        if (thread.joinable()) thread.join();
    }
};

WarmUp& TheWarmUp() {
    static WarmUp warmUp;
    return warmUp;
}

} // namespace

void StartFontWarmUp() {
    WarmUp& warmUp = TheWarmUp();
    std::lock_guard<std::mutex> hold(warmUp.lock);
    if (warmUp.started) return;
    warmUp.started = true;
    warmUp.thread = std::thread(LoadCommonFaces);
}

void FinishFontWarmUp() {
    TheWarmUp().Finish();
}

} // namespace skinkit
