#pragma once
// The web account's configurations as a test sets them up and reads them back: stores one for this
// computer and the connected controller straight on the stand-in, and lists what the stand-in holds,
// each waiting (pumping the test's thread) for its own answer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <string>

#include "core/Global.h"
#include "profile/ProfileAdaptor.h"
#include "test_window.h"
#include "web/MacAddress.h"
#include "web/WebServiceAccessCenter.h"

namespace web_test {

class ConfigAccount {
public:
    explicit ConfigAccount(int patienceMs) : m_patienceMs(patienceMs) {
        CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance();
        center->RegisterCallbackNoticeCompleteGetConfigList(Name(), {&OnList, this});
        center->RegisterCallbackNoticeCompleteAddConfig(Name(), {&OnAdd, this});
    }
    ~ConfigAccount() { CWebServiceAccessCenter::GetInstance()->RemoveCallbacksOf(this); }
    ConfigAccount(const ConfigAccount&) = delete;
    ConfigAccount& operator=(const ConfigAccount&) = delete;

    void Store(const std::string& name, const stProfile& profile, const std::string& firmware, int kvzr) {
        std::string json;
        ASSERT_TRUE(CProfileAdaptor::GetInstance()->Convert2BaseProfileBytesJson(&profile, &json));
        Await(m_addGuid, m_addDone, [&] {
            CWebServiceAccessCenter::AddConfig(CMacAddress::GetMacAddressEx(), CGlobal::GetInstance()->GetDeviceUUID(),
                                               name, json, firmware, kvzr, m_addGuid, 1);
        });
    }
    stConfigListInfo List() {
        Await(m_listGuid, m_listDone, [&] {
            CWebServiceAccessCenter::GetConfigList(CMacAddress::GetMacAddressEx(),
                                                   CGlobal::GetInstance()->GetDeviceUUID(), "", m_listGuid, 1);
        });
        std::lock_guard<std::mutex> lock(m_lock);
        return m_list;
    }

private:
    std::string Name() const { return "zz-config-account-" + std::to_string(reinterpret_cast<uintptr_t>(this)); }
    // Queues under the lock, so that the answer cannot come before its id is kept.
    template <class Queue> void Await(std::string& guid, std::string& done, Queue&& queue) {
        std::string mine;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            queue();
            mine = guid;
        }
        ASSERT_TRUE(testwin::PumpUntil(
            [&] {
                std::lock_guard<std::mutex> lock(m_lock);
                return done == mine;
            },
            m_patienceMs));
    }
    static void OnList(std::string guid, int, stConfigListInfo info, void* user) {
        auto* self = static_cast<ConfigAccount*>(user);
        std::lock_guard<std::mutex> lock(self->m_lock);
        if (guid != self->m_listGuid) return;
        self->m_list = std::move(info);
        self->m_listDone = guid;
    }
    static void OnAdd(std::string guid, int, stAddConfigResult, void* user) {
        auto* self = static_cast<ConfigAccount*>(user);
        std::lock_guard<std::mutex> lock(self->m_lock);
        if (guid == self->m_addGuid) self->m_addDone = guid;
    }

    const int m_patienceMs;
    std::mutex m_lock;
    std::string m_listGuid, m_listDone, m_addGuid, m_addDone;
    stConfigListInfo m_list;
};

// The controller's profile as decoded from its 484-byte image.
inline stProfile DecodedV37(const std::vector<uint8_t>& image) {
    gamepad_set_484_v37_t set{};
    EXPECT_EQ(image.size(), sizeof(set));
    std::memcpy(&set, image.data(), std::min(image.size(), sizeof(set)));
    stProfile profile;
    CProfileAdaptor::ExtractFromPadSet_484_v37(set, profile);
    return profile;
}

} // namespace web_test
