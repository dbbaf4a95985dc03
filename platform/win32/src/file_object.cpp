#include "file_object.h"

#include <map>
#include <mutex>
#include <unistd.h>
#include <vector>

#include "win32/file.h"

namespace platform::win32::detail {
namespace {
struct Open {
    uint64_t id;
    unsigned access;
    DWORD share;
};

struct ShareTable {
    std::mutex lock;
    std::map<std::pair<dev_t, ino_t>, std::vector<Open>> opens;
    uint64_t nextId = 1;
};

ShareTable& Table() {
    static ShareTable* t = new ShareTable; // handles may still close from exit handlers
    return *t;
}

// The Windows rule: each side's access must be allowed by the other side's share mask.
bool Compatible(unsigned access, DWORD share, const Open& other) {
    if ((access & kShareAccessRead) && !(other.share & FILE_SHARE_READ)) return false;
    if ((access & kShareAccessWrite) && !(other.share & FILE_SHARE_WRITE)) return false;
    if ((access & kShareAccessDelete) && !(other.share & FILE_SHARE_DELETE)) return false;
    if ((other.access & kShareAccessRead) && !(share & FILE_SHARE_READ)) return false;
    if ((other.access & kShareAccessWrite) && !(share & FILE_SHARE_WRITE)) return false;
    if ((other.access & kShareAccessDelete) && !(share & FILE_SHARE_DELETE)) return false;
    return true;
}

bool AllowedLocked(ShareTable& t, dev_t dev, ino_t ino, unsigned access, DWORD share) {
    auto it = t.opens.find({dev, ino});
    if (it == t.opens.end()) return true;
    for (const Open& o : it->second)
        if (!Compatible(access, share, o)) return false;
    return true;
}
} // namespace

FdObject::~FdObject() {
    if (m_fd >= 0) close(m_fd);
}

ShareEntry::~ShareEntry() {
    if (!m_id) return;
    auto& t = Table();
    std::lock_guard g(t.lock);
    auto it = t.opens.find({m_dev, m_ino});
    if (it == t.opens.end()) return;
    auto& list = it->second;
    for (auto o = list.begin(); o != list.end(); ++o)
        if (o->id == m_id) {
            list.erase(o);
            break;
        }
    if (list.empty()) t.opens.erase(it);
}

ShareEntry::ShareEntry(ShareEntry&& other) noexcept
    : m_dev(other.m_dev), m_ino(other.m_ino), m_id(other.m_id) {
    other.m_id = 0;
}

ShareEntry& ShareEntry::operator=(ShareEntry&& other) noexcept {
    if (this != &other) {
        ShareEntry old(std::move(*this));
        m_dev = other.m_dev;
        m_ino = other.m_ino;
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

bool EnterShare(dev_t dev, ino_t ino, unsigned access, DWORD share, ShareEntry& entry) {
    if (!access) return true;
    auto& t = Table();
    uint64_t id;
    {
        std::lock_guard g(t.lock);
        if (!AllowedLocked(t, dev, ino, access, share)) return false;
        id = t.nextId++;
        t.opens[{dev, ino}].push_back({id, access, share});
    }
    entry = ShareEntry(dev, ino, id); // outside the lock: a replaced entry leaves the table itself
    return true;
}

bool ShareAllows(dev_t dev, ino_t ino, unsigned access, DWORD share) {
    auto& t = Table();
    std::lock_guard g(t.lock);
    return AllowedLocked(t, dev, ino, access, share);
}

} // namespace platform::win32::detail
