#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "context.h"
#include "members.h"

namespace webservice {

// The firmware list of the data folder (firmware.json): entries in the members of the list reply,
// with file addresses as paths on the file host.
class FirmwareCatalogue {
public:
    // Reads and checks the file; throws std::runtime_error naming the first fault.
    static FirmwareCatalogue Load(const std::filesystem::path& file);

    // The entries of a model, of one version when `versions` is not empty, in catalogue order (oldest
    // first), their addresses made absolute on `file_host_url`.
    nlohmann::json List(const std::string& device_name, const std::string& versions,
                        const std::string& file_host_url) const;

private:
    nlohmann::json m_entries = nlohmann::json::array();
};

// "/dev/queryFirewareList".
nlohmann::json QueryFirmwareList(Context& context, const Members& request);

} // namespace webservice
