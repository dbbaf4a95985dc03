#include "simcontroller/SimController.h"

#include "Core.h"
#include "Wire.h"

#include <stdexcept>

namespace simcontroller {

SimController::SimController(Testbed& testbed, ModelSpec model)
    : m_core(std::make_shared<Core>(testbed, std::move(model))) {
    m_core->Start();
}

SimController::~SimController() { m_core->Shutdown(); }

const ModelSpec& SimController::Model() const { return m_core->Model(); }
std::string SimController::DeviceNode() const { return m_core->DeviceNode(); }
std::string SimController::SysfsPath() const { return m_core->SysfsPath(); }

void SimController::Script(uint8_t command, Reaction reaction, int times) {
    m_core->Script(command, std::move(reaction), times);
}
void SimController::ClearScripts() { m_core->ClearScripts(); }
void SimController::OnCommand(uint8_t command, std::function<void(const Bytes& packet)> observer) {
    m_core->OnCommand(command, std::move(observer));
}

void SimController::SetVendorControl(VendorControl handler) { m_core->SetVendorControl(std::move(handler)); }

void SimController::SendPacket(const Bytes& packet, milliseconds delay) {
    m_core->SendReports(wire::ToReports(packet, m_core->Model().reportSize), delay);
}
void SimController::SendReports(const std::vector<Bytes>& reports, milliseconds delay) {
    m_core->SendReports(reports, delay);
}

void SimController::Unplug() { m_core->Unplug(); }
void SimController::Plug() { m_core->Plug(); }
bool SimController::IsPlugged() const { return m_core->IsPlugged(); }

std::vector<HostFrame> SimController::ReceivedFrames() const { return m_core->ReceivedFrames(); }
std::vector<Bytes> SimController::ReceivedCommands() const { return m_core->ReceivedCommands(); }
std::vector<TrafficEntry> SimController::Traffic() const { return m_core->Traffic(); }
bool SimController::WaitForCommands(size_t count, milliseconds timeout) const {
    return m_core->WaitForCommands(count, timeout);
}
bool SimController::WaitForTraffic(size_t count, milliseconds timeout) const {
    return m_core->WaitForTraffic(count, timeout);
}
bool SimController::WaitForHostRead(milliseconds timeout) const { return m_core->WaitForHostRead(timeout); }
void SimController::ClearRecords() { m_core->ClearRecords(); }

bool SimController::InterfaceClaimed() const { return m_core->InterfaceClaimed(); }
bool SimController::KernelDriverBound() const { return m_core->KernelDriverBound(); }
bool SimController::EndpointHalted(uint8_t endpoint) const { return m_core->EndpointHalted(endpoint); }

Bytes SimController::Profile() const { return m_core->Profile(); }
void SimController::SetProfile(const Bytes& image) { m_core->SetProfile(image); }
std::string SimController::ProfileImageFault(const ModelSpec& model, const Bytes& image) {
    return Firmware::ImageFault(model, image);
}
void SimController::LoadProfile(const Bytes& image) {
    if (const std::string fault = ProfileImageFault(Model(), image); !fault.empty())
        throw std::invalid_argument("not a stored profile: " + fault);
    m_core->LoadProfile(image);
}
Bytes SimController::SavedProfile() const { return m_core->SavedProfile(); }
Bytes SimController::MacroSlot(uint8_t index) const { return m_core->MacroSlot(index); }
Bytes SimController::UpgradeData() const { return m_core->UpgradeData(); }
Bytes SimController::Setting(uint8_t command) const { return m_core->Setting(command); }
std::vector<uint8_t> SimController::SettingCommands() { return Firmware::SettingCommands(); }
void SimController::SetSetting(uint8_t command, const Bytes& params) { m_core->SetSetting(command, params); }
uint8_t SimController::UsbSwitchStatus() const { return m_core->UsbSwitchStatus(); }
std::optional<Bytes> SimController::MacroRecording() const { return m_core->MacroRecording(); }

Bytes SimController::ShortPacket(uint8_t command, const Bytes& params) { return wire::ShortPacket(command, params); }
Bytes SimController::LongPacket(uint8_t command, const Bytes& payload) { return wire::LongPacket(command, payload); }

}  // namespace simcontroller
