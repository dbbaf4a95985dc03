// The program ending while the request worker still has missions: what the worker reads keeps alive
// until the worker is stopped, whichever was first used.
#include <cstdlib>
#include <future>
#include <utility>

#include "center_fixture.h"

using web_test::Recorder;

namespace {

struct ExitGate {
    std::promise<void> release;
    std::shared_future<void> opened = release.get_future().share();
    Recorder finished;
};
ExitGate* g_gate = nullptr;
webservice::Server* g_server = nullptr; // still serving while the program ends

// The first mission holds the worker until the program is ending; the second then runs during the ending.
void OnRenamed(std::string, int, stCommonResult, void*) {
    static bool first = true;
    if (std::exchange(first, false)) g_gate->opened.wait();
    g_gate->finished.Add({"renamed", "", 0, ""});
}

// Registered after the worker started and before the hosts were set: at the end it runs after the
// objects made later are gone and before the worker is stopped.
void LetTheWorkerOn() {
    g_gate->release.set_value();
    g_gate->finished.WaitFor(2);
}

[[noreturn]] void EndWithMissionsInFlight(const std::filesystem::path& folder) {
    g_gate = new ExitGate;
    CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance();
    center->RegisterCallbackNoticeCompleteRenameConfig("Exit::OnRenamed", {&OnRenamed, nullptr});
    std::atexit(&LetTheWorkerOn);
    g_server = web_test::StartStandIn(folder).release();
    std::string id;
    CWebServiceAccessCenter::RenameConfig(1, "first", id);
    CWebServiceAccessCenter::RenameConfig(2, "second", id);
    std::exit(0);
}

TEST(CenterAtExit, MissionsRunningWhileTheProgramEndsStillFindTheHosts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing_support::TempDir dir;
    EXPECT_EXIT(EndWithMissionsInFlight(dir.path()), testing::ExitedWithCode(0), "");
}

} // namespace
