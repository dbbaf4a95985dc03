#include "device_sysfs.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fstream>

namespace platform::win32 {

std::vector<std::string> BlockDeviceNames() {
    std::vector<std::string> names;
    DIR* dir = opendir("/sys/block");
    if (!dir) return names;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string SysfsRealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string SysfsAttribute(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

} // namespace platform::win32

namespace platform::win32::detail {

bool HasDiskBelow(const std::string& device) {
    if (device.empty()) return false;
    const std::string prefix = device + "/";
    for (const auto& name : BlockDeviceNames()) {
        if (SysfsRealPath("/sys/block/" + name).rfind(prefix, 0) == 0) return true;
    }
    return false;
}

} // namespace platform::win32::detail
