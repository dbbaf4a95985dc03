// A full repaint of a main window (libLumisk on the offscreen host: the whole client area invalidated
// and painted through WM_PAINT), beside bare cairo + pango drawing, on a 1280×720 image, the boxes,
// texts and pictures of the window's visible controls at their places and sizes: the texts as the window
// shows them (language texts resolved), each laid out by pango on every frame, and each picture scaled
// to its box once, as decoded skin pictures are kept. The layout (0 classic, 1 modern) is the build's
// BENCH_UI_TYPE.
#include <benchmark/benchmark.h>


#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <skinkit/paint_manager.h>
#include <skinkit/resources.h>
#include <skinkit/window_impl.h>

#include "BareDrawing.h"
#include "BenchSupport.h"

namespace {

using TesterWndCreateFn = HWND* (*)(HINSTANCE, HWND); // the record begins with the two window handles
using bench_support::Drawn;

HWND g_window = nullptr;
Drawn g_drawn;

void RepaintMainWindow(benchmark::State& state) {
    if (!g_window) return state.SkipWithError("the main window did not open");
    for (auto _ : state) {
        InvalidateRect(g_window, nullptr, FALSE);
        UpdateWindow(g_window);
    }
    bench_support::CountDrawn(state, g_drawn);
}

// The same boxes, texts and pictures at the same places, drawn by bare cairo + pango.
void BareCairoPango(benchmark::State& state) {
    bench_support::BareCanvas canvas(g_drawn);
    for (auto _ : state) canvas.Draw();
    bench_support::CountDrawn(state, g_drawn);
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
        bench_support::Collect(impl->m_PaintManager.GetRoot(), g_drawn);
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
