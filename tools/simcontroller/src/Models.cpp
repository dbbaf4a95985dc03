#include "simcontroller/Model.h"

namespace simcontroller {
namespace {

ModelSpec Controller(std::string name, uint16_t vid, uint16_t pid, std::string mark, ModeReplyForm form,
                     std::array<uint8_t, 3> version, uint8_t kvzr, uint16_t profileSize, uint8_t switchReply,
                     uint8_t uuidSeed) {
    ModelSpec model;
    model.name = name;
    model.vendorId = vid;
    model.productId = pid;
    model.manufacturer = "Vexo";
    model.product = name + " Controller";
    model.mark = std::move(mark);
    model.modeReply = form;
    model.version = version;
    model.kvzrVersion = kvzr;
    model.profileSize = profileSize;
    // Board, profile and macro definition lengths, as the 0xD3 reply gives them.
    model.profilePartLengths = {16, profileSize, model.macroSlotSize};
    model.usbSwitchReplyLength = switchReply;
    for (size_t i = 0; i < model.uuid.size(); ++i) model.uuid[i] = uint8_t(uuidSeed + 0x11 * i);
    return model;
}

ModelSpec SwitchingConnection(ModelSpec model) {
    model.switchesConnection = true;
    return model;
}

}  // namespace

const std::vector<ModelSpec>& KnownModels() {
    static const std::vector<ModelSpec> models = {
        Controller("Vandrel", 0x413D, 0x2114, "VQ-WQZ8", ModeReplyForm::Short16, {0x21, 0x00, 0}, 0x37, 484, 7, 0x0A),
        // Its connection switch answers A5 05 F7; its version has the six digits of the long form.
        SwitchingConnection(Controller("Torvy2", 0x413D, 0x2104, "VQ-KQ7L", ModeReplyForm::Long19, {0x01, 0x02, 0x03},
                                       0x37, 484, 5, 0x1B)),
        Controller("Fenk", 0x057E, 0x2009, "VQ-FENK", ModeReplyForm::Short16, {0x01, 0x05, 0}, 0x36, 280, 7, 0x2C),
        Controller("Ambriel2 SE", 0x054C, 0x05C4, "VQ-AMBREL", ModeReplyForm::Short16, {0x02, 0x10, 0}, 0x35, 240, 7, 0x3D),
        Controller("FenkHall", 0x054C, 0x0DF2, "VQ-FENK_L", ModeReplyForm::Short16, {0x31, 0x00, 0}, 0x37, 484, 7, 0x4E),
        Controller("Ambriel2 Pro", 0x412D, 0x2104, "VQ-Nv4pro", ModeReplyForm::Short16, {0x01, 0x01, 0}, 0x34, 240, 7, 0x5F),
    };
    return models;
}

std::optional<ModelSpec> ModelByUsbId(uint16_t vendorId, uint16_t productId) {
    for (const ModelSpec& model : KnownModels())
        if (model.vendorId == vendorId && model.productId == productId) return model;
    return std::nullopt;
}

}  // namespace simcontroller
