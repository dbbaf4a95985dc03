// The firmware upgrade: the hand-over of the files to the owner, and the controller's own upgrade
// commands that the upgrade steps use.
#include "models/DeviceVorbo.h"

#include "Log.h"
#include "models/DeviceVorboExchange.h"
#include "protocol/Parsers.h"

using vorbo::Exchange;

bool CDeviceVorbo::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceVorbo::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_BIN, UPGRADE_FILE_FOT, UPGRADE_FILE_UFW});
}

bool CDeviceVorbo::LaunchGrouped(UpgradeFileInfo* files, int32_t count, const std::vector<int32_t>& typeOrder) {
    LogPrintfA("num(%d)", count);
    // The steps keep pointers into the caller's array, which outlives the upgrade.
    UpgradeStepList steps = GroupUpgradeFiles(files, count, typeOrder);
    if (!m_pDeviceMgr) return false;
    m_pDeviceMgr->PrepareUpgradeSteps(steps);
    return m_pDeviceMgr->LaunchUpgrade();
}

bool CDeviceVorbo::StartUpgradeMCU(uint16_t dataSum, uint32_t dataLength) {
    static const char kTrace[] = "CDeviceVorbo::StartUpgradeMCU";
    CScopeLog trace(kTrace);
    LogPrintfA("%s: nDataSum(%d), nDataLen(%d)", kTrace, int(dataSum), int(dataLength));
    auto parser = std::make_shared<CParserBeginUpgradeMCU>();
    parser->SetUpgradeData(dataSum, uint16_t(dataLength));
    LogPrintfA("%s %d", kTrace, __LINE__);
    const bool exchanged = Exchange(m_pCmdHelper, *parser);
    LogPrintfA("%s %d", kTrace, __LINE__);
    return exchanged && parser->GetResult() == 0;
}

bool CDeviceVorbo::StopUpgradeMCU() {
    static const char kTrace[] = "CDeviceVorbo::StopUpgradeMCU";
    CScopeLog trace(kTrace);
    auto parser = std::make_shared<CParserEndUpgradeMCU>();
    LogPrintfA("%s %d", kTrace, __LINE__);
    const bool exchanged = Exchange(m_pCmdHelper, *parser);
    LogPrintfA("%s %d", kTrace, __LINE__);
    return exchanged && parser->GetResult() == 0;
}

bool CDeviceVorbo::TransferUpgradeData(const uint8_t* data, uint32_t length) {
    static const char kTrace[] = "CDeviceVorbo::TransferUpgradeData";
    CScopeLog trace(kTrace);
    LogPrintfA("%s: data(0x%08X), len(%d)", kTrace, data, int(length));
    auto parser = std::make_shared<CParserTransUpgradeData>();
    // More than one chunk holds is refused (ERROR_INVALID_PARAMETER) and nothing is sent.
    if (!parser->SetData(data, length)) return false;
    return Exchange(m_pCmdHelper, *parser);
}

bool CDeviceVorbo::Switch2UDisk(bool toUDisk) {
    CScopeLog trace("CDeviceVorbo::Switch2UDisk");
    auto parser = std::make_shared<CParserSwitch2UDisk>();
    parser->SetMode(toUDisk ? 0x03 : 0x83);
    return Exchange(m_pCmdHelper, *parser);
}
