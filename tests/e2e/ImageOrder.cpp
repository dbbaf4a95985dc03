#include "ImageOrder.h"

#include <algorithm>

#include "models/ProfileWire.h"
#include "profile/PadSetForms.h"

namespace e2e {

std::vector<uint8_t> InTextOrder(const std::vector<uint8_t>& controllerImage, int protocol) {
    std::vector<uint8_t> host = controllerImage;
    if (host.size() != profile_wire::ImageSize(uint8_t(protocol)) ||
        !profile_wire::SwapFields(uint8_t(protocol), host.data(), host.size()))
        return {};
    std::vector<uint8_t> text;
    DispatchPadSetForm(int(host.size()), protocol, [&]<class T>(std::type_identity<T>) {
        T image;
        std::copy(host.begin(), host.end(), PadSetBytes(image).begin());
        text = padset::ToArrayOrder(image);
    });
    return text;
}

} // namespace e2e
