#include "models/UpgradeSteps.h"

#include "Log.h"

namespace {

void LogFile(const UpgradeFileInfo* files, int32_t i) {
    LogPrintfW(L"files[%d].file_type(%d), files[%d].ufw_type(%d), files[%d].strFilePath(%s)", i,
               files[i].file_type, i, files[i].ufw_type, i, files[i].strFilePath);
}

} // namespace

UpgradeStepList GroupUpgradeFiles(UpgradeFileInfo* files, int32_t count, const std::vector<int32_t>& typeOrder) {
    UpgradeStepList steps;
    if (!files || count < 1) return steps;
    for (int32_t type : typeOrder) {
        for (int32_t i = 0; i < count; ++i) {
            LogFile(files, i);
            if (files[i].file_type == type) {
                steps.push_back({type, {&files[i]}});
                break;
            }
        }
    }
    return steps;
}

void LogUpgradeFiles(const UpgradeFileInfo* files, int32_t count) {
    if (!files) return;
    for (int32_t i = 0; i < count; ++i)
        LogFile(files, i);
}
