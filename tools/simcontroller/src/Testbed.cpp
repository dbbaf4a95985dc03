#include "simcontroller/Testbed.h"

#include <umockdev.h>

namespace simcontroller {

Testbed::Testbed() : m_testbed(umockdev_testbed_new()) {}

Testbed::~Testbed() { g_object_unref(m_testbed); }

std::string Testbed::RootDir() const {
    gchar* dir = umockdev_testbed_get_root_dir(m_testbed);
    std::string root = dir ? dir : "";
    g_free(dir);
    return root;
}

bool Testbed::PreloadActive() { return umockdev_in_mock_environment(); }

uint8_t Testbed::TakeDeviceNumber() {
    const uint8_t number = m_nextDevice;
    m_nextDevice = m_nextDevice == 127 ? 2 : uint8_t(m_nextDevice + 1);
    return number;
}

uint8_t Testbed::TakePort() { return m_nextPort++; }

unsigned Testbed::TakeDiskIndex() { return m_nextDisk++; }

}  // namespace simcontroller
