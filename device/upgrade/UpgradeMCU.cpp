#include "upgrade/UpgradeMCU.h"

#include "DeviceTypes.h"
#include "Log.h"
#include "upgrade/UpgradeErrors.h"

CUpgradeMCU::CUpgradeMCU(HWND hWnd, IUpgradeStepOwner* owner) : CUpgradeThread(hWnd, owner) {}

CUpgradeMCU::~CUpgradeMCU() {
    Join();
}

uint16_t CUpgradeMCU::Checksum(const uint8_t* data, size_t size) {
    LogPrintfA("%s: pData(0x%08X), size(%d)", "CUpgradeMCU::Checksum", data, int(size));
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += data[i];
    const uint16_t result = uint16_t(sum & 0xFFFF);
    LogPrintfA("%s: return %d", "CUpgradeMCU::Checksum", int(result));
    return result;
}

void CUpgradeMCU::LoopProcess() {
    static const char kWhere[] = "CUpgradeMCU::LoopProcess";
    LogPrintfW(L"固件升级MCU文件线程");
    LogPrintfA("Upgrade MCU file to device thread");
    SetStatus(L"开始升级MCU...");
    LogPrintfW(L"m_file->strFilePath(%s)", m_file ? m_file->strFilePath : L"");

    std::vector<uint8_t> data;
    uint32_t error = 0;
    if (!ReadStepFile(data, error)) {
        ReportFailure(kWhere, __LINE__, error);
        return;
    }
    const size_t size = data.size();
    const size_t chunks = size / kChunk;
    const size_t divisor = chunks + 1;
    const int32_t model = m_pDev ? m_pDev->GetVexoDevType() : 0;
    LogPrintfA("%s %d : m_pDevice->GetVexoDevType(%d)", kWhere, __LINE__, model);
    const DWORD interval = model == VEXO_AMBRIEL2_PRO ? 128 : 10;
    LogPrintfA("%s %d : nInterval(%d)", kWhere, __LINE__, int(interval));

    bool ok = true;
    if (size > 0) {
        // The controller is told the length in 16 bits: a longer file is refused before it starts.
        ok = m_pDev && size <= kMaxFileSize && m_pDev->StartUpgradeMCU(Checksum(data.data(), size), uint32_t(size));
        for (size_t i = 0; ok && i < chunks; ++i) {
            ok = m_pDev->TransferUpgradeData(data.data() + kChunk * i, uint32_t(kChunk));
            if (!ok) break;
            SendProgress(int((100 * i) / divisor));
            ok = Pause(interval);
        }
        if (ok && size % kChunk != 0) {
            ok = m_pDev->TransferUpgradeData(data.data() + kChunk * chunks, uint32_t(size - kChunk * chunks)) &&
                 Pause(interval);
        }
        ok = ok && m_pDev->StopUpgradeMCU();
    }
    if (ok) {
        SetStatus(L"升级MCU成功!");
        if (m_pMgr) m_pMgr->ReadyForNextUpgradeStep();
        return;
    }
    SetStatus(L"升级MCU失败!");
    ReportFailure(kWhere, __LINE__, UPGRADE_ERR_BIN_FAILED);
}
