// The configuration manager's key handling: a capture button of the editor builds its binding from
// the keys the window hands the manager, and each change of it, a binding to nothing and a confirmed
// key picker go into the profile under edit and to the controller.
#include <gtest/gtest.h>

#include <skinkit/option.h>

#include <memory>
#include <string>
#include <vector>

#include "DeviceTypes.h"
#include "RecordingDevice.h"
#include "WindowMessages.h"
#include "config/ConfigUIMgr.h"
#include "core/Global.h"
#include "dialog_fixture.h"
#include "keymap/KeymapBtnUI.h"
#include "keymap/KeymapSelBtnUI.h"
#include "kit_window.h"
#include "profile/ProfileAdaptor.h"

using namespace dialog_test;

namespace {

constexpr const char* kSend = "SetBaseProfile_240_v35_SendOnly";
constexpr int kLCtrl = 0xA2, kA = 0x41, kB = 0x42, kC = 0x43;

std::wstring KeyRow(const std::wstring& element, const std::wstring& name, const std::wstring& extra) {
    return L"<HorizontalLayout height=\"40\"><" + element + L" name=\"" + name + L"\" width=\"200\" userdata=\"turbo_" +
           name + L"\" " + extra + L"/><HorizontalLayout name=\"box_" + name + L"\" width=\"60\"><CheckBox name=\"turbo_" +
           name + L"\" width=\"40\"/></HorizontalLayout></HorizontalLayout>";
}

class ConfigKeys : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        m_saved = *CGlobal::GetInstance()->GetGlobalParam();
        stGlobalParam& p = *CGlobal::GetInstance()->GetGlobalParam();
        p.nBaseProfileSize = 240;
        p.nProtocolCode = 0x35;
        p.nDeviceType = DT_VORBO_SERIES;
        p.nDeviceSubType = VEXO_FENK;
        p.pDevice = &device;
        CProfileAdaptor::GetInstance()->SetGlobalParam(&p);
        CGlobal::GetInstance()->SetSupportPressKeyCmd(true);
        window = std::make_unique<skintest::TestWindow>(
            L"<Window size=\"400,300\"><VerticalLayout name=\"vlKeymap\" bkcolor=\"#FFFFFFFF\">" +
                KeyRow(L"KeymapBtn", L"key_a", L"group=\"gr_keymap\" defaultmap=\"0:4\"") +
                KeyRow(L"KeymapBtn", L"key_share", L"group=\"gr_keymap\" defaultmap=\"0:18\"") +
                KeyRow(L"KeymapSelBtn", L"key_x_sel", L"defaultmap=\"0:6\"") + L"</VerticalLayout></Window>",
            skintest::NewLog(), L"ConfigKeysWnd");
        hwnd = window->Make(ownerHwnd);
        host.PumpUntilIdle();
        manager = std::make_unique<CConfigUIMgr>(&window->m_PaintManager, nullptr);
    }
    void TearDown() override {
        manager.reset();
        if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
        host.PumpUntilIdle();
        CGlobal::GetInstance()->SetSupportPressKeyCmd(false);
        *CGlobal::GetInstance()->GetGlobalParam() = m_saved;
        DialogTest::TearDown();
    }
    // The profile a new configuration is edited in: the one the manager writes while no row is open.
    stKeyMap& Entry(int key) { return manager->GetCurConfigProfile(L"")->keymap[key]; }
    void StartCapture(LPCTSTR name) {
        auto* button = dynamic_cast<CKeymapBtnUI*>(window->Find(name));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->Activate());
        manager->OnKeymapStart(button, 0, 0);
    }
    void KeyDown(int vk) { manager->NotifyKeyDown(WM_KEYDOWN, WPARAM(vk), 0); }
    void PadDown(uint32_t mask) {
        stPadKeyDown record{mask, 0};
        manager->NotifyKeyDown(WM_PAD_KEY_DOWN, 0, LPARAM(&record));
    }

    profile_test::RecordingDevice device;
    std::unique_ptr<skintest::TestWindow> window;
    HWND hwnd = nullptr;
    std::unique_ptr<CConfigUIMgr> manager;

private:
    stGlobalParam m_saved;
};

TEST_F(ConfigKeys, EachKeyThatChangesTheCaptureIsSentAtOnce) {
    StartCapture(L"key_a");
    EXPECT_EQ(device.Ops(), std::vector<std::string>{"StartKeymap"});
    device.calls.clear();
    for (int key : {kLCtrl, kA, kB, kC}) KeyDown(key);
    EXPECT_EQ(Entry(4).nMapType, 1);
    EXPECT_EQ(Entry(4).vecKeys, (std::vector<int>{kLCtrl, kA, kB}));
    // C was refused: three sends, not four, none read back.
    EXPECT_EQ(device.Ops(), (std::vector<std::string>{kSend, kSend, kSend}));

    device.calls.clear();
    PadDown(1u << 0);
    PadDown((1u << 0) | (1u << 1));
    EXPECT_EQ(Entry(4).nMapType, 0);
    EXPECT_EQ(Entry(4).vecKeys, (std::vector<int>{4, 5}));
    EXPECT_EQ(device.Ops(), (std::vector<std::string>{kSend, kSend}));
    EXPECT_EQ(Entry(18).vecKeys, std::vector<int>{18}) << "only the capturing key changes";

    device.calls.clear();
    manager->OnKeymapStop(window->Find(L"key_a"), 0, 0);
    EXPECT_EQ(device.Ops(), std::vector<std::string>{"StartKeymap"});
}

TEST_F(ConfigKeys, NothingIsCapturedWithoutASelectedButtonOrWithoutTheControllersSupport) {
    KeyDown(kA);
    PadDown(1u << 1);
    EXPECT_TRUE(device.calls.empty());
    StartCapture(L"key_a");
    CGlobal::GetInstance()->SetSupportPressKeyCmd(false);
    device.calls.clear();
    KeyDown(kA);
    manager->NotifyKeyDown(WM_CHAR, 'a', 0);
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(Entry(4).vecKeys, std::vector<int>{4});
}

TEST_F(ConfigKeys, ABindingToNothingIsSent) {
    StartCapture(L"key_share");
    auto* button = dynamic_cast<CKeymapBtnUI*>(window->Find(L"key_share"));
    host.Click(hwnd, window->CentreOf(L"key_share"), SDL_BUTTON_RIGHT);
    host.PumpUntilIdle();
    ASSERT_EQ(button->GetKeys().padKeys, std::vector<int>{-1});
    device.calls.clear();
    manager->OnKeymapChange(button, 0, 0);
    EXPECT_EQ(Entry(18).vecKeys, std::vector<int>{-1});
    EXPECT_EQ(device.Ops(), std::vector<std::string>{kSend});
}

TEST_F(ConfigKeys, AConfirmedPickerStoresTheBindingAndTheShownTurboBoxAndReadsBack) {
    auto* button = dynamic_cast<CKeymapSelBtnUI*>(window->Find(L"key_x_sel"));
    ASSERT_NE(button, nullptr);
    dynamic_cast<DuiLib::COptionUI*>(window->Find(L"turbo_key_x_sel"))->Selected(true, false);
    WhenOpen([&](HWND picker) {
        ASSERT_TRUE(Click(picker, L"btn_key_a"));
        ASSERT_TRUE(Click(picker, L"btnConfirm"));
    });
    window->onNotify = [&](DuiLib::TNotifyUI& msg) {
        if (msg.sType == L"keymapsave") manager->OnKeymapSave(msg.pSender, msg.wParam, msg.lParam);
    };
    button->Activate();
    EXPECT_EQ(Entry(6).nMapType, 0);
    EXPECT_EQ(Entry(6).vecKeys, std::vector<int>{4});
    EXPECT_EQ(Entry(6).bTurbo, 1);
    EXPECT_EQ(device.Ops(), (std::vector<std::string>{kSend, "GetBaseProfile"}));
    // A hidden turbo box does not count.
    window->Find(L"box_key_x_sel")->SetVisible(false);
    manager->OnKeymapSave(button, 0, 0);
    EXPECT_EQ(Entry(6).bTurbo, 0);
}

TEST_F(ConfigKeys, TheEditorsKeyButtonsShowTheProfileSilently) {
    stProfile profile;
    profile.keymap[4].nMapType = 1;
    profile.keymap[4].vecKeys = {kLCtrl, kC};
    profile.keymap[4].bTurbo = 1;
    profile.keymap[18].vecKeys = {4};
    std::vector<std::wstring> notes;
    window->onNotify = [&](DuiLib::TNotifyUI& msg) { notes.push_back(msg.sType.str()); };
    manager->InitKeyMap(profile);
    auto* a = dynamic_cast<CKeymapBtnUI*>(window->Find(L"key_a"));
    EXPECT_EQ(a->GetKeys().keyboardKeys, (std::vector<int>{kLCtrl, kC}));
    EXPECT_EQ(a->GetText().str(), L"L CTRL+C");
    EXPECT_TRUE(a->GetTurboState());
    EXPECT_FALSE(window->Find(L"box_key_share")->IsVisible());
    EXPECT_EQ(dynamic_cast<CKeymapBtnUI*>(window->Find(L"key_share"))->GetKeys().padKeys, std::vector<int>{4});
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(device.calls.empty());
    // Without the controller's support the picker buttons show it.
    CGlobal::GetInstance()->SetSupportPressKeyCmd(false);
    profile.keymap[6].vecKeys = {5, 7};
    manager->InitKeyMap(profile);
    EXPECT_EQ(*dynamic_cast<CKeymapSelBtnUI*>(window->Find(L"key_x_sel"))->GetKeys(), (std::vector<int>{5, 7}));
}

} // namespace
