#include "firmware.h"

#include <fstream>
#include <stdexcept>

namespace webservice {

namespace {

constexpr const char* kUrlKeys[] = {"binUrl", "fotUrl", "ufw1Url", "ufw2Url"};

std::string VersionText(const nlohmann::json& versions) {
    return versions.is_string() ? versions.get<std::string>() : std::to_string(versions.get<int64_t>());
}

void Check(const nlohmann::json& entry, size_t index) {
    auto fail = [&](const std::string& what) {
        throw std::runtime_error("firmware entry " + std::to_string(index) + ": " + what);
    };
    if (!entry.is_object()) fail("not an object");
    auto require = [&](const char* key, bool (nlohmann::json::*is)() const noexcept, const char* type) {
        if (!entry.contains(key) || !(entry[key].*is)()) fail(std::string("\"") + key + "\" must be " + type);
    };
    require("id", &nlohmann::json::is_number_integer, "an integer");
    require("deviceId", &nlohmann::json::is_number_integer, "an integer");
    require("createTime", &nlohmann::json::is_number_integer, "an integer");
    require("isPriv", &nlohmann::json::is_boolean, "a boolean");
    for (const char* key : {"deviceName", "releaseDate", "contentCn", "contentEn", "contentJp", "contentKr"})
        require(key, &nlohmann::json::is_string, "a text");
    if (!entry.contains("versions") ||
        !(entry["versions"].is_string() || entry["versions"].is_number_integer()))
        fail("\"versions\" must be a text or an integer");
    if (entry.contains("testSerialNo") && !entry["testSerialNo"].is_string())
        fail("\"testSerialNo\" must be a text");
    for (const char* key : kUrlKeys) {
        if (!entry.contains(key) || entry[key].is_null()) continue;
        if (!entry[key].is_string() || entry[key].get<std::string>().rfind('/', 0) != 0)
            fail(std::string("\"") + key + "\" must be null or a path starting with '/'");
    }
}

} // namespace

FirmwareCatalogue FirmwareCatalogue::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    nlohmann::json entries = nlohmann::json::parse(in, nullptr, false);
    if (!entries.is_array()) throw std::runtime_error(file.string() + " is not a JSON array");
    for (size_t i = 0; i < entries.size(); ++i)
        Check(entries[i], i);
    FirmwareCatalogue catalogue;
    catalogue.m_entries = std::move(entries);
    return catalogue;
}

nlohmann::json FirmwareCatalogue::List(const std::string& device_name, const std::string& versions,
                                       const std::string& file_host_url) const {
    nlohmann::json list = nlohmann::json::array();
    for (const nlohmann::json& entry : m_entries) {
        if (entry["deviceName"] != device_name) continue;
        if (!versions.empty() && VersionText(entry["versions"]) != versions) continue;
        nlohmann::json copy = entry;
        for (const char* key : kUrlKeys)
            if (copy.contains(key) && copy[key].is_string())
                copy[key] = file_host_url + copy[key].get<std::string>();
        list.push_back(std::move(copy));
    }
    return list;
}

nlohmann::json QueryFirmwareList(Context& context, const Members& request) {
    std::string device_name = request.Text("deviceName", limits::kShortText);
    std::string versions = request.Text("versions", limits::kShortText);
    return context.firmware.List(device_name, versions, context.file_host_url);
}

} // namespace webservice
