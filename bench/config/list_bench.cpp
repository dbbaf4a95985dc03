// The classic configuration list filled with 15 stored configurations (the most a list holds) on the
// window's thread, with the classic archive's row, beside the same 15 rows built and added without any
// configuration behind them. A second figure adds the controller's profile report that follows every
// fill, whose mark compares each row with the controller's profile; a third paints the filled list (the
// whole window invalidated and painted through WM_PAINT), beside the bare rows painted the same way.
#include <benchmark/benchmark.h>

#include <skinkit/builder.h>
#include <skinkit/container.h>
#include <skinkit/paint_manager.h>
#include <skinkit/window_impl.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/LanguageSetup.h"
#include "config/ConfigUIMgr.h"
#include "core/Global.h"
#include "profile/ProfileAdaptor.h"

namespace {

constexpr const wchar_t* kRowLayout = L"feature\\ListItemConfig.xml";

// The names the manager's list looks for, and nothing else.
class ListWindow : public DuiLib::WindowImplBase {
public:
    LPCTSTR GetWindowClassName() const override { return L"BenchConfigList"; }
    DuiLib::CDuiString GetSkinFile() override {
        return L"<Window size=\"900,700\"><TabLayout name=\"config_tab_switch\">"
               L"<VerticalLayout name=\"config_manager\"><VerticalLayout name=\"tab_config_vlayout\" vscrollbar=\"true\">"
               L"<HorizontalLayout name=\"hl_add_more_config\" height=\"40\"/></VerticalLayout></VerticalLayout>"
               L"<VerticalLayout name=\"config_setting\"/></TabLayout></Window>";
    }
};

const char* g_failure = "no list window";

struct Setup {
    ListWindow window;
    HWND hwnd = nullptr;
    CConfigUIMgr* manager = nullptr;
    stConfigListInfo list;
    std::vector<uint8_t> report; // a reply header and a 240-byte profile image
};

Setup* Make() {
    static Setup* setup = [] {
        auto* s = new Setup;
        const std::wstring folder = platform::win32::Utf8ToWide(PROGRAM_DIR) + L"/";
        DuiLib::CPaintManagerUI::SetResourceType(2);
        DuiLib::CPaintManagerUI::SetResourcePath(folder.c_str());
        if (!DuiLib::CPaintManagerUI::SetResourceZip(L"skin.dll")) return (Setup*)nullptr;
        g_failure = "no language texts";
        if (!ApplyLanguage(2)) return (Setup*)nullptr;
        stGlobalParam& p = *CGlobal::GetInstance()->GetGlobalParam();
        p.nBaseProfileSize = 240;
        p.nProtocolCode = 0x35;
        CProfileAdaptor::GetInstance()->SetGlobalParam(&p);
        s->hwnd = s->window.Create(nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 0, 900, 700);
        g_failure = "no window";
        if (!s->hwnd) return (Setup*)nullptr;
        g_failure = "no stored image";
        s->manager = new CConfigUIMgr(&s->window.m_PaintManager, nullptr);
        // Each stored configuration a different image, as the service lists them.
        for (int i = 0; i < kMaxStoredConfigs; ++i) {
            stProfile profile((L"Configuration " + std::to_wstring(i + 1)).c_str());
            profile.keymap[i % 8].vecKeys = {4 + i};
            stConfigInfo entry;
            entry.id = 1000 + i;
            entry.configName = "Configuration " + std::to_string(i + 1);
            if (!CProfileAdaptor::GetInstance()->Convert2BaseProfileBytesJson(&profile, &entry.configJson))
                return (Setup*)nullptr;
            entry.firmwareVersion = "V1.0.3";
            entry.kvzrVersionNumber = 0x35;
            entry.kvzrVersion = "53";
            s->list.configList.push_back(entry);
        }
        s->report.assign(4 + 240, 0);
        return s;
    }();
    return setup;
}

void FillList(benchmark::State& state) {
    Setup* s = Make();
    if (!s) return state.SkipWithError(g_failure);
    for (auto _ : state) s->manager->FillConfigList(s->list);
    if (s->manager->Configs().size() != size_t(kMaxStoredConfigs)) state.SkipWithError("rows missing");
}

void FillListAndMark(benchmark::State& state) {
    Setup* s = Make();
    if (!s) return state.SkipWithError(g_failure);
    for (auto _ : state) {
        s->manager->FillConfigList(s->list);
        s->manager->RefreshConfigListStatus_v35(s->report.data());
    }
}

void Paint(Setup* s) {
    InvalidateRect(s->hwnd, nullptr, FALSE);
    UpdateWindow(s->hwnd);
}

void FillListAndPaint(benchmark::State& state) {
    Setup* s = Make();
    if (!s) return state.SkipWithError(g_failure);
    for (auto _ : state) {
        s->manager->FillConfigList(s->list);
        Paint(s);
    }
    s->manager->ClearConfigList();
}

// The rows alone: the archive's row layout built, named and added before the add button, then removed;
// with `paint`, the window painted after each build.
void BareRows(benchmark::State& state, bool paint) {
    Setup* s = Make();
    if (!s) return state.SkipWithError(g_failure);
    DuiLib::CPaintManagerUI& pm = s->window.m_PaintManager;
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(pm.FindControl(L"tab_config_vlayout"));
    if (!list) return state.SkipWithError("no list");
    std::vector<DuiLib::CControlUI*> rows;
    for (auto _ : state) {
        for (DuiLib::CControlUI* row : rows) list->Remove(row);
        rows.clear();
        for (int i = 0; i < kMaxStoredConfigs; ++i) {
            DuiLib::CDialogBuilder builder;
            DuiLib::CControlUI* row = builder.Create(kRowLayout, nullptr, nullptr, &pm);
            if (!row) return state.SkipWithError("no row");
            if (DuiLib::CControlUI* name = pm.FindSubControlByName(row, L"labelConfigName"))
                name->SetText(L"Configuration");
            list->AddAt(row, list->GetCount() - 1);
            rows.push_back(row);
        }
        if (paint) Paint(s);
    }
    for (DuiLib::CControlUI* row : rows) list->Remove(row);
}

void BuildRows(benchmark::State& state) {
    BareRows(state, false);
}

void BuildRowsAndPaint(benchmark::State& state) {
    BareRows(state, true);
}

const bool g_registered = [] {
    for (auto [name, body] : {std::pair{"config/list_15", &FillList}, {"config/list_15/baseline-rows", &BuildRows},
                              {"config/list_15_marked", &FillListAndMark},
                              {"config/list_15_marked/baseline-rows", &BuildRows},
                              {"config/list_15_painted", &FillListAndPaint},
                              {"config/list_15_painted/baseline-rows", &BuildRowsAndPaint}})
        benchmark::RegisterBenchmark(name, body)->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

int main(int argc, char** argv) {
    // The log lines of the fill go to a scratch program folder.
    bench_support::ScratchFolder folder;
    bench_support::UseProgramFolderIn(folder.path());
    bench_support::InitializeInterleaved(&argc, &argv, 7);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
