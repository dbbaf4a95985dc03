#include "dialog_fixture.h"

#include <skinkit/paint_manager.h>

#include "app/LanguageSetup.h"
#include "core/ControlLookup.h"
#include "keymap/ControlRegistry.h"
#include "win32/text.h"

namespace dialog_test {

const std::vector<std::string>& ArchiveNames() {
    static const std::vector<std::string> names = {"skin.dll",           "skin_Morvessa.dll",
                                                   "skin_Modern.dll",    "skin_Modern_Dark.dll",
                                                   "skin_Modern_Morvessa.dll", "skin_Modern_Dark_Morvessa.dll"};
    return names;
}

DuiLib::CDuiString OwnerWindow::GetSkinFile() {
    return L"<Window size=\"900,640\"><VerticalLayout bkcolor=\"#FF808080\"/></Window>";
}

void DialogFixture::SetUpDialogs(const std::string& archive, int language) {
    const std::wstring folder = platform::win32::Utf8ToWide(PROGRAM_DIR) + L"/";
    DuiLib::CPaintManagerUI::SetResourceType(2);
    DuiLib::CPaintManagerUI::SetResourcePath(folder.c_str());
    ASSERT_TRUE(DuiLib::CPaintManagerUI::SetResourceZip(platform::win32::Utf8ToWide(archive).c_str()));
    RegisterCustomControls();
    ASSERT_TRUE(ApplyLanguage(language));
    TakeSkinLookupMisses();
    host.UseManualClock();
    ownerHwnd = owner.Create(nullptr, L"Owner", WS_POPUP | WS_VISIBLE, 0, 100, 80, CW_USEDEFAULT, CW_USEDEFAULT);
    ASSERT_NE(ownerHwnd, nullptr);
    owner.ShowWindow(true, true);
    host.PumpUntilIdle();
    host.SetModalLoopHook([this](HWND hwnd) {
        ++m_modalCount;
        m_ownerDisabled = !IsWindowEnabled(ownerHwnd);
        host.PumpUntilIdle();
        GetWindowRect(hwnd, &m_lastRect);
    });
}

void DialogFixture::TearDownDialogs() {
    host.SetModalLoopHook(nullptr);
    if (ownerHwnd && IsWindow(ownerHwnd)) DestroyWindow(ownerHwnd);
    host.PumpUntilIdle();
}

DuiLib::WindowImplBase* DialogFixture::WindowOf(HWND hwnd) {
    auto* wnd = reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return dynamic_cast<DuiLib::WindowImplBase*>(wnd);
}

DuiLib::CControlUI* DialogFixture::Find(HWND hwnd, LPCTSTR name) {
    DuiLib::WindowImplBase* wnd = WindowOf(hwnd);
    return wnd ? wnd->m_PaintManager.FindControl(name) : nullptr;
}

bool DialogFixture::Click(HWND hwnd, LPCTSTR name) {
    host.PumpUntilIdle();
    DuiLib::CControlUI* control = Find(hwnd, name);
    if (!control || !control->IsVisible()) return false;
    const RECT rc = control->GetPos();
    host.Click(hwnd, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    host.PumpUntilIdle();
    return true;
}

void DialogFixture::PressEscape(HWND hwnd) {
    host.PumpUntilIdle();
    host.KeyPress(SDL_SCANCODE_ESCAPE);
    host.PumpUntilIdle();
}

void DialogFixture::WhenOpen(std::function<void(HWND)> act) {
    host.SetModalLoopHook([this, act](HWND hwnd) {
        ++m_modalCount;
        m_ownerDisabled = !IsWindowEnabled(ownerHwnd);
        host.PumpUntilIdle();
        GetWindowRect(hwnd, &m_lastRect);
        act(hwnd);
        host.PumpUntilIdle();
        if (IsWindow(hwnd)) {
            ADD_FAILURE() << "the dialog is still open";
            DestroyWindow(hwnd);
        }
    });
}

SIZE ClientSize(HWND hwnd) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

} // namespace dialog_test
