#pragma once
// What the firmware pages share between the downloader and the device upgrade: the device library's
// file entries built from the downloaded records, and the one progress bar over files then steps.
#include <vector>

#include "INet.h"
#include "UpgradeFileInfo.h"

// One entry per record, in order: "bin" 0/-1, "fot" 1/-1, "ufw" 2 with the record's chip type. A
// record of another type refuses the whole list (empty result): an upgrade without one of its files
// would write a partial firmware.
std::vector<UpgradeFileInfo> BuildUpgradeFileInfos(const std::vector<stNetUpgradeFile*>& vFiles);

// The overall percentage of a progress message. The downloader sends lParam = the file number from 1;
// the device library sends 0x10000 plus the step number from 1: each file, then each step, takes an
// equal share. A count of 0 or a number outside 1..count gives -1 (not shown).
int UpgradeOverallPercent(WPARAM wParam, LPARAM lParam, int nFileNum, int nSteps);
