#pragma once
// A umockdev test bed: an emulated sysfs and /dev for this process (the program must run with
// libumockdev-preload). Controllers are attached to it; it must outlive them.
#include <cstdint>
#include <mutex>
#include <string>

typedef struct _UMockdevTestbed UMockdevTestbed;

namespace simcontroller {

class Testbed {
public:
    Testbed();
    ~Testbed();
    Testbed(const Testbed&) = delete;
    Testbed& operator=(const Testbed&) = delete;

    UMockdevTestbed* Handle() const { return m_testbed; }
    std::string RootDir() const;
    // Whether the process runs with the umockdev preload library, without which nothing is emulated.
    static bool PreloadActive();

private:
    friend class Core;
    friend class DiskCore;
    friend class SimGamePad;
    // The next free USB address on bus 1 and port on its root hub.
    uint8_t TakeDeviceNumber();
    uint8_t TakePort();
    // The next disk: 0 for sdb, 1 for sdc …
    unsigned TakeDiskIndex();
    std::mutex& Lock() { return m_lock; }

    UMockdevTestbed* m_testbed = nullptr;
    std::mutex m_lock;
    uint8_t m_nextDevice = 2;
    uint8_t m_nextPort = 1;
    unsigned m_nextDisk = 0;
};

}  // namespace simcontroller
