#pragma once
// Dialogs opened on an owner window of an archive, on the offscreen host, and driven from the hook
// that runs when their modal loop starts.
#include <gtest/gtest.h>

#include <skinkit/offscreen_host.h>
#include <skinkit/window_impl.h>

#include <functional>
#include <string>
#include <vector>

namespace dialog_test {

// The six archives, by file name.
const std::vector<std::string>& ArchiveNames();

// The owner every dialog opens on: a plain skinned window placed off the screen's centre.
class OwnerWindow : public DuiLib::WindowImplBase {
public:
    LPCTSTR GetWindowClassName() const override { return L"DialogTestOwner"; }
    DuiLib::CDuiString GetSkinFile() override;
};

class DialogFixture {
public:
    // Uses `archive` and the language value (1 to 5); the owner is shown at (100, 80).
    void SetUpDialogs(const std::string& archive = "skin_Modern.dll", int language = 2);
    void TearDownDialogs();

    // The window object of a kit window, and its paint manager.
    static DuiLib::WindowImplBase* WindowOf(HWND hwnd);
    static DuiLib::CControlUI* Find(HWND hwnd, LPCTSTR name);
    // Lays the dialog out, then clicks the control's centre as the user would. False when the
    // control is missing or hidden.
    bool Click(HWND hwnd, LPCTSTR name);
    void PressEscape(HWND hwnd);

    // Runs `act` inside the next modal loop, with its window; the dialog is pumped once first. When
    // `act` leaves the dialog open, the test fails and the dialog is destroyed so the call returns.
    void WhenOpen(std::function<void(HWND)> act);
    // How many modal loops started since SetUp.
    int ModalCount() const { return m_modalCount; }
    // The rectangle of the last dialog, taken after its first layout, and whether the owner was
    // disabled meanwhile.
    RECT LastDialogRect() const { return m_lastRect; }
    bool OwnerWasDisabled() const { return m_ownerDisabled; }

    DuiLib::COffscreenHost host;
    OwnerWindow owner;
    HWND ownerHwnd = nullptr;

private:
    int m_modalCount = 0;
    RECT m_lastRect{0, 0, 0, 0};
    bool m_ownerDisabled = false;
};

// The fixture for most tests: the modern light archive in English.
class DialogTest : public ::testing::Test, public DialogFixture {
protected:
    void SetUp() override { SetUpDialogs(); }
    void TearDown() override { TearDownDialogs(); }
};

// The client rectangle's size of a window.
SIZE ClientSize(HWND hwnd);

} // namespace dialog_test
