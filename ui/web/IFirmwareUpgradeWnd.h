#pragma once
// What a firmware page implements for the downloader it owns. Both calls come on the downloader's
// thread; the records belong to the network library and are valid only during the call.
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
