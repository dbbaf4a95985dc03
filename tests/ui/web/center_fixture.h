#pragma once
// The stand-in web service in-process on free loopback ports with the client pointed at it, and a
// recorder of the completion callbacks the workers call. The workers are process-wide: each test
// starts them afresh and stops them at its end, and every callback registered for an object of the
// test is withdrawn before the object goes, so that the cases also pass one after another in one
// process.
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

// Withdraws every callback registered for the object when it goes: declared right after the object.
class CallbacksOf {
public:
    explicit CallbacksOf(const void* user) : m_user(user) {}
    ~CallbacksOf() { CWebServiceAccessCenter::GetInstance()->RemoveCallbacksOf(m_user); }
    CallbacksOf(const CallbacksOf&) = delete;
    CallbacksOf& operator=(const CallbacksOf&) = delete;

private:
    const void* m_user;
};

class CenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server = StartStandIn(m_dir.path());
        CWebServiceAccessCenter::Restart();
        m_center = CWebServiceAccessCenter::GetInstance();
        ASSERT_NE(m_center, nullptr);
    }
    void TearDown() override {
        CWebServiceAccessCenter::Shutdown();
        m_center->RemoveCallbacksOf(&m_recorder);
        CWebServiceAccessCenter::SetMainWindow(nullptr);
        m_server->Stop();
        web_service::ResetHosts();
    }

    testing_support::TempDir m_dir;
    std::unique_ptr<webservice::Server> m_server;
    CWebServiceAccessCenter* m_center = nullptr;
    Recorder m_recorder;
};

} // namespace web_test
