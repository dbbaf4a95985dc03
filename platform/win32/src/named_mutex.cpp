#include "named_mutex.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

#include "handles.h"
#include "private_folder.h"
#include "win32/errors.h"

namespace platform::win32::detail {
namespace {

class NamedMutexObject : public KernelObject {
public:
    explicit NamedMutexObject(int fd) : m_fd(fd) {}
    ~NamedMutexObject() override { close(m_fd); }

private:
    int m_fd;
};

// Names may hold any character; keep file names to a safe alphabet.
std::string EscapeName(LPCWSTR name) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (; *name; ++name) {
        uint32_t c = static_cast<uint32_t>(*name);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            for (int shift = 20; shift >= 0; shift -= 4) out += hex[(c >> shift) & 0xF];
        }
    }
    return out;
}

} // namespace

HANDLE CreateNamedMutex(LPCWSTR name) {
    std::string runtime = RuntimeFolder();
    if (runtime.empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    std::string folder = runtime + "/win32-mutex";
    if (!EnsurePrivateFolder(folder)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    std::string path = folder + "/" + EscapeName(name);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        SetLastErrorFromErrno(errno);
        return nullptr;
    }
    bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    HANDLE h = Insert(std::make_shared<NamedMutexObject>(fd));
    SetLastError(held ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

} // namespace platform::win32::detail
