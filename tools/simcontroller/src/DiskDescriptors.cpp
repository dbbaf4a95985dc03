#include "DiskDescriptors.h"

#include <algorithm>

namespace simcontroller {
namespace {

constexpr uint8_t kDeviceType = 1, kConfigurationType = 2, kStringType = 3, kInterfaceType = 4, kEndpointType = 5;
constexpr uint8_t kBulk = 2;
constexpr uint8_t kMassStorage = 0x08, kScsiTransparent = 0x06, kBulkOnly = 0x50;
constexpr uint16_t kHighSpeedBulkPacket = 512;

void PutLE16(Bytes& out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

Bytes Endpoint(uint8_t address) {
    Bytes out{7, kEndpointType, address, kBulk};
    PutLE16(out, kHighSpeedBulkPacket);
    out.push_back(0);
    return out;
}

}  // namespace

Bytes DiskDeviceDescriptor(const UpgradeDiskSpec& spec) {
    Bytes out{18, kDeviceType};
    PutLE16(out, 0x0200);
    out.insert(out.end(), {0, 0, 0, 64}); // class per interface, 64-byte control endpoint
    PutLE16(out, spec.vendorId);
    PutLE16(out, spec.productId);
    PutLE16(out, spec.bcdDevice);
    out.push_back(spec.manufacturer.empty() ? 0 : 1);
    out.push_back(spec.product.empty() ? 0 : 2);
    out.push_back(0);
    out.push_back(1);
    return out;
}

Bytes DiskConfigurationDescriptor(const UpgradeDiskSpec& spec) {
    const Bytes interface{9, kInterfaceType, spec.interfaceNumber, 0, 2, kMassStorage, kScsiTransparent, kBulkOnly, 0};
    const Bytes in = Endpoint(spec.endpointIn);
    const Bytes out = Endpoint(spec.endpointOut);
    Bytes config{9, kConfigurationType};
    PutLE16(config, uint16_t(9 + interface.size() + in.size() + out.size()));
    config.insert(config.end(), {1, 1, 0, 0x80, 250}); // one interface, value 1, bus powered, 500 mA
    for (const Bytes* part : {&interface, &in, &out}) config.insert(config.end(), part->begin(), part->end());
    return config;
}

std::optional<Bytes> DiskStringDescriptor(const UpgradeDiskSpec& spec, uint8_t index) {
    if (index == 0) return Bytes{4, kStringType, 0x09, 0x04};
    const std::string* text = index == 1 ? &spec.manufacturer : index == 2 ? &spec.product : nullptr;
    if (!text || text->empty()) return std::nullopt;
    Bytes out{uint8_t(2 + 2 * std::min<size_t>(text->size(), 126)), kStringType};
    for (size_t i = 0; i < text->size() && i < 126; ++i) out.insert(out.end(), {uint8_t((*text)[i]), 0});
    return out;
}

Bytes DiskSysfsDescriptors(const UpgradeDiskSpec& spec) {
    Bytes out = DiskDeviceDescriptor(spec);
    Bytes config = DiskConfigurationDescriptor(spec);
    out.insert(out.end(), config.begin(), config.end());
    return out;
}

}  // namespace simcontroller
