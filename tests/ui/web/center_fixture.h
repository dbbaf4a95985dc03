#pragma once
// The stand-in web service in-process on free loopback ports with the client pointed at it, and a
// recorder of the completion callbacks the worker calls. The worker is process-wide and ends for good
// at the test's end (so that no callback outlives its recorder): CTest runs each test in a process of
// its own.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TempDir.h"
#include "stand_in.h"
#include "web/WebServiceAccessCenter.h"

namespace web_test {

struct Notice {
    std::string kind;
    std::string guid;
    int result;
    std::string detail; // what the test takes from the record
};

class Recorder {
public:
    void Add(Notice notice) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_notices.push_back(std::move(notice));
        m_changed.notify_all();
    }
    // The notices once there are `count` of them; fails the test after a generous wait.
    std::vector<Notice> WaitFor(size_t count) {
        std::unique_lock<std::mutex> lock(m_lock);
        bool reached =
            m_changed.wait_for(lock, std::chrono::seconds(90), [&] { return m_notices.size() >= count; });
        EXPECT_TRUE(reached) << "only " << m_notices.size() << " of " << count << " notices arrived";
        return m_notices;
    }
    std::vector<Notice> Now() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_notices;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Notice> m_notices;
};

class CenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server = StartStandIn(m_dir.path());
        m_center = CWebServiceAccessCenter::GetInstance();
        ASSERT_NE(m_center, nullptr);
    }
    void TearDown() override {
        CWebServiceAccessCenter::Shutdown();
        m_server->Stop();
        web_service::ResetHosts();
    }

    testing_support::TempDir m_dir;
    std::unique_ptr<webservice::Server> m_server;
    CWebServiceAccessCenter* m_center = nullptr;
    Recorder m_recorder;
};

} // namespace web_test
