#pragma once
// How a device object hands a firmware upgrade to its owner: the files it chose, grouped into steps in
// the order they are to run.
#include <cstdint>
#include <utility>
#include <vector>

#include "UpgradeFileInfo.h"

// One step per file type, in the order appended; the pointers point into the caller's array, which the
// launcher copies from in PrepareUpgradeSteps.
using UpgradeStepList = std::vector<std::pair<int32_t, std::vector<UpgradeFileInfo*>>>;

// The device objects' owner, which runs the upgrade steps.
class IUpgradeLauncher {
public:
    virtual void PrepareUpgradeSteps(const UpgradeStepList& steps) = 0;
    virtual bool LaunchUpgrade() = 0;

protected:
    ~IUpgradeLauncher() = default;
};

// For each type in order, the first file of that type becomes one step; a type without a file adds
// none. Each file visited on the way is logged. Nothing for a null array or a count below 1.
UpgradeStepList GroupUpgradeFiles(UpgradeFileInfo* files, int32_t count, const std::vector<int32_t>& typeOrder);

// Every file of the array logged, as the device objects log what they were given.
void LogUpgradeFiles(const UpgradeFileInfo* files, int32_t count);
