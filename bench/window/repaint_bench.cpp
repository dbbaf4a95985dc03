// A full repaint of a main window (libLumisk on the offscreen host: the whole client area invalidated
// and painted through WM_PAINT), beside bare cairo + pango drawing, on a 1280×720 image, the boxes,
// texts and pictures of the window's visible controls at their places and sizes: the texts as the window
// shows them (language texts resolved), each laid out by pango on every frame, and each picture scaled
// to its box once, as decoded skin pictures are kept. The layout (0 classic, 1 modern) is the build's
// BENCH_UI_TYPE.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <skinkit/button.h>
#include <skinkit/container.h>
#include <skinkit/control.h>
#include <skinkit/paint_manager.h>
#include <skinkit/resources.h>
#include <skinkit/window_impl.h>

#include "BenchSupport.h"

namespace {

using TesterWndCreateFn = HWND* (*)(HINSTANCE, HWND); // the record begins with the two window handles

// What the window's visible controls draw, where: the baseline draws the same at the same places.
struct Drawn {
    std::vector<std::pair<RECT, DWORD>> boxes; // filled area and its colour (0: an outline only)
    std::vector<std::pair<RECT, std::string>> texts;
    std::vector<RECT> pictures;
};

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

// Virtual calls and reads of the control's own fields: the tree belongs to libLumisk's copy of the kit.
// The shown text comes from this binary's copy, whose language table holds the same texts.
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

HWND g_window = nullptr;
Drawn g_drawn;

// Both runs carry the counters: the reports of interleaved repetitions must all have the same ones.
void CountDrawn(benchmark::State& state) {
    state.counters["boxes"] = double(g_drawn.boxes.size());
    state.counters["texts"] = double(g_drawn.texts.size());
    state.counters["pictures"] = double(g_drawn.pictures.size());
}

void RepaintMainWindow(benchmark::State& state) {
    if (!g_window) return state.SkipWithError("the main window did not open");
    for (auto _ : state) {
        InvalidateRect(g_window, nullptr, FALSE);
        UpdateWindow(g_window);
    }
    CountDrawn(state);
}

// The same boxes, texts and pictures at the same places: filled (or outlined) rectangles, texts laid out
// by pango in their boxes' width, and a picture already at each picture box's size.
void BareCairoPango(benchmark::State& state) {
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 720);
    std::vector<cairo_surface_t*> pictures;
    for (const RECT& rc : g_drawn.pictures) {
        const int w = rc.right - rc.left, h = rc.bottom - rc.top;
        cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* p = cairo_create(picture);
        cairo_set_source_rgba(p, 0.1, 0.4, 0.8, 0.8);
        cairo_arc(p, w / 2.0, h / 2.0, std::min(w, h) * 0.42, 0, 6.283);
        cairo_fill(p);
        cairo_destroy(p);
        pictures.push_back(picture);
    }
    PangoFontDescription* font = pango_font_description_from_string("Sans 10");
    for (auto _ : state) {
        cairo_t* cr = cairo_create(target);
        for (const auto& [rc, color] : g_drawn.boxes) {
            cairo_rectangle(cr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
            cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                                 (color & 0xFF) / 255.0);
            if (color != 0) cairo_fill(cr);
            else cairo_stroke(cr);
        }
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_font_description(layout, font);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        for (const auto& [rc, text] : g_drawn.texts) {
            pango_layout_set_text(layout, text.c_str(), -1);
            pango_layout_set_width(layout, (rc.right - rc.left) * PANGO_SCALE);
            cairo_move_to(cr, rc.left, rc.top);
            pango_cairo_show_layout(cr, layout);
        }
        g_object_unref(layout);
        for (size_t i = 0; i < pictures.size(); ++i) {
            cairo_set_source_surface(cr, pictures[i], g_drawn.pictures[i].left, g_drawn.pictures[i].top);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(target);
    }
    pango_font_description_free(font);
    for (cairo_surface_t* picture : pictures)
        cairo_surface_destroy(picture);
    CountDrawn(state);
    cairo_surface_destroy(target);
}

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    bench_support::ScratchFolder folder;
    bench_support::UseProgramFolderIn(folder.path());
    bench_support::InitializeInterleaved(&argc, &argv, 9);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // The program folder's libraries and skins, by link; the layout chosen in UIType.ini.
    const fs::path bin = folder.path() / "bin";
    for (const fs::directory_entry& entry : fs::directory_iterator(PROGRAM_DIR))
        if (entry.path().filename() != "Log" && entry.path().extension() != ".ini")
            fs::create_symlink(entry.path(), bin / entry.path().filename());
    std::ofstream(bin / "UIType.ini") << "[General]\r\nUIType=" << BENCH_UI_TYPE << "\r\n";

    HMODULE lumisk = LoadLibraryW((bin / "libLumisk.so").wstring().c_str());
    auto create = lumisk ? reinterpret_cast<TesterWndCreateFn>(
                               reinterpret_cast<void (*)()>(GetProcAddress(lumisk, MAKEINTRESOURCEA(1))))
                         : nullptr;
    HWND* record = create ? create(nullptr, nullptr) : nullptr;
    if (!record || !IsWindow(record[1])) {
        fprintf(stderr, "the main window did not open\n");
        return 1;
    }
    g_window = record[1];
    // This binary's copy of the kit reads the same language table, so that shown texts resolve here too.
    DuiLib::CPaintManagerUI::SetResourceType(2);
    DuiLib::CPaintManagerUI::SetResourcePath(bin.wstring().c_str());
    DuiLib::CPaintManagerUI::SetResourceZip(BENCH_UI_TYPE == 0 ? L"skin.dll" : L"skin_Modern.dll");
    DuiLib::CResourceManager::GetInstance()->SetLanguage(L"en");
    DuiLib::CResourceManager::GetInstance()->LoadLanguage(L"lang\\lan_en.xml");
    // The window object behind the handle; its paint manager holds the control tree.
    UpdateWindow(g_window); // the first paint lays the tree out; it is not measured
    auto* window = reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(g_window, GWLP_USERDATA));
    if (auto* impl = window ? dynamic_cast<DuiLib::WindowImplBase*>(window) : nullptr)
        Collect(impl->m_PaintManager.GetRoot(), g_drawn);
    fprintf(stderr, "main window: %zu boxes, %zu texts, %zu pictures\n", g_drawn.boxes.size(),
            g_drawn.texts.size(), g_drawn.pictures.size());

    const std::string name = BENCH_UI_TYPE == 0 ? "window/repaint_classic" : "window/repaint_modern";
    benchmark::RegisterBenchmark(name.c_str(), RepaintMainWindow)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/baseline").c_str(), BareCairoPango)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The process ends with the window open: libLumisk's quit path belongs to the program.
    fflush(nullptr);
    _exit(0);
}
