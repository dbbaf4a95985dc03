// Renders a main window of one skin archive in one language to PNG, on the offscreen host:
//   skin_gallery <program folder> <archive> <layout 0|1> <language 1-5> <page> <out.png> [tab=index ...]
//   [scroll=y]
// <page> is the index of "tabLayoutMain" shown; each further tab=index selects an item of another tab
// layout, in order (the pages inside a page), +name shows a control and -name hides it, *name selects an
// option as a click does and !name sends a control's click to its page; a name may be
// given inside a container as container/name, protocol=code (first) lays the window out for a
// controller of that profile protocol, model=number lays the advanced editor out for that model of the
// series, report sends the window a profile report of the protocol's form holding a few bindings and a
// motion setting that show every part of the pages a controller fills (after protocol= and model=), and
// scroll=y scrolls the configuration editor's body.
// Used by scripts/gallery.sh.
#include <skinkit/container.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/option.h>
#include <skinkit/paint_manager.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Ini.h"
#include "StaticPubFunc.h"
#include "app/MainWnd.h"
#include "DeviceTypes.h"
#include "WindowMessages.h"
#include "advanced/AdvanceConfigPage.h"
#include "advanced/KeymapPage.h"
#include "app/MainWndModern.h"
#include "core/Global.h"
#include "keymap/ControlRegistry.h"
#include "profile/ProfileAdaptor.h"
#include "win32/text.h"

namespace {

template <class Window> DuiLib::WindowImplBase* Open() {
    auto* window = new Window();
    if (!window->Create(nullptr, L"Veltrano", 0x100, 0, 0, 0, 1280, 720)) return nullptr;
    return window;
}

// A profile as a controller might hold it: a keyboard chord, a turbo key, two remapped keys, and the
// motion sensor on the right stick, switched by two keys.
stProfile ShowcaseProfile() {
    stProfile profile;
    profile.keymap[4] = {4, 1, 0, {162, 65}}; // A: left Control and A
    profile.keymap[5].bTurbo = 1;             // B: turbo
    profile.keymap[12] = {12, 0, 0, {14}};    // LB: RB
    profile.keymap[0] = {0, 0, 0, {4, 6}};    // M1: A and X
    profile.motion.enumSensorModeThis = 2;
    profile.motion.enumResponseMode = 1;
    profile.motion.vecTriggerKeys = {0, 3};
    return profile;
}

// The reply block of a profile report in the connected protocol's form: a 4-byte head, then the image.
template <class Image> std::vector<uint8_t> ReportBlock(void (CProfileAdaptor::*implant)(const stProfile&, Image&) const) {
    Image image{};
    (CProfileAdaptor::GetInstance()->*implant)(ShowcaseProfile(), image);
    std::vector<uint8_t> block(4 + sizeof(image));
    std::memcpy(block.data() + 4, &image, sizeof(image));
    return block;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(
            stderr,
            "usage: %s <program folder> <archive> <layout> <language> <page> <out.png> [tab=index ...]\n",
            argv[0]);
        return 2;
    }
    const std::wstring folder = platform::win32::Utf8ToWide(argv[1]) + L"/";
    const std::wstring archive = platform::win32::Utf8ToWide(argv[2]);
    const int layout = std::atoi(argv[3]);
    const int language = std::atoi(argv[4]);
    const int page = std::atoi(argv[5]);

    // The windows read the language from the program's ini.
    CIni ini(GetProgramIniPath().c_str());
    ini.WriteInt(L"General", L"Language", language, 10);
    // The program picks the archive by the stored theme, and the theme button offers the other one: the
    // stored theme is the archive's, as it would be when the program had chosen it.
    const bool dark = archive.find(L"_Dark") != std::wstring::npos;
    CIni((CStaticPubFunc::GetExeDirectory() + L"Skin.ini").c_str()).WriteInt(L"General", L"ThemeMode", dark ? 1 : 0, 10);

    DuiLib::COffscreenHost host;
    DuiLib::CPaintManagerUI::SetResourceType(2);
    DuiLib::CPaintManagerUI::SetResourcePath(folder.c_str());
    if (!DuiLib::CPaintManagerUI::SetResourceZip(archive.c_str(), true, nullptr)) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return 1;
    }
    RegisterCustomControls();
    if (argc > 7 && std::strncmp(argv[7], "protocol=", 9) == 0)
        CGlobal::GetInstance()->GetGlobalParam()->nProtocolCode = int(std::strtol(argv[7] + 9, nullptr, 0));

    DuiLib::WindowImplBase* window = layout == 1 ? Open<CMainWndModern>() : Open<CMainWnd>();
    if (!window) {
        std::fprintf(stderr, "main.xml of %s cannot be built\n", argv[2]);
        return 1;
    }
    HWND hwnd = window->GetHWND();
    window->ShowWindow(true, true);
    host.PumpUntilIdle();
    if (auto* tabs =
            dynamic_cast<DuiLib::CTabLayoutUI*>(window->m_PaintManager.FindControl(L"tabLayoutMain")))
        tabs->SelectItem(page);
    host.PumpUntilIdle();
    auto find = [&](const std::string& path) -> DuiLib::CControlUI* {
        DuiLib::CPaintManagerUI& pm = window->m_PaintManager;
        const size_t slash = path.find('/');
        if (slash == std::string::npos) return pm.FindControl(platform::win32::Utf8ToWide(path.c_str()).c_str());
        DuiLib::CControlUI* container = pm.FindControl(platform::win32::Utf8ToWide(path.substr(0, slash).c_str()).c_str());
        return pm.FindSubControlByName(container, platform::win32::Utf8ToWide(path.substr(slash + 1).c_str()).c_str());
    };
    for (int i = 7; i < argc; ++i) {
        const std::string selection = argv[i];
        if (!selection.empty() && std::strchr("+-*!", selection[0])) {
            DuiLib::CControlUI* control = find(selection.substr(1));
            if (control && (selection[0] == '+' || selection[0] == '-')) control->SetVisible(selection[0] == '+');
            if (auto* option = dynamic_cast<DuiLib::COptionUI*>(control); option && selection[0] == '*')
                option->Selected(true, true);
            if (control && selection[0] == '!') window->m_PaintManager.SendNotify(control, L"click", 1, 0);
            host.PumpUntilIdle();
            continue;
        }
        if (selection == "report") {
            const int protocol = CGlobal::GetInstance()->GetProtocolCode();
            std::vector<uint8_t> block;
            if (protocol == 0x36) block = ReportBlock(&CProfileAdaptor::Implant2PadSet_v36);
            if (protocol == 0x37) block = ReportBlock(&CProfileAdaptor::Implant2PadSet_v37);
            if (!block.empty())
                SendMessageW(hwnd, WM_DeviceLastConfigReport, WPARAM(block.data()), LPARAM(protocol));
            host.PumpUntilIdle();
            continue;
        }
        const size_t equals = selection.find('=');
        if (equals == std::string::npos) continue;
        const std::wstring name = platform::win32::Utf8ToWide(selection.substr(0, equals).c_str());
        if (name == L"model") {
            stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
            record.nDeviceType = DT_VORBO_SERIES;
            record.nDeviceSubType = std::atoi(selection.c_str() + equals + 1);
            if (auto* editor = dynamic_cast<CAdvanceConfigVirtualWnd*>(
                    window->GetVirtualWnd(L"AdvanceConfigVirtualWnd")))
                editor->SwitchDeviceUI();
            if (auto* keymap = dynamic_cast<CAdvanceConfigKeymapVirtualWnd*>(
                    window->GetVirtualWnd(L"AdvanceConfigKeymapVirtualWnd")))
                keymap->SwitchDeviceUI();
            host.PumpUntilIdle();
            continue;
        }
        // "scroll=y" scrolls the configuration editor's body.
        if (name == L"scroll") {
            if (auto* body = dynamic_cast<DuiLib::CContainerUI*>(window->m_PaintManager.FindControl(L"tab_setting_vlayout")))
                body->SetScrollPos({0, std::atoi(selection.c_str() + equals + 1)});
            host.PumpUntilIdle();
            continue;
        }
        if (auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(find(selection.substr(0, equals))))
            tabs->SelectItem(std::atoi(selection.c_str() + equals + 1));
        host.PumpUntilIdle();
    }
    const bool written = host.WritePng(hwnd, argv[6]);
    DestroyWindow(hwnd);
    host.PumpUntilIdle();
    return written ? 0 : 1;
}
