#include "simcontroller/UpgradeDisk.h"

#include "DiskCore.h"

namespace simcontroller {

SimUpgradeDisk::SimUpgradeDisk(Testbed& testbed, UpgradeDiskSpec spec)
    : m_core(std::make_shared<DiskCore>(testbed, std::move(spec))) {
    m_core->Start();
}

SimUpgradeDisk::~SimUpgradeDisk() { m_core->Shutdown(); }

const UpgradeDiskSpec& SimUpgradeDisk::Spec() const { return m_core->Spec(); }
std::string SimUpgradeDisk::DiskNode() const { return m_core->DiskNode(); }
std::string SimUpgradeDisk::DiskSysfsPath() const { return m_core->DiskSysfsPath(); }
std::string SimUpgradeDisk::UsbNode() const { return m_core->UsbNode(); }
std::string SimUpgradeDisk::UsbSysfsPath() const { return m_core->UsbSysfsPath(); }

void SimUpgradeDisk::Script(uint8_t opcode, DiskReaction reaction, int times) {
    m_core->Script(opcode, reaction, times);
}
void SimUpgradeDisk::ClearScripts() { m_core->ClearScripts(); }

void SimUpgradeDisk::Unplug() { m_core->Unplug(); }
void SimUpgradeDisk::Plug() { m_core->Plug(); }
bool SimUpgradeDisk::IsPlugged() const { return m_core->IsPlugged(); }

std::vector<DiskCommand> SimUpgradeDisk::Commands() const { return m_core->Commands(); }
Bytes SimUpgradeDisk::Written() const { return m_core->Written(); }
Bytes SimUpgradeDisk::UfwWritten() const { return m_core->UfwWritten(); }
int SimUpgradeDisk::UfwImagesWritten() const { return m_core->UfwImagesWritten(); }
void SimUpgradeDisk::ClearRecords() { m_core->ClearRecords(); }

bool SimUpgradeDisk::StorageDriverBound() const { return m_core->StorageDriverBound(); }
bool SimUpgradeDisk::InterfaceClaimed() const { return m_core->InterfaceClaimed(); }

}  // namespace simcontroller
