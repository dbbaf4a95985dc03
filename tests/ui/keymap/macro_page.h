#pragma once
// The classic window's macro page as the user works it: the real window from the built archives on the
// offscreen host, the controller simulated under umockdev behind libTarnox, and the stand-in web
// service on free loopback ports. Dialogs are answered from the modal-loop hook.
#include <gtest/gtest.h>

#include <skinkit/label.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/option.h>
#include <skinkit/resources.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "StaticPubFunc.h"
#include "TarnoxLibrary.h"
#include "TempDir.h"
#include "WindowMessages.h"
#include "Ini.h"
#include "app/DeviceBlocks.h"
#include "app/MainWnd.h"
#include "controls/MsgBox.h"
#include "controls/MsgWnd.h"
#include "controls/NormalEditWnd.h"
#include "controls/NotifyWnd.h"
#include "controls/Toast.h"
#include "core/Global.h"
#include "keymap/MacroKeyWnd.h"
#include "keymap/MacroUIMgr.h"
#include "macro_account.h"
#include "macro_slots.h"
#include "main_window.h"
#include "profile/ProfileAdaptor.h"
#include "simcontroller/SimController.h"
#include "stand_in.h"
#include "test_window.h"
#include "web/MacAddress.h"
#include "web/WebServiceAccessCenter.h"
#include "win32/format.h"

namespace macro_test {

using simcontroller::ModelByUsbId;
using simcontroller::SimController;
using simcontroller::Testbed;

// Long enough that only a fault makes a test wait for it.
constexpr int kPatienceMs = 90000;
constexpr const char* kListPath = "/dev/queryMacroList";

inline device_test::TarnoxLibrary* g_library = nullptr;
inline void FreeThroughLibrary(void* block) {
    g_library->Free(block);
}

inline std::wstring Text(const wchar_t* id) {
    return DuiLib::CResourceManager::GetInstance()->GetText(id).GetData();
}

// The dialog the test expects next and the button it answers with.
struct stAnswer {
    enum class Kind { Edit, Text, MsgWnd, Toast, Notify, Picker, MsgBox };
    Kind kind;
    std::wstring input; // typed into an edit window; the option a picker chooses
    const wchar_t* button;
    std::wstring toastText = {}; // the text a toast or a notice must show
};

// A stored macro as the service lists it, with one step of these keys.
using stStored = web_test::stStoredMacro;

class MacroPage : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(Testbed::PreloadActive()) << "run with LD_PRELOAD=libumockdev-preload.so.0";
        ASSERT_TRUE(m_library.Bound());
        ASSERT_FALSE(std::string(CMacAddress::GetMacAddressEx()).empty())
            << "no adapter address to name the computer";
        m_server = web_test::StartStandIn(m_dir.path());
        // The controller's id loads the list: its first request is the one this answers.
        webservice::Fault firstList;
        firstList.body =
            R"({"code":0,"msg":"","data":{"pageNum":1,"pageSize":15,"totalRows":0,"macroList":[]}})";
        firstList.times = 1;
        m_server->switches().Set(kListPath, firstList);
        center()->RegisterCallbackNoticeCompleteShareConfig("zz-macro-test", {&OnShare, this});
        g_library = &m_library;
        m_previousReleaser = SetDeviceBlockReleaser(FreeThroughLibrary);
        m_sim = std::make_unique<SimController>(m_testbed, *ModelByUsbId(m_vendorId, m_productId));
        // The wireless question's answer: 0 over the air, 1 on the cable.
        m_sim->SetSetting(0xFA, {uint8_t(m_onCable ? 1 : 0)});

        mainwnd_test::UseArchive(GetParam());
        // The window takes its language from the program's ini.
        if (m_language) CIni(GetProgramIniPath().c_str()).WriteInt(L"General", L"Language", m_language, 10);
        m_window = new CMainWnd();
        m_hWnd = mainwnd_test::CreateShown(*m_window, m_host);
        ASSERT_NE(m_hWnd, nullptr);
        ASSERT_NE(Manager(), nullptr);
        m_host.SetModalLoopHook([this](HWND hwnd) { OnModal(hwnd); });
        m_device = m_library.Create(m_hWnd);
        ASSERT_NE(m_device, nullptr);
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = m_device;
        ASSERT_TRUE(Pump([&] { return Control(L"btn_connect_device")->IsEnabled(); }))
            << "the controller did not connect";
        Click(L"btn_connect_device");
        dynamic_cast<DuiLib::COptionUI*>(Control(L"opt_macro"))->Selected(true, true);
        // The device's id came back, and with it the (empty) macro list.
        ASSERT_TRUE(Pump([&] {
            return !CGlobal::GetInstance()->GetDeviceUUID().empty() && ListShown() &&
                   m_server->switches().List().count(kListPath) == 0;
        })) << "the controller's id did not load the list";
        // Macros are written to the controller only once it told how much they may hold.
        ASSERT_TRUE(Pump([&] { return CProfileAdaptor::GetMacroFrameLimit() > 0; }))
            << "the controller did not tell its macro area";
        m_host.PumpUntilIdle();
    }

    void TearDown() override {
        m_host.SetModalLoopHook(nullptr);
        if (m_device) m_library.Destroy(m_device);
        CGlobal::GetInstance()->GetGlobalParam()->pDevice = nullptr;
        testwin::Drain();
        mainwnd_test::DestroyAndDrain(m_hWnd);
        m_sim.reset();
        SetDeviceBlockReleaser(m_previousReleaser);
        g_library = nullptr;
        center()->RemoveCallbacksOf(this);
        if (m_server) m_server->Stop();
        web_service::ResetHosts();
        EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " dialogs expected did not open";
    }

    static CWebServiceAccessCenter* center() { return CWebServiceAccessCenter::GetInstance(); }
    bool Pump(const std::function<bool()>& done) { return testwin::PumpUntil(done, kPatienceMs); }
    CMacroUIMgr* Manager() const {
        return dynamic_cast<CMacroUIMgr*>(m_window->GetVirtualWnd(L"MacroVirtualWnd"));
    }
    DuiLib::CControlUI* Control(const wchar_t* name) const {
        return m_window->m_PaintManager.FindControl(name);
    }
    void Click(const wchar_t* name) {
        DuiLib::CControlUI* control = Control(name);
        ASSERT_NE(control, nullptr) << platform::win32::WideToUtf8(name);
        m_window->m_PaintManager.SendNotify(control, L"click");
        m_host.PumpUntilIdle();
    }
    bool ListShown() const {
        DuiLib::CControlUI* refresh = Control(L"btnRefreshMacroList");
        return refresh && refresh->IsVisible() && !Control(L"gifAnimLoadingMacroList")->IsVisible();
    }
    bool ReloadUntilRows(size_t rows) {
        Click(L"btnRefreshMacroList");
        return Pump([&] { return ListShown() && Manager()->Macros().size() == rows; });
    }
    DuiLib::CControlUI* RowControl(size_t row, const wchar_t* name) const {
        return m_window->m_PaintManager.FindSubControlByName(Manager()->Macros()[row].pElement, name);
    }
    std::wstring RowText(size_t row, const wchar_t* name) const {
        DuiLib::CControlUI* control = RowControl(row, name);
        return control ? control->GetText().GetData() : L"";
    }
    std::wstring RowTag(size_t row) const {
        return Manager()->Macros()[row].pElement->GetUserData().GetData();
    }
    void ChooseFromMenu(const wchar_t* item, const std::wstring& tag) {
        auto* record = new DuiLib::MenuCmdRecord{item, tag.c_str(), L""};
        PostMessageW(m_hWnd, WM_MENUCLICK, reinterpret_cast<WPARAM>(record), 0);
        m_host.PumpUntilIdle();
    }

    // Stores a macro for this computer and controller directly on the service.
    void StoreOnServer(const stStored& stored) { m_account.Store(stored); }
    // What the service holds for this computer and controller.
    stMacroListInfo ServerList() { return m_account.List(); }
    int MacroWrites(uint8_t slot) const { return web_test::MacroWrites(*m_sim, slot); }
    static simcontroller::Bytes StepsOf(const simcontroller::Bytes& slot) { return web_test::StepsOf(slot); }
    // Whether no frame of a stored slot presses a key or moves a stick (frame bytes 2 to 9).
    static bool PressesNoKey(const simcontroller::Bytes& slot) {
        const simcontroller::Bytes steps = StepsOf(slot);
        for (size_t at = 0; at + 10 <= steps.size(); at += 10)
            if (std::any_of(steps.begin() + at + 2, steps.begin() + at + 10, [](uint8_t b) { return b != 0; }))
                return false;
        return true;
    }
    int SavesAfterLastMacroWrite() const { return web_test::SavesAfterLastMacroWrite(*m_sim); }
    // A share code of a controller configuration, made on the service directly.
    std::string ShareConfiguration() {
        stShareConfigParam request;
        request.phoneUuid = CMacAddress::GetMacAddressEx();
        request.devUuid = CGlobal::GetInstance()->GetDeviceUUID();
        request.configType = 1;
        request.configName = "Not a macro";
        request.configJson = "[1,2,3]";
        request.firmwareVersion = "1.0";
        request.deviceModel = UnicodeToAnsi(CGlobal::GetInstance()->GetDeviceShareName());
        request.kvzrVersion = "55";
        std::string guid;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            CWebServiceAccessCenter::ShareConfig(request, m_shareGuid);
            guid = m_shareGuid;
        }
        EXPECT_TRUE(Pump([&] {
            std::lock_guard<std::mutex> lock(m_lock);
            return m_shareDone == guid;
        }));
        std::lock_guard<std::mutex> lock(m_lock);
        return m_shareCode;
    }
    static void OnShare(std::string guid, int, stShareConfigResult result, void* user) {
        auto* self = static_cast<MacroPage*>(user);
        std::lock_guard<std::mutex> lock(self->m_lock);
        if (guid != self->m_shareGuid) return;
        self->m_shareCode = result.shareCode;
        self->m_shareDone = guid;
    }

    void Expect(stAnswer answer) { m_answers.push_back(std::move(answer)); }
    void OnModal(HWND hwnd) {
        auto* wnd = dynamic_cast<DuiLib::WindowImplBase*>(
            reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
        ASSERT_NE(wnd, nullptr);
        const stAnswer::Kind kind = dynamic_cast<CNormalEditWnd*>(wnd) ? stAnswer::Kind::Edit
                                    : dynamic_cast<CMsgWnd*>(wnd)      ? stAnswer::Kind::MsgWnd
                                    : dynamic_cast<CToast*>(wnd)       ? stAnswer::Kind::Toast
                                    : dynamic_cast<CMacroKeyWnd*>(wnd) ? stAnswer::Kind::Picker
                                    : dynamic_cast<CMsgBox*>(wnd)      ? stAnswer::Kind::MsgBox
                                                                       : stAnswer::Kind::Notify;
        ++m_dialogs;
        if (m_answers.empty()) {
            ADD_FAILURE() << "an unexpected dialog opened";
            wnd->Close(0);
            return;
        }
        const stAnswer answer = m_answers.front();
        m_answers.pop_front();
        EXPECT_EQ(int(kind), int(answer.kind == stAnswer::Kind::Text ? stAnswer::Kind::Edit : answer.kind));
        if (kind == stAnswer::Kind::Notify && !answer.toastText.empty()) {
            DuiLib::CControlUI* message = wnd->m_PaintManager.FindControl(L"msg_text");
            const std::wstring shown = message ? message->GetText().GetData() : L"";
            EXPECT_NE(shown.find(answer.toastText), std::wstring::npos) << platform::win32::WideToUtf8(shown);
        }
        if (kind == stAnswer::Kind::MsgBox) {
            DuiLib::CControlUI* message = wnd->m_PaintManager.FindControl(L"labelMessage");
            const std::wstring shown = message ? message->GetText().GetData() : L"";
            EXPECT_NE(shown.find(answer.toastText), std::wstring::npos) << platform::win32::WideToUtf8(shown);
            wnd->Close(1);
            return;
        }
        if (kind == stAnswer::Kind::Picker)
            if (auto* option = dynamic_cast<DuiLib::COptionUI*>(wnd->m_PaintManager.FindControl(answer.input.c_str())))
                option->Selected(true, true);
        if (kind == stAnswer::Kind::Toast) {
            if (!answer.toastText.empty()) {
                DuiLib::CControlUI* label = wnd->m_PaintManager.FindControl(L"labelText");
                const std::wstring shown = label ? label->GetText().GetData() : L"";
                EXPECT_NE(shown.find(answer.toastText), std::wstring::npos)
                    << platform::win32::WideToUtf8(shown);
            }
            wnd->Close(1);
            return;
        }
        if (DuiLib::CControlUI* edit = wnd->m_PaintManager.FindControl(L"editInput")) {
            if (answer.kind == stAnswer::Kind::Edit) edit->SetText(answer.input.c_str());
            if (answer.kind == stAnswer::Kind::Text) m_shownText = edit->GetText().GetData();
        }
        DuiLib::CControlUI* button = wnd->m_PaintManager.FindControl(answer.button);
        ASSERT_NE(button, nullptr);
        wnd->m_PaintManager.SendNotify(button, L"click");
    }
    void Render(const char* name) {
        if (const char* dir = std::getenv("KORVANE_RENDER_DIR")) {
            m_host.PumpUntilIdle();
            m_host.WritePng(m_hWnd, std::string(dir) + "/" + name + "_" + GetParam() + ".png");
        }
    }

    // The controller plugged in: a two-key controller on the cable unless a test says otherwise.
    uint16_t m_vendorId = 0x413D, m_productId = 0x2114;
    bool m_onCable = true;
    int m_language = 0; // the window's language, when not the default

    testing_support::TempDir m_dir;
    std::unique_ptr<webservice::Server> m_server;
    Testbed m_testbed;
    std::unique_ptr<SimController> m_sim;
    device_test::TarnoxLibrary m_library;
    DuiLib::COffscreenHost m_host;
    CMainWnd* m_window = nullptr;
    HWND m_hWnd = nullptr;
    IDevice* m_device = nullptr;
    DeviceBlockReleaser m_previousReleaser = nullptr;
    std::deque<stAnswer> m_answers;
    int m_dialogs = 0;
    std::wstring m_shownText;
    web_test::MacroAccount m_account{kPatienceMs};
    std::mutex m_lock;
    std::string m_shareGuid, m_shareDone, m_shareCode;
};

} // namespace macro_test
