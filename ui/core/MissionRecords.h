#pragma once
// The records the two process-wide workers (the task worker and the web-service request worker) queue
// and hand to their callbacks, and the named callback lists both keep.
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <variant>

#include "StaticPubFunc.h"

// Two texts: for an unzip, the archive and the destination folder; for the firmware list, the device
// name and the versions.
struct stStringPair {
    std::string strFirst;
    std::string strSecond;
};

// What a launch opens: a program, document, folder or address, with its parameters (none when empty).
// An address taken from data (an ini file, a server reply) is opened only when it is http or https.
struct stLaunchParam {
    std::string strFile;
    std::string strParameters;
    int nShowCmd = 1;
    bool bAddressFromData = false;
};

// One queued task. The argument is held by value, so every copy of a mission owns its own.
struct stMission {
    std::string strMissionGUID = CStaticPubFunc::CreateGuidString();
    int nMissionType = 0;
    std::variant<std::monostate, stStringPair, stLaunchParam> param;
    std::string strMissionText;
    int64_t llMissionValue = 0;
    bool bMissionResult = false;
};

// A completion callback: the function and the pointer handed back to it as its last argument.
template <typename Pfn> struct stNoticeCompleteCallback {
    Pfn pfn = nullptr;
    void* pUser = nullptr;
};

// Named callbacks, walked in ascending byte order of their names; each call gets its own copies of
// the arguments. The lock is held while the callbacks run, so a removal from another thread waits
// until they have returned.
template <typename... Args> class CNamedCallbackList {
public:
    using Pfn = void (*)(Args..., void* pUser);
    using Entry = stNoticeCompleteCallback<Pfn>;

    // A name already present keeps its first entry: false then.
    bool Register(const std::string& name, Entry entry) {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        return m_entries.emplace(name, entry).second;
    }
    void Remove(const std::string& name) {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_entries.erase(name);
    }
    // Withdraws every entry whose user pointer is pUser.
    void RemoveUser(const void* pUser) {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        for (auto it = m_entries.begin(); it != m_entries.end();)
            it = it->second.pUser == pUser ? m_entries.erase(it) : std::next(it);
    }
    void Notice(const Args&... args) {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->second.pfn) it->second.pfn(args..., it->second.pUser);
    }

private:
    std::recursive_mutex m_lock;
    std::map<std::string, Entry> m_entries;
};

// A callback name of one object: the name and the object's address, so that two live objects of a
// class never share a registration (the second would otherwise hear nothing).
inline std::string InstanceCallbackName(const char* name, const void* instance) {
    char address[2 + 2 * sizeof(void*) + 1];
    std::snprintf(address, sizeof address, "%p", instance);
    return std::string(name) + "@" + address;
}

// The completion notices of one mission kind: the mission id, the result code, then the kind's record.
template <typename... Record> using CNoticeCallbackList = CNamedCallbackList<std::string, int, Record...>;
