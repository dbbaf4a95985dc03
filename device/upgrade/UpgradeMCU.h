#pragma once
// The BIN step: the controller's main-processor firmware, sent over the controller protocol in 60-byte
// chunks through the device object's upgrade commands.
#include "upgrade/UpgradeThread.h"

class CUpgradeMCU : public CUpgradeThread {
public:
    static constexpr size_t kChunk = 60;
    // The begin command carries the length in 16 bits.
    static constexpr size_t kMaxFileSize = 0xFFFF;

    CUpgradeMCU(HWND hWnd, IUpgradeStepOwner* owner);
    ~CUpgradeMCU() override;

    // The sum of all bytes, modulo 65536.
    static uint16_t Checksum(const uint8_t* data, size_t size);

protected:
    void LoopProcess() override;
};
