#include "protocol/UpgradeParsers.h"

#include "win32/errors.h"

void CParserBeginUpgradeMCU::SetUpgradeData(uint16_t dataSum, uint16_t dataLength) {
    CByteWriter out(m_request);
    out.U8<Kind>(kUpgradeKind);
    out.U16BE<DataSum>(dataSum);
    out.U16BE<DataLength>(dataLength);
}

bool CParserTransUpgradeData::SetData(const uint8_t* data, size_t count) {
    if (count > kMaxData || (count && !data)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    CByteWriter out(m_request);
    out.Fill(Data::offset, Data::width, 0);
    out.Copy(Data::offset, data, count);
    m_nDataSize = count;
    return true;
}

bool CParserTransUpgradeData::Encode() {
    CScopeLog trace("CParserTransUpgradeData::Encode");
    CByteWriter out(m_request);
    out.U8<ShortPacketLayout::Mark>(ShortPacketLayout::kMark);
    out.U8<ShortPacketLayout::Length>(static_cast<uint8_t>(m_nDataSize + ShortPacketLayout::kMinSize));
    out.U8<ShortPacketLayout::Command>(kCommand);
    // The sum sits in the last byte of the 64; the zero padding adds nothing to it.
    out.U8<Sum>(Sum8(m_request.data(), Data::offset + m_nDataSize));
    return true;
}

bool CParserSwitch2UDisk::Encode() {
    CScopeLog trace("CParserSwitch2UDisk::Encode");
    EncodeShortRequest(m_request, kCommand);
    return true;
}
