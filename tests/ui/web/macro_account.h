#pragma once
// The web account's macros as a test sets them up and reads them back: stores one for this computer and
// the connected controller straight on the stand-in, or lists them, waiting (pumping the test's thread)
// for its own answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "core/Global.h"
#include "profile/ProfileAdaptor.h"
#include "test_window.h"
#include "web/MacAddress.h"
#include "web/WebServiceAccessCenter.h"

namespace web_test {

// A stored macro as the service lists it, with one step of these keys (macro key codes).
struct stStoredMacro {
    std::string name;
    int runKey = 23;
    int isRepeat = 0;
    int repeatTime = 100;
    int inUse = 0;
    std::vector<uint8_t> keys = {};
};

class MacroAccount {
public:
    explicit MacroAccount(int patienceMs) : m_patienceMs(patienceMs) {
        CWebServiceAccessCenter::GetInstance()->RegisterCallbackNoticeCompleteAddMacro(
            "zz-macro-account-" + std::to_string(reinterpret_cast<uintptr_t>(this)), {&OnAdd, this});
        CWebServiceAccessCenter::GetInstance()->RegisterCallbackNoticeCompleteGetMacroList(
            "zz-macro-account-" + std::to_string(reinterpret_cast<uintptr_t>(this)), {&OnList, this});
    }
    ~MacroAccount() { CWebServiceAccessCenter::GetInstance()->RemoveCallbacksOf(this); }
    MacroAccount(const MacroAccount&) = delete;
    MacroAccount& operator=(const MacroAccount&) = delete;

    void Store(const stStoredMacro& stored) {
        stAddMacroParam request;
        request.phoneUuid = CMacAddress::GetMacAddressEx();
        request.devUuid = CGlobal::GetInstance()->GetDeviceUUID();
        request.macroName = stored.name;
        request.runKey = stored.runKey;
        request.runKeyName = "M" + std::to_string(stored.runKey - 22);
        request.isRepeat = stored.isRepeat;
        request.repeatTime = stored.repeatTime;
        request.inUse = stored.inUse;
        stMacroProfile steps;
        stMacroStep& step = steps.lstSteps.front();
        // A step holds at most eight keys.
        step.nKeyCount = uint8_t(std::min(stored.keys.size(), size_t(kMacroStepKeyCount)));
        for (size_t i = 0; i < step.nKeyCount; ++i)
            step.keys[i] = stored.keys[i];
        ASSERT_TRUE(CProfileAdaptor::Convert2MacroJson(&steps, &request.macroJson));
        std::string mine;
        {
            // Queued under the lock, so that the answer cannot come before its id is kept.
            std::lock_guard<std::mutex> lock(m_lock);
            CWebServiceAccessCenter::AddMacro(request, m_addGuid);
            mine = m_addGuid;
        }
        ASSERT_TRUE(testwin::PumpUntil(
            [&] {
                std::lock_guard<std::mutex> lock(m_lock);
                return m_addDone == mine;
            },
            m_patienceMs));
    }

    // What the service holds for this computer and controller.
    stMacroListInfo List() {
        std::string mine;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            CWebServiceAccessCenter::GetMacroList(CMacAddress::GetMacAddressEx(),
                                                  CGlobal::GetInstance()->GetDeviceUUID(), m_listGuid);
            mine = m_listGuid;
        }
        EXPECT_TRUE(testwin::PumpUntil(
            [&] {
                std::lock_guard<std::mutex> lock(m_lock);
                return m_listDone == mine;
            },
            m_patienceMs));
        std::lock_guard<std::mutex> lock(m_lock);
        return m_list;
    }
    // The stored macro of a name; an empty record (id 0) when none has it.
    stMacroInfo Find(const std::string& name) {
        for (const stMacroInfo& listed : List().macroList)
            if (listed.macroName == name) return listed;
        return {};
    }

private:
    static void OnList(std::string guid, int, stMacroListInfo info, void* user) {
        auto* self = static_cast<MacroAccount*>(user);
        std::lock_guard<std::mutex> lock(self->m_lock);
        if (guid != self->m_listGuid) return;
        self->m_list = std::move(info);
        self->m_listDone = guid;
    }
    static void OnAdd(std::string guid, int, stAddMacroResult, void* user) {
        auto* self = static_cast<MacroAccount*>(user);
        std::lock_guard<std::mutex> lock(self->m_lock);
        if (guid == self->m_addGuid) self->m_addDone = guid;
    }

    int m_patienceMs;
    std::mutex m_lock;
    std::string m_addGuid, m_addDone, m_listGuid, m_listDone;
    stMacroListInfo m_list;
};

} // namespace web_test
