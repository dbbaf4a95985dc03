#pragma once
// What the classic configuration manager and the modern configuration page share about the
// configurations stored on the web service: the list limit, the decoding of the controller's profile
// report and of listed or imported entries, and whether an entry fits the connected controller.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "profile/ConfigRecords.h"
#include "profile/Profile.h"
#include "profile/PadSetForms.h"
#include "profile/ProfileAdaptor.h"
#include "web/WebResults.h"

// The most configurations a list holds.
constexpr int kMaxStoredConfigs = 15;
// The web service's configuration type of a shared macro, which no configuration list takes.
constexpr int kMacroConfigType = 3;

// The profile image of a controller's profile report, which starts after the reply's header.
template <class Image> Image ImageOfReport(const void* block) {
    constexpr size_t kImageOffset = 4;
    Image image{};
    std::memcpy(&image, static_cast<const uint8_t*>(block) + kImageOffset, sizeof(Image));
    return image;
}

// The profile of a report for its protocol code (0x34 to 0x37); false for another code or no block.
bool DecodeReportedProfile(const void* block, int protocolCode, stProfile& profile);

// The image length a configuration's JSON text declares; 0 when it cannot be read.
int ImageLengthOfJson(const std::string& configJson);
// A listed entry's protocol, from its image length when the service did not record it.
void CompleteProtocol(stConfigInfo& entry);
// A listed entry's profile under its name and id; an image that cannot be read leaves the defaults.
stProfile ProfileOfEntry(const stConfigInfo& entry);

enum class ConfigFit { Fits, OtherProtocol, OtherFirmware };
// How a listed entry fits the connected controller: another protocol cannot be applied, another
// firmware may be if the user accepts it.
ConfigFit FitOfEntry(const stConfigInfo& entry);

// Checks an import by share code and decodes it into a list entry and its profile; the language id of
// the refusal, or null when the entry may be added to the list.
const wchar_t* CheckImportedConfig(int status, const stImportShareConfigResult& result, stConfigInfo& entry,
                                   stProfile& profile);
