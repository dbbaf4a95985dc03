#include "ProfileImages.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "profile/ProfileAdaptor.h"

namespace e2e {

const stModel kEditedModels[2] = {{"Fenk", "Fenk", 0x36, 280}, {"FenkHall", "Fenk Hall", 0x37, 484}};

std::string ModelCaseName(const stModel& model) {
    return std::string(model.name) + std::to_string(model.size);
}

std::string DifferingBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::string at;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) at += std::to_string(i) + " ";
    return at;
}

std::string Differences(const stProfile& a, const stProfile& b) {
    std::string sections;
    if (!(a.motion == b.motion)) sections += "motion ";
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j)
            if (!(a.joystick[i].curve[j] == b.joystick[i].curve[j]))
                sections += "stick" + std::to_string(i) + ".slot" + std::to_string(j) + " ";
        if (!(a.joystick[i] == b.joystick[i])) sections += "stick" + std::to_string(i) + " ";
        if (!(a.trigger[i] == b.trigger[i])) sections += "trigger" + std::to_string(i) + " ";
    }
    for (size_t i = 0; i < std::size(a.keymap); ++i)
        if (!(a.keymap[i] == b.keymap[i])) sections += "key" + std::to_string(i) + " ";
    return sections.empty() ? "elsewhere" : sections;
}

stProfile Decoded(const std::vector<uint8_t>& image, int protocol) {
    stConfigInfo config;
    config.configJson = nlohmann::json(image).dump();
    config.kvzrVersionNumber = protocol;
    stProfile profile;
    EXPECT_TRUE(CProfileAdaptor::GetInstance()->Convert2AppBaseProfile(config, &profile))
        << "an image the program cannot read";
    return profile;
}

} // namespace e2e
