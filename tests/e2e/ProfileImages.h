#pragma once
// The simulated controller models the editing runs use, and what a failed comparison of two profile
// images says about where they differ.
#include <cstdint>
#include <string>
#include <vector>

#include "profile/Profile.h"

namespace e2e {

struct stModel {
    const char* name;  // korvane-simulate's
    const char* shown; // the program's
    int protocol;
    size_t size;
};
// The two image forms the editors write: 280 and 484 bytes.
extern const stModel kEditedModels[2];
// A test name's part for the model ("Fenk280").
std::string ModelCaseName(const stModel& model);

// The offsets at which two images differ, for a failure message.
std::string DifferingBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
// The sections whose fields differ, for a failure message.
std::string Differences(const stProfile& a, const stProfile& b);
// The profile an image of that protocol holds, as the program reads it.
stProfile Decoded(const std::vector<uint8_t>& image, int protocol);

} // namespace e2e
