#include "web/UpgradeFiles.h"

#include <algorithm>
#include <cwctype>
#include <string>

std::vector<UpgradeFileInfo> BuildUpgradeFileInfos(const std::vector<stNetUpgradeFile*>& vFiles) {
    std::vector<UpgradeFileInfo> infos;
    for (const stNetUpgradeFile* file : vFiles) {
        if (!file) return {};
        std::wstring type(file->strFileType, wcsnlen(file->strFileType, std::size(file->strFileType)));
        for (wchar_t& c : type) c = static_cast<wchar_t>(std::towlower(c));
        UpgradeFileInfo info{};
        if (type == L"bin") {
            info.file_type = UPGRADE_FILE_BIN;
            info.ufw_type = -1;
        } else if (type == L"fot") {
            info.file_type = UPGRADE_FILE_FOT;
            info.ufw_type = -1;
        } else if (type == L"ufw" && (file->nChipType == 1 || file->nChipType == 2)) {
            info.file_type = UPGRADE_FILE_UFW;
            info.ufw_type = file->nChipType;
        } else {
            return {};
        }
        const size_t n = std::min(wcsnlen(file->strFileURL, std::size(file->strFileURL)), std::size(info.strFilePath) - 1);
        std::copy_n(file->strFileURL, n, info.strFilePath);
        infos.push_back(info);
    }
    return infos;
}

int UpgradeOverallPercent(WPARAM wParam, LPARAM lParam, int nFileNum, int nSteps) {
    const int index = static_cast<int>(lParam & 0xFFFF);
    const int count = ((lParam >> 16) & 0xFFFF) == 0 ? nFileNum : nSteps;
    if (count <= 0 || index < 1 || index > count) return -1;
    const float overall = static_cast<float>(index - 1) / count * 100.0f + static_cast<float>(wParam) / count;
    return std::clamp(static_cast<int>(overall), 0, 100);
}
