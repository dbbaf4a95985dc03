// Editing a controller's profile in the classic window (the offscreen host, the classic archive) over
// libTarnox and a simulated controller of the 484-byte form under umockdev:
//  - editing/editor_open_painted: the editor opened on the controller's configuration (its controls
//    filled from the profile) and the window painted, beside bare cairo + pango drawing the editor's
//    shown boxes, texts and pictures at their places;
//  - editing/slider_release_stored: the motion sensitivity slider released at a new value until the
//    controller has received the profile image written with it, beside the full-speed USB floor for
//    the reports that crossed the bus meanwhile (one 64-byte frame per millisecond each).
#include <benchmark/benchmark.h>

#include <skinkit/container.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/option.h>
#include <skinkit/layouts.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "BareDrawing.h"
#include "BenchSupport.h"
#include "TarnoxLibrary.h"
#include "WindowMessages.h"
#include "app/DeviceBlocks.h"
#include "app/MainWnd.h"
#include "config/ConfigUIMgr.h"
#include "controls/MySliderUI.h"
#include "keymap/ControlRegistry.h"
#include "core/Global.h"
#include "main_window.h"
#include "report_watch.h"
#include "simcontroller/SimController.h"
#include "test_window.h"
#include "win32/text.h"

namespace {

constexpr int kPatienceMs = 20000;
constexpr double kFrameSeconds = 0.001;
constexpr uint8_t kProfileWrite = 0xD7; // the command that writes the profile image

device_test::TarnoxLibrary* g_library = nullptr;
void FreeThroughLibrary(void* block) {
    g_library->Free(block);
}

// The classic window connected to the controller, its configuration page shown.
struct Rig {
    simcontroller::Testbed testbed;
    std::unique_ptr<simcontroller::SimController> sim;
    device_test::TarnoxLibrary library;
    DuiLib::COffscreenHost host;
    CMainWnd* window = nullptr;
    HWND hwnd = nullptr;
    IDevice* device = nullptr;
    config_test::ReportWatch watch;
    const char* failure = nullptr;

    bool Open() {
        failure = "libTarnox did not load";
        if (!library.Bound()) return false;
        g_library = &library;
        SetDeviceBlockReleaser(FreeThroughLibrary);
        sim = std::make_unique<simcontroller::SimController>(testbed, *simcontroller::ModelByUsbId(0x413D, 0x2114));
        DuiLib::CPaintManagerUI::SetResourceType(1);
        DuiLib::CPaintManagerUI::SetResourcePath(
            (std::wstring(platform::win32::Utf8ToWide(PROGRAM_DIR)) + L"/../skins/skin.dll").c_str());
        RegisterCustomControls();
        window = new CMainWnd();
        failure = "the window did not open";
        hwnd = mainwnd_test::CreateShown(*window, host);
        if (!hwnd) return false;
        window->m_PaintManager.AddMessageFilter(&watch);
        device = library.Create(hwnd);
        if (!device) return false;
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = device;
        failure = "the controller was not found";
        if (!testwin::PumpUntil([&] { return Control(L"btn_connect_device")->IsEnabled(); }, kPatienceMs)) return false;
        window->m_PaintManager.SendNotify(Control(L"btn_connect_device"), L"click");
        dynamic_cast<DuiLib::COptionUI*>(Control(L"opt_setting"))->Selected(true, true);
        failure = "the controller did not connect";
        return testwin::PumpUntil(
            [&] {
                DuiLib::CControlUI* refresh = Control(L"btnRefreshConfigList");
                return CGlobal::GetInstance()->GetProtocolCode() == 0x37 && refresh && refresh->IsVisible() &&
                       watch.reports > 0;
            },
            kPatienceMs);
    }
    DuiLib::CControlUI* Control(const wchar_t* name) const { return window->m_PaintManager.FindControl(name); }
    CConfigUIMgr* Manager() const { return dynamic_cast<CConfigUIMgr*>(window->GetVirtualWnd(L"ConfigVirtualWnd")); }
    DuiLib::CControlUI* Editor(const wchar_t* name) const { return Manager()->FindConfigControl(name); }
    void Paint() {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
    }
    // The list page shown again, as it is before the user opens the editor.
    void BackToList() {
        if (auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(Editor(L"config_tab_switch"))) tabs->SelectItem(0);
        Manager()->ResetPath();
        host.PumpUntilIdle();
        Paint();
    }
    void OpenEditor() {
        window->m_PaintManager.SendNotify(Editor(L"btn_config_shortcut"), L"click");
        host.PumpUntilIdle();
    }
    // Every command sent has reached the controller (it answers a report request after them), and the
    // editor's fill from that report has ended.
    bool Settle() {
        host.PumpUntilIdle();
        const int before = watch.reports;
        device->GetBaseProfile();
        if (!testwin::PumpUntil([&] { return watch.reports > before; }, kPatienceMs)) return false;
        host.PumpUntilIdle();
        return !Manager()->Loading();
    }
    ~Rig() {
        if (hwnd && IsWindow(hwnd)) window->m_PaintManager.RemoveMessageFilter(&watch);
        if (device) library.Destroy(device);
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = nullptr;
        testwin::Drain();
        mainwnd_test::DestroyAndDrain(hwnd);
        sim.reset();
        SetDeviceBlockReleaser(nullptr);
    }
};

Rig* g_rig = nullptr;
bench_support::Drawn g_editor; // what the open editor shows

size_t g_releaseReports = 0;

// Every figure of the binary carries every counter: the report's columns are the same for all.
void Count(benchmark::State& state) {
    bench_support::CountDrawn(state, g_editor);
    state.counters["reports"] = double(g_releaseReports);
}

void EditorOpenPainted(benchmark::State& state) {
    if (!g_rig) return state.SkipWithError("no connected window");
    for (auto _ : state) {
        state.PauseTiming();
        g_rig->BackToList();
        state.ResumeTiming();
        g_rig->OpenEditor();
        g_rig->Paint();
    }
    // The save button shows exactly while the editor is the page shown.
    DuiLib::CControlUI* save = g_rig->Editor(L"btn_save_config");
    if (!save || !save->IsVisible()) state.SkipWithError("the editor did not open");
    Count(state);
}

void EditorBare(benchmark::State& state) {
    bench_support::BareCanvas canvas(g_editor);
    for (auto _ : state) canvas.Draw();
    Count(state);
}

// The editor open on the motion section, as the user has it before releasing the slider.
void ShowMotionSection() {
    DuiLib::CControlUI* save = g_rig->Editor(L"btn_save_config");
    if (!save || !save->IsVisible()) g_rig->OpenEditor();
    if (auto* motion = dynamic_cast<DuiLib::COptionUI*>(g_rig->Editor(L"opt_motion"))) motion->Selected(true, true);
    g_rig->host.PumpUntilIdle();
}

CMySliderUI* Sensitivity() {
    DuiLib::CControlUI* slider = g_rig->Editor(L"myslider_gyroscope_sens");
    return slider ? static_cast<CMySliderUI*>(slider->GetInterface(L"MySlider")) : nullptr;
}

// One release; the reports that crossed the bus until the controller had the image written, or 0 when
// none was written.
size_t ReleaseUntilStored(int value) {
    CMySliderUI* slider = Sensitivity();
    if (!slider) return 0;
    g_rig->sim->ClearRecords();
    slider->SetSlideValue(value, false);
    g_rig->window->m_PaintManager.SendNotify(slider, L"valuechanged");
    const auto written = [] {
        for (const simcontroller::Bytes& command : g_rig->sim->ReceivedCommands())
            if (command.size() > 1 && command[1] == kProfileWrite) return true;
        return false;
    };
    if (!testwin::PumpUntil(written, kPatienceMs)) return 0;
    return g_rig->sim->Traffic().size();
}

void SliderReleaseStored(benchmark::State& state) {
    if (!g_rig) return state.SkipWithError("no connected window");
    ShowMotionSection();
    if (!Sensitivity()) return state.SkipWithError("no motion slider");
    for (auto _ : state) {
        // Well inside the field's range, another value each time.
        const int value = Sensitivity()->GetValue() == 40 ? 60 : 40;
        const auto start = std::chrono::steady_clock::now();
        const size_t reports = ReleaseUntilStored(value);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (reports == 0) return state.SkipWithError("the controller did not store the release");
        state.SetIterationTime(took.count());
        // What the release queued after the write (its report request) is let through untimed.
        state.PauseTiming();
        g_rig->Settle();
        state.ResumeTiming();
    }
    Count(state);
}

void SliderFloor(benchmark::State& state) {
    if (g_releaseReports == 0) return state.SkipWithError("no release was measured");
    for (auto _ : state) state.SetIterationTime(double(g_releaseReports) * kFrameSeconds);
    Count(state);
}

} // namespace

int main(int argc, char** argv) {
    bench_support::ScratchFolder folder;
    bench_support::UseProgramFolderIn(folder.path());
    bench_support::InitializeInterleaved(&argc, &argv, 5);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int status = 0;
    {
        Rig rig;
        if (!simcontroller::Testbed::PreloadActive()) {
            fprintf(stderr, "run with LD_PRELOAD=libumockdev-preload.so.0\n");
            return 1;
        }
        if (!rig.Open()) {
            fprintf(stderr, "editing bench: %s\n", rig.failure);
            status = 1;
        } else {
            g_rig = &rig;
            // What the open editor shows, and the reports of one release, for the baselines.
            rig.OpenEditor();
            rig.Paint();
            bench_support::Collect(rig.window->m_PaintManager.GetRoot(), g_editor);
            ShowMotionSection();
            g_releaseReports = ReleaseUntilStored(50);
            rig.Settle();
            fprintf(stderr, "editor: %zu boxes, %zu texts, %zu pictures; a release crossed %zu reports\n",
                    g_editor.boxes.size(), g_editor.texts.size(), g_editor.pictures.size(), g_releaseReports);
            benchmark::RegisterBenchmark("editing/editor_open_painted", EditorOpenPainted)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("editing/editor_open_painted/baseline-bare", EditorBare)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("editing/slider_release_stored", SliderReleaseStored)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("editing/slider_release_stored/baseline", SliderFloor)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
            benchmark::RunSpecifiedBenchmarks();
            g_rig = nullptr;
        }
    }
    benchmark::Shutdown();
    return status;
}
