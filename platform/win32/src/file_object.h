#pragma once
// Descriptor-backed handle objects and the in-process table of share modes.
#include <cstdint>
#include <sys/types.h>
#include <utility>

#include "handles.h"

namespace platform::win32::detail {

// Any object whose handle is a descriptor (files here; devices and pipes may derive from it too, so that
// ReadFile, WriteFile and the pointer functions work on them). Owns the descriptor.
class FdObject : public KernelObject {
public:
    FdObject(int fd, bool canRead, bool canWrite) : m_fd(fd), m_canRead(canRead), m_canWrite(canWrite) {}
    ~FdObject() override;
    FdObject(const FdObject&) = delete;
    FdObject& operator=(const FdObject&) = delete;

    int Fd() const { return m_fd; }
    bool CanRead() const { return m_canRead; }
    bool CanWrite() const { return m_canWrite; }

private:
    int m_fd;
    bool m_canRead;
    bool m_canWrite;
};

// What an open does with a file, for the share check.
enum ShareAccess : unsigned { kShareAccessRead = 1, kShareAccessWrite = 2, kShareAccessDelete = 4 };

// One open's place in the share table; leaves it when destroyed.
class ShareEntry {
public:
    ShareEntry() = default;
    ShareEntry(dev_t dev, ino_t ino, uint64_t id) : m_dev(dev), m_ino(ino), m_id(id) {}
    ~ShareEntry();
    ShareEntry(ShareEntry&& other) noexcept;
    ShareEntry& operator=(ShareEntry&& other) noexcept;
    ShareEntry(const ShareEntry&) = delete;
    ShareEntry& operator=(const ShareEntry&) = delete;

private:
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    uint64_t m_id = 0; // 0: not in the table
};

// Enters an open of (dev, ino) with its access (ShareAccess bits) and FILE_SHARE_* mask; false when an
// open already there conflicts. Opens without read, write or delete access take no part.
bool EnterShare(dev_t dev, ino_t ino, unsigned access, DWORD share, ShareEntry& entry);
// True when an operation with this access and share mask would not conflict (delete, copy, move).
bool ShareAllows(dev_t dev, ino_t ino, unsigned access, DWORD share);

class FileObject : public FdObject {
public:
    FileObject(int fd, bool canRead, bool canWrite, ShareEntry share)
        : FdObject(fd, canRead, canWrite), m_share(std::move(share)) {}

private:
    ShareEntry m_share; // destroyed before the descriptor closes
};

} // namespace platform::win32::detail
