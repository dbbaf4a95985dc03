#pragma once
// A main window of one of the built archives on the offscreen host, with its settings files in the
// test's program folder, its main menu opened by a click on "menubtn", and the dialogs it opens
// answered from the host's modal-loop hook.
#include <gtest/gtest.h>

#include <skinkit/menu.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/window_impl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ProgramFolder.h"
#include "app/SkinSwitch.h"
#include "main_window.h"

namespace menu_test {

namespace fs = std::filesystem;

inline fs::path InProgramFolder(const std::string& name) {
    return common_test::ProgramFolder() / name;
}

inline void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(InProgramFolder(name), std::ios::binary | std::ios::trunc) << text;
}

inline std::string ReadFile(const std::string& name) {
    std::ifstream in(InProgramFolder(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The kit window object behind a window handle.
inline DuiLib::CWindowWnd* WindowObject(HWND hwnd) {
    return reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// The item of a menu (top level or inside another item), or null.
inline DuiLib::CMenuElementUI* FindItem(DuiLib::CContainerUI* list, const wchar_t* name) {
    for (int i = 0; list && i < list->GetCount(); ++i) {
        auto* item = dynamic_cast<DuiLib::CMenuElementUI*>(list->GetItemAt(i));
        if (!item) continue;
        if (item->GetName() == name) return item;
        if (DuiLib::CMenuElementUI* inner = FindItem(item, name)) return inner;
    }
    return nullptr;
}

// Names of the menu items directly in `list`, visible ones only when asked.
inline std::vector<std::wstring> ItemNames(DuiLib::CContainerUI* list, bool visibleOnly) {
    std::vector<std::wstring> names;
    for (int i = 0; list && i < list->GetCount(); ++i) {
        auto* item = dynamic_cast<DuiLib::CMenuElementUI*>(list->GetItemAt(i));
        if (item && (!visibleOnly || item->IsVisible())) names.push_back(item->GetName().GetData());
    }
    return names;
}

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file : {"Skin.ini", "UIType.ini", "Korvane.ini"})
            fs::remove(InProgramFolder(file));
        skin_switch::SetRestartLauncher(
            [this](const skin_switch::stRestartCommand& command) { restarts.push_back(command); });
    }
    void TearDown() override {
        host.SetModalLoopHook(nullptr);
        skin_switch::SetRestartLauncher(nullptr);
        mainwnd_test::DestroyAndDrain(hwnd);
        host.PumpUntilIdle();
    }

    // Opens the window of `Window` from `archive` in the language value (1 to 5).
    template <class Window> void Open(const char* archive, int language = 2) {
        WriteFile("Korvane.ini", "[General]\nLanguage=" + std::to_string(language) + "\n");
        mainwnd_test::UseArchive(archive);
        auto* created = new Window();
        window = created;
        hwnd = mainwnd_test::CreateShown(*created, host);
        ASSERT_NE(hwnd, nullptr);
    }

    DuiLib::CControlUI* Find(HWND owner, const wchar_t* name) {
        auto* object = dynamic_cast<DuiLib::WindowImplBase*>(WindowObject(owner));
        return object ? object->m_PaintManager.FindControl(name) : nullptr;
    }

    // Clicks the centre of a visible control of the window; false when it is missing or hidden.
    bool Click(HWND owner, const wchar_t* name) {
        host.PumpUntilIdle();
        DuiLib::CControlUI* control = Find(owner, name);
        if (!control || !control->IsVisible()) return false;
        const RECT rc = control->GetPos();
        host.Click(owner, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        host.PumpUntilIdle();
        return true;
    }

    // Clicks "menubtn" and returns the menu that opened, or null.
    DuiLib::CMenuWnd* OpenMenu() {
        if (!Click(hwnd, L"menubtn")) return nullptr;
        HWND menu = FindWindowW(L"DuiMenuWnd", nullptr);
        return menu ? dynamic_cast<DuiLib::CMenuWnd*>(WindowObject(menu)) : nullptr;
    }

    // Chooses the item of the open menu as the user would; false when the menu or item is missing.
    bool Choose(const wchar_t* item) {
        DuiLib::CMenuWnd* menu = OpenMenu();
        if (!menu) return false;
        DuiLib::CMenuElementUI* element = FindItem(menu->GetMenuRoot(), item);
        if (!element) return false;
        // A sub-item is chosen in its submenu, opened as the pointer opens it.
        if (auto* owner = dynamic_cast<DuiLib::CMenuElementUI*>(element->GetParent())) {
            menu->SetHot(owner, true);
            host.PumpUntilIdle();
        }
        DuiLib::CMenuWnd* shown = element->GetMenuWnd();
        if (!shown) return false;
        shown->Choose(element);
        host.PumpUntilIdle();
        return true;
    }

    // Runs `act` with each modal dialog that opens, after its first layout.
    void WhenModal(std::function<void(HWND)> act) {
        host.SetModalLoopHook([this, act](HWND dialog) {
            ++modalCount;
            host.PumpUntilIdle();
            act(dialog);
            host.PumpUntilIdle();
            if (IsWindow(dialog)) {
                ADD_FAILURE() << "the dialog is still open";
                DestroyWindow(dialog);
            }
        });
    }

    DuiLib::COffscreenHost host;
    DuiLib::WindowImplBase* window = nullptr;
    HWND hwnd = nullptr;
    int modalCount = 0;
    std::vector<skin_switch::stRestartCommand> restarts;
};

} // namespace menu_test
