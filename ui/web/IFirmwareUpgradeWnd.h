#pragma once
// What a firmware page implements for the downloader it owns. Both calls come on the thread that made
// the downloader (the page's), never on the pass's; the records belong to the downloader and stay
// valid while it lives and starts no other pass.
#include <vector>

#include "INet.h"

class IFirmwareUpgradeWnd {
public:
    // The number of files the pass will fetch, before the first one.
    virtual void SetUpgradeFileNum(int nNum) = 0;
    // Every file is present; each record's strFileURL now holds the file's local path.
    virtual void ReadyForUpgrade(std::vector<stNetUpgradeFile*>& vFiles) = 0;

protected:
    ~IFirmwareUpgradeWnd() = default;
};
