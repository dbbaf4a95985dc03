// What the main windows ask of the web service for a connected controller, against the stand-in
// service on free loopback ports: the device's registration once its UUID is known, and the burn
// tool's version file when a Torvy2 or its receiver arrives.
#include <gtest/gtest.h>

#include <skinkit/offscreen_host.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "DeviceTypes.h"
#include "ModernWindowFixture.h"
#include "ScriptedDevice.h"
#include "StaticPubFunc.h"
#include "TempDir.h"
#include "app/MainWnd.h"
#include "app/MainWndModern.h"
#include "stand_in.h"
#include "web/WebServiceAccessCenter.h"

namespace {

using namespace devview_test;

constexpr const char* kBurnToolVersionPath = "/Firmware/Tool/BurnTool_LastVersionNo.zip";
constexpr int kServed = 100; // the fault on the version file counts down from here

struct stDeviceRow {
    std::string model;
    std::string version;
};

// The stand-in's record of a registered device; nullopt when there is none.
std::optional<stDeviceRow> RegisteredDevice(const std::filesystem::path& database, const std::string& uuid) {
    sqlite3* db = nullptr;
    std::optional<stDeviceRow> row;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 30000);
        sqlite3_stmt* find = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT dev_model, current_version FROM devices WHERE dev_uuid = ?1", -1,
                               &find, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(find, 1, uuid.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(find) == SQLITE_ROW)
                row = stDeviceRow{reinterpret_cast<const char*>(sqlite3_column_text(find, 0)),
                                  reinterpret_cast<const char*>(sqlite3_column_text(find, 1))};
            sqlite3_finalize(find);
        }
    }
    sqlite3_close(db);
    return row;
}

struct WindowKind {
    const char* name;
    const char* archive;
    bool modern;
};

void PrintTo(const WindowKind& kind, std::ostream* os) {
    *os << kind.name;
}

class DeviceWebService : public ::testing::TestWithParam<WindowKind> {
protected:
    void SetUp() override {
        m_server = web_test::StartStandIn(m_dir.path());
        webservice::Fault served;
        served.body = "[VersionInfo]\n";
        served.times = kServed;
        m_server->switches().Set(kBurnToolVersionPath, served);
        center()->RegisterCallbackNoticeCompleteRegist("zz-devview", {&OnRegist, this});
        center()->RegisterCallbackNoticeCompleteGetIpInfo("zz-devview", {&OnIpInfo, this});
        center()->RegisterCallbackNoticeCompleteSingleWebServiceAccessCenterMission("zz-devview",
                                                                                    {&OnMission, this});
        device_replies::SetBlockRelease([](void*) {});
        m_previous =
            SetPageFactory([](const wchar_t*, const stPageContext&) { return std::unique_ptr<CPageBase>(); });
        ResetDeviceRecord();
        mainwnd_test::UseArchive(GetParam().archive);
        if (GetParam().modern)
            m_hWnd = mainwnd_test::CreateShown(*new CMainWndModern(), m_host);
        else
            m_hWnd = mainwnd_test::CreateShown(*new CMainWnd(), m_host);
        ASSERT_NE(m_hWnd, nullptr);
    }
    void TearDown() override {
        ResetDeviceRecord();
        mainwnd_test::DestroyAndDrain(m_hWnd);
        SetPageFactory(m_previous);
        device_replies::SetBlockRelease(nullptr);
        center()->RemoveCallbackNoticeCompleteRegist("zz-devview");
        center()->RemoveCallbackNoticeCompleteGetIpInfo("zz-devview");
        center()->RemoveCallbackNoticeCompleteSingleWebServiceAccessCenterMission("zz-devview");
        m_server->Stop();
        web_service::ResetHosts();
    }
    static CWebServiceAccessCenter* center() { return CWebServiceAccessCenter::GetInstance(); }

    bool PumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        for (m_host.PumpUntilIdle(); !done(); m_host.PumpUntilIdle()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            m_host.Pump(20);
        }
        return true;
    }
    // Every mission queued so far has run: each of the two workers takes its own in order, so one
    // mission for each (the IP look-up for the calls, a download from nowhere for the file transfers)
    // comes after them.
    bool EarlierMissionsDone() {
        std::string guid, transfer;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            CWebServiceAccessCenter::GetIpInfo(m_barrier);
            guid = m_barrier;
        }
        CWebServiceAccessCenter::DownloadToFile("http://127.0.0.1:1/barrier", (m_dir.path() / "barrier.bin").string(),
                                                transfer, "");
        return PumpUntil([&] {
            std::lock_guard<std::mutex> lock(m_lock);
            return m_barrierDone == guid && m_missionsDone.count(transfer);
        });
    }
    int VersionFilesServed() {
        const auto faults = m_server->switches().List();
        auto found = faults.find(kBurnToolVersionPath);
        return kServed - (found == faults.end() ? 0 : found->second.times);
    }
    int Registrations() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_registrations;
    }
    void Plug(ScriptedDevice& device) {
        SendMessageW(m_hWnd, WM_PLUGDEVICE, WPARAM(device.model), reinterpret_cast<LPARAM>(&device));
        m_host.PumpUntilIdle();
    }

    static void OnRegist(std::string, int nCode, stCommonResult, void* user) {
        auto* self = static_cast<DeviceWebService*>(user);
        std::lock_guard<std::mutex> lock(self->m_lock);
        ++self->m_registrations;
        self->m_registCode = nCode;
    }
    static void OnMission(stMission mission, void* user) {
        auto* self = static_cast<DeviceWebService*>(user);
        std::lock_guard<std::mutex> lock(self->m_lock);
        self->m_missionsDone.insert(mission.strMissionGUID);
    }
    static void OnIpInfo(std::string guid, int, stIpInfo, void* user) {
        auto* self = static_cast<DeviceWebService*>(user);
        std::lock_guard<std::mutex> lock(self->m_lock);
        if (guid == self->m_barrier) self->m_barrierDone = guid;
    }

    testing_support::TempDir m_dir;
    std::unique_ptr<webservice::Server> m_server;
    DuiLib::COffscreenHost m_host;
    HWND m_hWnd = nullptr;
    PageFactory m_previous;
    std::mutex m_lock;
    int m_registrations = 0;
    int m_registCode = -1;
    std::string m_barrier, m_barrierDone;
    std::set<std::string> m_missionsDone;
};

TEST_P(DeviceWebService, TheUuidReplyRegistersTheDeviceWithItsModelAndVersion) {
    ScriptedDevice device;
    device.model = VEXO_FENK;
    device.version = L"310205";
    Plug(device);
    const uint8_t uuid[12] = {0xA5, 0x0C, 0xF1, 0x0A, 0xF0, 0x00, 0x12, 0x34, 0x56, 0x78, 0x9B, 0};
    ASSERT_TRUE(PostMessageW(m_hWnd, WM_GetDeviceUUIDResponse, reinterpret_cast<WPARAM>(uuid), 0));
    ASSERT_TRUE(PumpUntil([&] { return Registrations() >= 1; }));
    EXPECT_EQ(m_registCode, 0);
    const std::optional<stDeviceRow> row =
        RegisteredDevice(m_dir.path() / "service.sqlite3", "0AF000123456789B");
    ASSERT_TRUE(row.has_value()) << "the stand-in holds no device of that UUID";
    EXPECT_EQ(row->model, UnicodeToAnsi(CGlobal::GetInstance()->GetDeviceShareName()));
    EXPECT_FALSE(row->model.empty());
    EXPECT_EQ(row->version, "310205");
}

TEST_P(DeviceWebService, OnlyATorvy2OrItsReceiverFetchesTheBurnToolVersionFile) {
    const struct {
        int model;
        int fetched;
    } cases[] = {{VEXO_FENK, 0}, {VEXO_TORVY2, 1}, {VEXO_VANDREL, 0}, {VEXO_TORVY2_DONGLE, 1}};
    int total = 0;
    for (const auto& c : cases) {
        ScriptedDevice device;
        device.model = c.model;
        device.kvzr = 0x37;
        device.profileSize = 484;
        Plug(device);
        ASSERT_TRUE(EarlierMissionsDone());
        total += c.fetched;
        EXPECT_EQ(VersionFilesServed(), total) << "model " << c.model;
        SendMessageW(m_hWnd, WM_PULLDEVICE, 0, reinterpret_cast<LPARAM>(&device));
        m_host.PumpUntilIdle();
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DeviceWebService,
                         ::testing::Values(WindowKind{"Classic", "skin.dll", false},
                                           WindowKind{"Modern", "skin_Modern.dll", true}),
                         [](const ::testing::TestParamInfo<WindowKind>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
