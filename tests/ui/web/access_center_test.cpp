// The request worker against the stand-in: queue order, mission ids, callbacks by name with their own
// copies, removal while a request runs, the update check and the downloads.
#include <filesystem>
#include <fstream>
#include <regex>

#include "Md5.h"
#include "ProgramFolder.h"
#include "WindowMessages.h"
#include "center_fixture.h"

using web_test::CallbacksOf;
using web_test::CenterTest;
using web_test::Notice;
using web_test::Recorder;

namespace {

void OnAddConfig(std::string guid, int result, stAddConfigResult record, void* user) {
    static_cast<Recorder*>(user)->Add({"AddConfig", guid, result, std::to_string(record.id)});
}
void OnConfigList(std::string guid, int result, stConfigListInfo record, void* user) {
    std::string names;
    for (const stConfigInfo& config : record.configList)
        names += config.configName + ";";
    static_cast<Recorder*>(user)->Add({"GetConfigList", guid, result, names});
}
void OnRegist(std::string guid, int result, stCommonResult record, void* user) {
    static_cast<Recorder*>(user)->Add({"Regist", guid, result, record.data ? "true" : "false"});
}

stAddConfigParam NewConfig(const std::string& name) {
    stAddConfigParam add;
    add.phoneUuid = "001A2B3C4D5E";
    add.devUuid = "DEV-1";
    add.configName = name;
    add.configJson = "[1]";
    add.firmwareVersion = "1.0.4";
    add.kvzrVersion = "55";
    return add;
}

} // namespace

TEST_F(CenterTest, MissionsRunInQueueOrderAndReportTheirIds) {
    m_center->RegisterCallbackNoticeCompleteAddConfig("CTest::OnNoticeCompleteAddConfig",
                                                      {&OnAddConfig, &m_recorder});
    m_center->RegisterCallbackNoticeCompleteGetConfigList("CTest::OnNoticeCompleteGetConfigList",
                                                          {&OnConfigList, &m_recorder});
    std::string first, second, list;
    EXPECT_TRUE(CWebServiceAccessCenter::AddConfig(NewConfig("one"), first));
    EXPECT_TRUE(
        CWebServiceAccessCenter::AddConfig("001A2B3C4D5E", "DEV-1", "two", "[2]", "1.0.4", 55, second, 1));
    EXPECT_TRUE(CWebServiceAccessCenter::GetConfigList("001A2B3C4D5E", "DEV-1", "", list, 1));
    std::regex guid(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9a-f]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})");
    for (const std::string* id : {&first, &second, &list})
        EXPECT_TRUE(std::regex_match(*id, guid)) << *id;
    EXPECT_NE(first, second);

    std::vector<Notice> notices = m_recorder.WaitFor(3);
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0].guid, first);
    EXPECT_EQ(notices[1].guid, second);
    EXPECT_EQ(notices[2].guid, list);
    EXPECT_EQ(notices[2].kind, "GetConfigList");
    for (const Notice& notice : notices)
        EXPECT_EQ(notice.result, 0) << notice.kind;
    EXPECT_EQ(notices[2].detail, "one;two;") << "the list ran after both additions";
}

// The main window's start holds the workers until its first paint: what it queued meanwhile runs
// afterwards, in order, and a release with nothing queued starts nothing.
TEST_F(CenterTest, MissionsQueuedWhileHeldRunInQueueOrderOnceReleased) {
    m_center->RegisterCallbackNoticeCompleteAddConfig("CTest::OnNoticeCompleteAddConfig",
                                                      {&OnAddConfig, &m_recorder});
    m_center->RegisterCallbackNoticeCompleteGetConfigList("CTest::OnNoticeCompleteGetConfigList",
                                                          {&OnConfigList, &m_recorder});
    CWebServiceAccessCenter::Hold();
    CWebServiceAccessCenter::Release();
    CWebServiceAccessCenter::Hold();
    std::string first, list;
    EXPECT_TRUE(CWebServiceAccessCenter::AddConfig(NewConfig("held"), first));
    EXPECT_TRUE(CWebServiceAccessCenter::GetConfigList("001A2B3C4D5E", "DEV-1", "", list, 1));
    CWebServiceAccessCenter::Release();
    std::vector<Notice> notices = m_recorder.WaitFor(2);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].guid, first);
    EXPECT_EQ(notices[1].guid, list);
    EXPECT_EQ(notices[1].detail, "held;");
}

namespace {

struct Copies {
    Recorder* recorder;
    std::string name;
};

void ChangeItsCopy(std::string guid, int result, stCommonResult record, void* user) {
    auto* copies = static_cast<Copies*>(user);
    // Recorded last: the test may end, and `copies` go, as soon as the recorder has both notices.
    std::string seen = record.msg;
    record.msg = "changed by " + copies->name;
    copies->recorder->Add({copies->name, guid, result, seen});
}

} // namespace

TEST_F(CenterTest, CallbacksRunInNameOrderEachWithItsOwnCopy) {
    Copies a{&m_recorder, "A"};
    Copies b{&m_recorder, "B"};
    Copies late{&m_recorder, "late"};
    CallbacksOf forgetA(&a), forgetB(&b), forgetLate(&late);
    m_center->RegisterCallbackNoticeCompleteRegist("CUpdateDlg::OnNoticeCompleteRegist",
                                                   {&ChangeItsCopy, &b});
    m_center->RegisterCallbackNoticeCompleteRegist("CMainWnd::OnNoticeCompleteRegist", {&ChangeItsCopy, &a});
    m_center->RegisterCallbackNoticeCompleteRegist("CMainWnd::OnNoticeCompleteRegist",
                                                   {&ChangeItsCopy, &late});
    m_center->RegisterCallbackNoticeCompleteRegist("CNull::OnNoticeCompleteRegist", {nullptr, &late});
    stRegistParam regist;
    regist.devUuid = "DEV-1";
    std::string id;
    CWebServiceAccessCenter::Regist(regist, id);
    std::vector<Notice> notices = m_recorder.WaitFor(2);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].kind, "A") << "the first registration of a name stays";
    EXPECT_EQ(notices[1].kind, "B");
    EXPECT_EQ(notices[1].detail, notices[0].detail) << "the first callback's change is its own";
    EXPECT_EQ(notices[0].result, 0);
}

TEST_F(CenterTest, ARemovedCallbackIsNeverCalledAfterItsRemovalReturns) {
    struct Watch {
        Recorder* recorder;
        std::atomic<bool> removed{false};
        std::atomic<int> lateCalls{0};
    } watch{&m_recorder};
    CallbacksOf forgetWatch(&watch);
    auto onRemoved = [](std::string guid, int result, stCommonResult, void* user) {
        auto* w = static_cast<Watch*>(user);
        if (w->removed) ++w->lateCalls;
        w->recorder->Add({"removed", guid, result, ""});
    };
    m_center->RegisterCallbackNoticeCompleteRegist("A::OnNoticeCompleteRegist", {onRemoved, &watch});
    m_center->RegisterCallbackNoticeCompleteRegist("Z::OnNoticeCompleteRegist", {&OnRegist, &m_recorder});
    webservice::Fault slow;
    slow.delay = std::chrono::milliseconds(1500);
    m_server->switches().Set("/dev/register", slow);
    stRegistParam regist;
    regist.devUuid = "DEV-1";
    std::string id;
    CWebServiceAccessCenter::Regist(regist, id);
    CWebServiceAccessCenter::Regist(regist, id);
    m_center->RemoveCallbackNoticeCompleteRegist("A::OnNoticeCompleteRegist");
    watch.removed = true;
    std::vector<Notice> notices = m_recorder.WaitFor(2);
    while (notices.back().guid != id || notices.back().kind != "Regist")
        notices = m_recorder.WaitFor(notices.size() + 1);
    EXPECT_EQ(watch.lateCalls, 0);
    m_center->RemoveCallbackNoticeCompleteRegist("never::registered");
}

TEST_F(CenterTest, FailedRequestsStillReachEveryCallback) {
    m_center->RegisterCallbackNoticeCompleteRegist("Z::OnNoticeCompleteRegist", {&OnRegist, &m_recorder});
    webservice::Fault refused;
    refused.code = 9;
    m_server->switches().Set("/dev/register", refused);
    std::string id;
    CWebServiceAccessCenter::Regist(stRegistParam{}, id);
    std::vector<Notice> notices = m_recorder.WaitFor(1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].result, 1);
    EXPECT_EQ(notices[0].guid, id);
}

namespace {

void OnUpdate(std::string guid, int result, stUpdateInfo record, void* user) {
    static_cast<Recorder*>(user)->Add(
        {"GetUpdateInfo", guid, result,
         std::string(record.newVersion ? "new" : "") + (record.mustUpdate ? "must" : "")});
}
void OnInstall(std::string guid, int result, void* user) {
    static_cast<Recorder*>(user)->Add({"DownloadInstall", guid, result, ""});
}
void OnFile(std::string guid, int result, void* user) {
    static_cast<Recorder*>(user)->Add({"DownloadToFile", guid, result, ""});
}

LRESULT CALLBACK QuitProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QuitApp) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 1);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

TEST_F(CenterTest, UpdateCheckThenInstallerStartedAndTheMainWindowAskedToQuit) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = QuitProc;
    wc.lpszClassName = L"WEB_TEST_MAIN";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, L"WEB_TEST_MAIN", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    CWebServiceAccessCenter::SetMainWindow(window);
    m_center->RegisterCallbackNoticeCompleteGetUpdateInfo("CMainWnd::OnNoticeCompleteGetUpdateInfo",
                                                          {&OnUpdate, &m_recorder});
    m_center->RegisterCallbackNoticeCompleteDownloadInstall("CMainWnd::OnNoticeCompleteDownloadInstall",
                                                            {&OnInstall, &m_recorder});
    std::string check, install;
    CWebServiceAccessCenter::GetUpdateInfo(check);
    CWebServiceAccessCenter::DownloadInstall(install);
    std::vector<Notice> notices = m_recorder.WaitFor(2);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].result, 4) << "1.0.4.3 is newer, 1.0.0.0 is no must";
    EXPECT_EQ(notices[0].detail, "new");
    EXPECT_EQ(notices[1].result, 0);
    // The quit request arrives on this thread's queue.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    MSG msg;
    while (GetWindowLongPtrW(window, GWLP_USERDATA) == 0 && std::chrono::steady_clock::now() < deadline) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        std::this_thread::yield();
    }
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 1);
    CWebServiceAccessCenter::SetMainWindow(nullptr);
    DestroyWindow(window);
}

TEST_F(CenterTest, DownloadToFileChecksTheDigestAndSkipsAFileInPlace) {
    m_center->RegisterCallbackNoticeCompleteDownloadToFile("CMainWnd::OnNoticeCompleteDownloadToFile",
                                                           {&OnFile, &m_recorder});
    std::string url = m_server->file_host_url() + "/Firmware/PRILL/PRILL_V1.0.1.bin";
    std::filesystem::path target = m_dir / "pkg" / "file.bin";
    std::string id;
    CWebServiceAccessCenter::DownloadToFile(url, target.string(), id, "");
    ASSERT_EQ(m_recorder.WaitFor(1).back().result, 0);
    std::string digest = GetFileMD5(target.wstring());
    std::string upper = digest;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // In place with the right digest (either case): nothing is fetched, even from nowhere.
    CWebServiceAccessCenter::DownloadToFile("http://127.0.0.1:1/none", target.string(), id, upper);
    EXPECT_EQ(m_recorder.WaitFor(2).back().result, 0);
    CWebServiceAccessCenter::DownloadToFile(url, target.string(), id, std::string(32, '0'));
    EXPECT_EQ(m_recorder.WaitFor(3).back().result, 1) << "downloaded, digest differs";
    EXPECT_FALSE(std::filesystem::exists(target)) << "a refused file is removed";
    CWebServiceAccessCenter::DownloadToFile("http://127.0.0.1:1/none", (m_dir / "x.bin").string(), id, "");
    EXPECT_EQ(m_recorder.WaitFor(4).back().result, 2);
}

namespace {

void OnSingleMission(stMission mission, void* user) {
    static_cast<Recorder*>(user)->Add({"mission " + std::to_string(mission.nMissionType),
                                       mission.strMissionGUID, mission.bMissionResult ? 0 : 1, ""});
}
void OnAllMissions(void* user) {
    static_cast<Recorder*>(user)->Add({"all", "", 0, ""});
}

} // namespace

TEST_F(CenterTest, EveryMissionIsNoticedWithItsKindAndResultThenTheEmptyQueue) {
    m_center->RegisterCallbackNoticeCompleteRegist("A::OnNoticeCompleteRegist", {&OnRegist, &m_recorder});
    m_center->RegisterCallbackNoticeCompleteSingleWebServiceAccessCenterMission("B::OnSingle",
                                                                                {&OnSingleMission, &m_recorder});
    m_center->RegisterCallbackNoticeCompleteAllWebServiceAccessCenterMission("C::OnAll",
                                                                             {&OnAllMissions, &m_recorder});
    webservice::Fault refused;
    refused.code = 9;
    m_server->switches().Set("/dev/register", refused);
    std::string failed, listed;
    CWebServiceAccessCenter::Regist(stRegistParam{}, failed);
    CWebServiceAccessCenter::GetConfigList("001A2B3C4D5E", "DEV-1", "", listed, 1);
    std::vector<Notice> notices;
    // The all-missions notice may also come before the first mission is taken; wait for the one after.
    for (size_t n = 3;; ++n) {
        notices = m_recorder.WaitFor(n);
        if (notices.size() < n || notices.back().kind == "all") break;
    }
    std::vector<Notice> missions;
    for (const Notice& notice : notices)
        if (notice.kind != "all") missions.push_back(notice);
    ASSERT_EQ(missions.size(), 3u);
    EXPECT_EQ(missions[0].kind, "Regist");
    EXPECT_EQ(missions[1].kind, "mission " + std::to_string(Regist_Kind));
    EXPECT_EQ(missions[1].guid, failed);
    EXPECT_EQ(missions[1].result, 1);
    EXPECT_EQ(missions[2].kind, "mission " + std::to_string(GetConfigList_Kind));
    EXPECT_EQ(missions[2].guid, listed);
    EXPECT_EQ(missions[2].result, 0);
    EXPECT_EQ(notices.back().kind, "all");
}

// A download that hangs holds no JSON call: the list is answered while the file is still on its way;
// the stop then aborts the download, whose mission ends with its failure and leaves no partial file.
TEST_F(CenterTest, AJsonCallIsAnsweredWhileADownloadHangsAndTheStopAbortsTheDownload) {
    m_center->RegisterCallbackNoticeCompleteDownloadToFile("CMainWnd::OnNoticeCompleteDownloadToFile",
                                                           {&OnFile, &m_recorder});
    m_center->RegisterCallbackNoticeCompleteGetConfigList("CMainWnd::OnNoticeCompleteGetConfigList",
                                                          {&OnConfigList, &m_recorder});
    webservice::Fault hanging;
    hanging.delay = std::chrono::minutes(10);
    m_server->switches().Set("/Firmware/*", hanging);
    const std::filesystem::path target = m_dir / "pkg" / "hanging.bin";
    std::string download, list;
    ASSERT_TRUE(CWebServiceAccessCenter::DownloadToFile(
        m_server->file_host_url() + "/Firmware/PRILL/PRILL_V1.0.1.bin", target.string(), download, ""));
    ASSERT_TRUE(CWebServiceAccessCenter::GetConfigList("001A2B3C4D5E", "DEV-1", "", list, 1));
    std::vector<Notice> notices = m_recorder.WaitFor(1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, "GetConfigList");
    EXPECT_EQ(notices[0].guid, list);
    EXPECT_EQ(notices[0].result, 0);

    CWebServiceAccessCenter::Shutdown();
    notices = m_recorder.Now();
    ASSERT_EQ(notices.size(), 2u) << "the download's mission ended within the stop";
    EXPECT_EQ(notices[1].kind, "DownloadToFile");
    EXPECT_EQ(notices[1].guid, download);
    EXPECT_EQ(notices[1].result, 2);
    EXPECT_FALSE(std::filesystem::exists(target));
}

// Two live objects of one class register under names of their own: both hear every mission, and one
// withdrawing leaves the other registered. A name already taken is refused.
TEST_F(CenterTest, ObjectsUnderInstanceNamesEachHearTheirMissions) {
    Recorder first, second;
    CallbacksOf forgetFirst(&first), forgetSecond(&second);
    const char* name = "CConfigUIMgr::OnNoticeCompleteRegist";
    EXPECT_NE(InstanceCallbackName(name, &first), InstanceCallbackName(name, &second));
    EXPECT_TRUE(m_center->RegisterCallbackNoticeCompleteRegist(InstanceCallbackName(name, &first),
                                                               {&OnRegist, &first}));
    EXPECT_TRUE(m_center->RegisterCallbackNoticeCompleteRegist(InstanceCallbackName(name, &second),
                                                               {&OnRegist, &second}));
    EXPECT_FALSE(m_center->RegisterCallbackNoticeCompleteRegist(InstanceCallbackName(name, &first),
                                                                {&OnRegist, &second}));
    std::string id;
    CWebServiceAccessCenter::Regist(stRegistParam{}, id);
    EXPECT_EQ(first.WaitFor(1).back().guid, id);
    EXPECT_EQ(second.WaitFor(1).back().guid, id);
    m_center->RemoveCallbacksOf(&first);
    CWebServiceAccessCenter::Regist(stRegistParam{}, id);
    EXPECT_EQ(second.WaitFor(2).back().guid, id);
    EXPECT_EQ(first.Now().size(), 1u);
}
