#include "Descriptors.h"

#include <algorithm>

namespace simcontroller {
namespace {

constexpr uint8_t kDeviceType = 1, kConfigurationType = 2, kStringType = 3, kInterfaceType = 4,
                  kEndpointType = 5, kHidType = 0x21, kReportType = 0x22;
constexpr uint8_t kInterrupt = 3;
constexpr uint8_t kHidClass = 3;

void PutLE16(Bytes& out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

Bytes Endpoint(const ModelSpec& model, uint8_t address) {
    Bytes out{7, kEndpointType, address, kInterrupt};
    PutLE16(out, uint16_t(std::min<int>(model.reportSize, 64)));
    out.push_back(1);  // polled every frame
    return out;
}

}  // namespace

Bytes DeviceDescriptor(const ModelSpec& model) {
    Bytes out{18, kDeviceType};
    PutLE16(out, 0x0200);
    out.insert(out.end(), {0, 0, 0, 64});  // class per interface, 64-byte control endpoint
    PutLE16(out, model.vendorId);
    PutLE16(out, model.productId);
    PutLE16(out, model.bcdDevice);
    out.push_back(model.manufacturer.empty() ? 0 : 1);
    out.push_back(model.product.empty() ? 0 : 2);
    out.push_back(model.serial.empty() ? 0 : 3);
    out.push_back(1);
    return out;
}

Bytes ReportDescriptor(const ModelSpec& model) {
    if (model.reportDescriptor) return *model.reportDescriptor;
    const auto reportCount = [&](Bytes& out) {
        if (model.reportSize <= 0xFF) {
            out.insert(out.end(), {0x95, uint8_t(model.reportSize)});
        } else {
            out.push_back(0x96);
            PutLE16(out, model.reportSize);
        }
    };
    Bytes out{0x06, uint8_t(model.usagePage), uint8_t(model.usagePage >> 8),  // Usage Page
              0x09, 0x01,                                                     // Usage 1
              0xA1, 0x01,                                                     // Collection (Application)
              0x15, 0x00, 0x26, 0xFF, 0x00,                                   // Logical 0 to 255
              0x75, 0x08};                                                    // Report Size 8
    out.insert(out.end(), {0x09, 0x02});
    reportCount(out);
    out.insert(out.end(), {0x81, 0x02});  // Input (Data, Variable, Absolute)
    out.insert(out.end(), {0x09, 0x03});
    reportCount(out);
    out.insert(out.end(), {0x91, 0x02});  // Output (Data, Variable, Absolute)
    out.push_back(0xC0);                  // End Collection
    return out;
}

Bytes HidDescriptor(const ModelSpec& model) {
    Bytes out{9, kHidType, 0x11, 0x01, 0, 1, kReportType};
    PutLE16(out, uint16_t(ReportDescriptor(model).size()));
    return out;
}

Bytes ConfigurationDescriptor(const ModelSpec& model) {
    Bytes interface{9, kInterfaceType, model.interfaceNumber, 0, 2, kHidClass, 0, 0, 0};
    Bytes hid = HidDescriptor(model);
    Bytes in = Endpoint(model, model.endpointIn);
    Bytes out = Endpoint(model, model.endpointOut);
    const uint16_t total = uint16_t(9 + interface.size() + hid.size() + in.size() + out.size());
    Bytes config{9, kConfigurationType};
    PutLE16(config, total);
    config.insert(config.end(), {1, 1, 0, 0xA0, 50});  // one interface, value 1, bus powered, 100 mA
    for (const Bytes* part : {&interface, &hid, &in, &out}) config.insert(config.end(), part->begin(), part->end());
    return config;
}

std::optional<Bytes> StringDescriptor(const ModelSpec& model, uint8_t index) {
    if (index == 0) return Bytes{4, kStringType, 0x09, 0x04};
    const std::string* text = index == 1 ? &model.manufacturer : index == 2 ? &model.product
                            : index == 3 ? &model.serial : nullptr;
    if (!text || text->empty()) return std::nullopt;
    Bytes out{uint8_t(2 + 2 * std::min<size_t>(text->size(), 126)), kStringType};
    for (size_t i = 0; i < text->size() && i < 126; ++i) out.insert(out.end(), {uint8_t((*text)[i]), 0});
    return out;
}

Bytes SysfsDescriptors(const ModelSpec& model) {
    Bytes out = DeviceDescriptor(model);
    Bytes config = ConfigurationDescriptor(model);
    out.insert(out.end(), config.begin(), config.end());
    return out;
}

}  // namespace simcontroller
