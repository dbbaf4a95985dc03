// Stopping the request worker with missions queued: the running one ends, the queued ones are dropped
// without a notice, the thread is joined, and later requests are refused (no id) until a restart.
#include "center_fixture.h"

using web_test::CallbacksOf;
using web_test::CenterTest;
using web_test::Notice;
using web_test::Recorder;

namespace {

void OnRegist(std::string guid, int result, stCommonResult, void* user) {
    static_cast<Recorder*>(user)->Add({"Regist", guid, result, ""});
}
void OnStarted(std::string guid, int result, stCommonResult, void* user) {
    static_cast<Recorder*>(user)->Add({"started", guid, result, ""});
}

} // namespace

TEST_F(CenterTest, ShutdownJoinsTheWorkerAndDropsQueuedMissions) {
    Recorder started;
    CallbacksOf forgetStarted(&started);
    m_center->RegisterCallbackNoticeCompleteRenameConfig("A::OnNoticeCompleteRenameConfig",
                                                         {&OnStarted, &started});
    m_center->RegisterCallbackNoticeCompleteRegist("A::OnNoticeCompleteRegist", {&OnRegist, &m_recorder});
    webservice::Fault slow;
    slow.delay = std::chrono::milliseconds(2000);
    m_server->switches().Set("/dev/register", slow);
    std::string id;
    // A first mission proves the worker runs, then a slow one and three behind it.
    CWebServiceAccessCenter::RenameConfig(1, "x", id);
    started.WaitFor(1);
    std::string running;
    CWebServiceAccessCenter::Regist(stRegistParam{}, running);
    for (int i = 0; i < 3; ++i)
        CWebServiceAccessCenter::Regist(stRegistParam{}, id);
    CWebServiceAccessCenter::Shutdown();
    std::vector<Notice> notices = m_recorder.Now();
    EXPECT_LE(notices.size(), 1u) << "at most the running mission reported";
    EXPECT_FALSE(CWebServiceAccessCenter::Regist(stRegistParam{}, id));
    EXPECT_TRUE(id.empty()) << "a refused request has no mission id";
    EXPECT_EQ(m_recorder.Now().size(), notices.size()) << "nothing runs after the stop";

    CWebServiceAccessCenter::Restart();
    m_server->switches().Clear("/dev/register");
    EXPECT_TRUE(CWebServiceAccessCenter::Regist(stRegistParam{}, id));
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(m_recorder.WaitFor(notices.size() + 1).back().guid, id) << "the restarted worker runs it";
}
