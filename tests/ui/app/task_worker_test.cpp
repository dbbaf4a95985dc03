// The task worker: unzips through the 7za beside the program and shell opens, in queue order, with
// their callbacks; failures of 7za and refused addresses end as failed missions.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ProgramFolder.h"
#include "core/DoEverythingCenter.h"
#include "core/SupportUrls.h"
#include "win32/shell.h"

namespace fs = std::filesystem;

namespace {

struct stEvent {
    std::string what; // "unzip", "launch", "mission", "all" or "open <target>"
    std::string guid;
    int code = -1;
};

// Everything the worker reported, in order, with a wait for a count of events.
class Recorder {
public:
    void Add(stEvent event) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_events.push_back(std::move(event));
        }
        m_changed.notify_all();
    }
    // Waits (generously: the machine is shared) until an event of the kind has been seen n times.
    bool WaitFor(const std::string& what, size_t n) {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(120), [&] { return Count(what) >= n; });
    }
    std::vector<stEvent> Events() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_events;
    }
    std::vector<stEvent> Of(const std::string& what) {
        std::vector<stEvent> out;
        for (const auto& e : Events())
            if (e.what == what) out.push_back(e);
        return out;
    }

private:
    size_t Count(const std::string& what) const {
        size_t n = 0;
        for (const auto& e : m_events) n += e.what == what;
        return n;
    }
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<stEvent> m_events;
};

void OnUnzip(std::string guid, int code, void* user) {
    static_cast<Recorder*>(user)->Add({"unzip", guid, code});
}
void OnLaunch(std::string guid, int code, void* user) {
    static_cast<Recorder*>(user)->Add({"launch", guid, code});
}
void OnMission(stMission mission, void* user) {
    static_cast<Recorder*>(user)->Add({"mission", mission.strMissionGUID, mission.bMissionResult ? 0 : 1});
}
void OnAll(void* user) {
    static_cast<Recorder*>(user)->Add({"all", "", 0});
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class TaskWorker : public ::testing::Test {
protected:
    void SetUp() override {
        root = common_test::TempFolder() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root);
        UseProgram(KORVANE_7ZA_PROGRAM);
        platform::test::SetShellOpener([this](const std::string& target) {
            recorder.Add({"open " + target, "", 0});
            return true;
        });
        CDoEverythingCenter* center = CDoEverythingCenter::GetInstance();
        center->RegisterCallbackNoticeCompleteUncompress("test", OnUnzip, &recorder);
        center->RegisterCallbackNoticeCompleteLaunchNoWait("test", OnLaunch, &recorder);
        center->RegisterCallbackNoticeCompleteSingleDoEverythingCenterMission("test", OnMission, &recorder);
        center->RegisterCallbackNoticeCompleteAllDoEverythingCenterMission("test", OnAll, &recorder);
    }
    void TearDown() override {
        CDoEverythingCenter::Shutdown();
        CDoEverythingCenter* center = CDoEverythingCenter::GetInstance();
        center->RemoveCallbackNoticeCompleteUncompress("test");
        center->RemoveCallbackNoticeCompleteLaunchNoWait("test");
        center->RemoveCallbackNoticeCompleteSingleDoEverythingCenterMission("test");
        center->RemoveCallbackNoticeCompleteAllDoEverythingCenterMission("test");
        CDoEverythingCenter::SetUncompressTimeout(10 * 60 * 1000);
        platform::test::SetShellOpener(nullptr);
    }
    // The 7za beside the program: a link to the given program.
    void UseProgram(const fs::path& program) {
        const fs::path link = common_test::ProgramFolder() / "7za";
        fs::remove(link);
        fs::create_symlink(program, link);
    }
    // A stand-in 7za: a shell script with this body.
    void UseScript(const std::string& body) {
        const fs::path script = root / "fake7za";
        WriteFile(script, "#!/bin/sh\n" + body + "\n");
        fs::permissions(script, fs::perms::owner_all);
        UseProgram(script);
    }
    // An archive holding folder/name with the text, packed by the real 7za.
    fs::path MakeZip(const std::string& zipName, const std::string& folder, const std::string& text) {
        const fs::path stage = root / ("stage-" + zipName);
        WriteFile(stage / folder / "readme.txt", text);
        const fs::path zip = root / zipName;
        const std::string cmd = std::string("cd '") + stage.string() + "' && " KORVANE_7ZA_PROGRAM " a -tzip '" +
                                zip.string() + "' '" + folder + "' >/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return zip;
    }

    fs::path root;
    Recorder recorder;
};

TEST_F(TaskWorker, TwoUnzipsAndALaunchRunInQueueOrderWithTheirCallbacks) {
    const fs::path first = MakeZip("first.zip", "Alpha", "one");
    const fs::path second = MakeZip("second.zip", "Beta", "two");
    const fs::path dest = root / "program";
    std::string idFirst, idSecond, idLaunch;
    ASSERT_TRUE(CDoEverythingCenter::Uncompress(first.string(), dest.string(), &idFirst));
    ASSERT_TRUE(CDoEverythingCenter::Uncompress(second.string(), dest.string(), &idSecond));
    ASSERT_TRUE(CDoEverythingCenter::LaunchNoWait("https://example.test/manual", &idLaunch));
    ASSERT_TRUE(recorder.WaitFor("all", 1));
    ASSERT_TRUE(recorder.WaitFor("mission", 3));

    EXPECT_EQ(idFirst.size(), 38u);
    EXPECT_NE(idFirst, idSecond);
    std::vector<std::string> order;
    for (const auto& e : recorder.Events())
        if (e.what != "all") order.push_back(e.what + (e.guid == idFirst ? " 1" : e.guid == idSecond ? " 2" : ""));
    EXPECT_EQ(order, (std::vector<std::string>{"unzip 1", "mission 1", "unzip 2", "mission 2",
                                               "open https://example.test/manual", "launch", "mission"}));
    for (const auto& e : recorder.Of("mission")) EXPECT_EQ(e.code, 0) << e.guid;
    EXPECT_EQ(recorder.Of("launch").at(0).guid, idLaunch);
    EXPECT_EQ(ReadFile(dest / "Alpha" / "readme.txt"), "one");
    EXPECT_EQ(ReadFile(dest / "Beta" / "readme.txt"), "two");
}

TEST_F(TaskWorker, PathsWithBlanksReachSevenZipAsOneArgumentEach) {
    const fs::path zip = MakeZip("with blanks.zip", "Some Folder", "blank");
    const fs::path dest = root / "program folder" / "with blanks";
    ASSERT_TRUE(CDoEverythingCenter::Uncompress(zip.string(), dest.string(), nullptr));
    ASSERT_TRUE(recorder.WaitFor("unzip", 1));
    EXPECT_EQ(recorder.Of("unzip").at(0).code, 0);
    EXPECT_EQ(ReadFile(dest / "Some Folder" / "readme.txt"), "blank");
}

TEST_F(TaskWorker, UnzipFailsOnWhatSevenZipPrints) {
    struct Case {
        const char* name;
        const char* script;
    } cases[] = {
        {"both markers", "echo 'Everything is Ok'; echo 'ERROR: Data Error'"},
        {"no success line", "echo 'Extracting archive'"},
        {"nothing at all", "exit 2"},
    };
    size_t seen = 0;
    for (const auto& c : cases) {
        UseScript(c.script);
        std::string id;
        ASSERT_TRUE(CDoEverythingCenter::Uncompress((root / "a.zip").string(), root.string(), &id));
        ASSERT_TRUE(recorder.WaitFor("mission", ++seen)) << c.name;
        EXPECT_EQ(recorder.Of("unzip").back().code, 1) << c.name;
        EXPECT_EQ(recorder.Of("mission").back().code, 1) << c.name;
        EXPECT_EQ(recorder.Of("mission").back().guid, id) << c.name;
    }
}

TEST_F(TaskWorker, ACorruptOrMissingArchiveFails) {
    WriteFile(root / "corrupt.zip", "PK\x03\x04 this is not really an archive");
    ASSERT_TRUE(CDoEverythingCenter::Uncompress((root / "corrupt.zip").string(), (root / "out").string(), nullptr));
    ASSERT_TRUE(CDoEverythingCenter::Uncompress((root / "missing.zip").string(), (root / "out").string(), nullptr));
    ASSERT_TRUE(recorder.WaitFor("unzip", 2));
    for (const auto& e : recorder.Of("unzip")) EXPECT_EQ(e.code, 1);
}

TEST_F(TaskWorker, AHungSevenZipIsEndedAtTheTimeOutAndTheNextMissionRuns) {
    UseScript("echo 'Everything is Ok'; exec sleep 600");
    CDoEverythingCenter::SetUncompressTimeout(300);
    ASSERT_TRUE(CDoEverythingCenter::Uncompress((root / "a.zip").string(), root.string(), nullptr));
    ASSERT_TRUE(CDoEverythingCenter::LaunchNoWait("https://example.test/after", nullptr));
    ASSERT_TRUE(recorder.WaitFor("launch", 1));
    EXPECT_EQ(recorder.Of("unzip").at(0).code, 1);
    EXPECT_EQ(recorder.Of("launch").at(0).code, 0);
}

TEST_F(TaskWorker, AMissionQueuedDuringTheLastDrainStillRuns) {
    // Queued from the all-missions notice: the worker has found its queue empty and is finishing.
    struct Late {
        Recorder* recorder;
        bool queued = false;
    } late{&recorder};
    CDoEverythingCenter::GetInstance()->RegisterCallbackNoticeCompleteAllDoEverythingCenterMission(
        "late", [](void* user) {
            auto* late = static_cast<Late*>(user);
            if (late->queued) return;
            late->queued = true;
            CDoEverythingCenter::LaunchNoWait("https://example.test/late", nullptr);
        },
        &late);
    ASSERT_TRUE(CDoEverythingCenter::LaunchNoWait("https://example.test/first", nullptr));
    const bool ran = recorder.WaitFor("launch", 2);
    CDoEverythingCenter::GetInstance()->RemoveCallbackNoticeCompleteAllDoEverythingCenterMission("late");
    ASSERT_TRUE(ran);
    EXPECT_EQ(recorder.Of("open https://example.test/late").size(), 1u);
}

// A callback that shuts the worker down ends that worker's run: the missions queued afterwards, from
// the callback itself or from elsewhere, run one after another on one worker.
TEST_F(TaskWorker, ACallbackThatShutsTheWorkerDownLeavesOneWorkerForLaterMissions) {
    struct Threads {
        std::mutex lock;
        std::vector<std::thread::id> ids;  // the thread of each launch callback
        bool stopped = false;
        bool fromCallback = false;  // the callback queues a mission after its shutdown
    } threads;
    const auto onLaunch = [](std::string, int, void* user) {
        auto* t = static_cast<Threads*>(user);
        bool stopNow = false;
        {
            std::lock_guard<std::mutex> lock(t->lock);
            t->ids.push_back(std::this_thread::get_id());
            stopNow = !t->stopped;
            t->stopped = true;
        }
        if (!stopNow) return;
        CDoEverythingCenter::Shutdown();
        if (t->fromCallback) EXPECT_TRUE(CDoEverythingCenter::LaunchNoWait("https://example.test/again", nullptr));
    };
    for (const bool fromCallback : {false, true}) {
        SCOPED_TRACE(fromCallback ? "queued by the callback" : "queued afterwards");
        {
            std::lock_guard<std::mutex> lock(threads.lock);
            threads.ids.clear();
            threads.stopped = false;
            threads.fromCallback = fromCallback;
        }
        const size_t launches = recorder.Of("launch").size();
        CDoEverythingCenter::GetInstance()->RegisterCallbackNoticeCompleteLaunchNoWait("stopper", onLaunch, &threads);
        ASSERT_TRUE(CDoEverythingCenter::LaunchNoWait("https://example.test/stop", nullptr));
        ASSERT_TRUE(recorder.WaitFor("launch", launches + 1));
        constexpr size_t kLater = 6;
        for (size_t i = 0; i < kLater; ++i)
            ASSERT_TRUE(CDoEverythingCenter::LaunchNoWait("https://example.test/later" + std::to_string(i), nullptr));
        const size_t expected = launches + 1 + kLater + (fromCallback ? 1 : 0);
        ASSERT_TRUE(recorder.WaitFor("launch", expected));
        CDoEverythingCenter::Shutdown();
        CDoEverythingCenter::GetInstance()->RemoveCallbackNoticeCompleteLaunchNoWait("stopper");
        EXPECT_EQ(recorder.Of("launch").size(), expected) << "each mission ran once";
        std::lock_guard<std::mutex> lock(threads.lock);
        ASSERT_EQ(threads.ids.size(), expected - launches);
        for (size_t i = 2; i < threads.ids.size(); ++i)
            EXPECT_EQ(threads.ids[i], threads.ids[1]) << "one worker after the shutdown, mission " << i;
        if (fromCallback) EXPECT_EQ(threads.ids[1], threads.ids[0]) << "the stopped run went on";
    }
}

TEST_F(TaskWorker, AnAddressFromDataOpensOnlyWhenItIsHttpOrHttps) {
    struct Case {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://example.test/tutorial", true}, {"HTTP://example.test/", true},
        {"file:///etc/passwd", false},           {"/bin/sh", false},
        {"javascript:alert(1)", false},          {"https://", false},
        {"", false},
    };
    size_t n = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(CDoEverythingCenter::LaunchWebAddressNoWait(c.address, nullptr));
        ASSERT_TRUE(recorder.WaitFor("launch", ++n)) << c.address;
        EXPECT_EQ(recorder.Of("launch").back().code, c.opens ? 0 : 1) << c.address;
        EXPECT_EQ(recorder.Of(std::string("open ") + c.address).size(), c.opens ? 1u : 0u) << c.address;
    }
}

TEST_F(TaskWorker, SupportAddressesAreReadOnlyWhenTheyAreWebAddresses) {
    WriteFile(common_test::ProgramFolder() / "Informaiton_Client_Required" / "URLs.ini",
              "[Devices_URLs]\n"
              "Pad_FirmwareUpgradeTutorial_en=https://example.test/pad/en\n"
              "Pad_FirmwareUpgradeTutorial_fr=file:///home/user/.ssh/id_rsa\n"
              "Pad_FirmwareUpgradeTutorial_de=/usr/bin/xterm\n");
    EXPECT_EQ(ReadSupportUrl("Devices_URLs", "Pad_FirmwareUpgradeTutorial_en"), "https://example.test/pad/en");
    EXPECT_EQ(ReadSupportUrl("Devices_URLs", "Pad_FirmwareUpgradeTutorial_fr"), "");
    EXPECT_EQ(ReadSupportUrl("Devices_URLs", "Pad_FirmwareUpgradeTutorial_de", "https://fallback.test/"),
              "https://fallback.test/");
    EXPECT_EQ(ReadSupportUrl("Devices_URLs", "Missing"), "");
    EXPECT_EQ(ReadSupportUrl("Other", "Pad_FirmwareUpgradeTutorial_en"), "");

    EXPECT_FALSE(OpenSupportUrl("Devices_URLs", "Pad_FirmwareUpgradeTutorial_fr", nullptr));
    std::string id;
    ASSERT_TRUE(OpenSupportUrl("Devices_URLs", "Pad_FirmwareUpgradeTutorial_en", &id));
    ASSERT_TRUE(recorder.WaitFor("launch", 1));
    EXPECT_EQ(recorder.Of("launch").at(0).guid, id);
    EXPECT_EQ(recorder.Of("open https://example.test/pad/en").size(), 1u);
}

} // namespace
