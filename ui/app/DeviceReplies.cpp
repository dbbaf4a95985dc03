#include "app/DeviceReplies.h"

#include <cstdio>
#include <cwctype>

#include "DeviceTypes.h"
#include "IDevice.h"
#include "Log.h"
#include "app/DeviceBlocks.h"
#include "core/Global.h"
#include "profile/ProfileAdaptor.h"

namespace device_replies {
namespace {

// Any version text longer than this many digits is above every threshold.
constexpr int kMaxVersionDigits = 15;
constexpr uint64_t kFeatureThreshold = 0x292828;

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

} // namespace

void SetBlockRelease(BlockRelease release) {
    SetDeviceBlockReleaser(release);
}

void StoreConnectedDevice(IDevice& device, stGlobalParam& record) {
    record.pDevice = &device;
    record.nDeviceType = device.GetDevType();
    record.nDeviceSubType = device.GetVexoDevType();
}

bool IsKnownProfileSize(int size) {
    return size == 240 || size == 280 || size == 484;
}

int ProfileSizeForProtocol(int protocolCode) {
    switch (protocolCode) {
    case 0x34:
    case 0x35:
        return 240;
    case 0x36:
        return 280;
    case 0x37:
        return 484;
    default:
        return 0;
    }
}

bool IsKnownProtocol(int protocolCode) {
    return ProfileSizeForProtocol(protocolCode) != 0;
}

std::string FormatDeviceUUID(const uint8_t* block) {
    std::string text;
    char digits[3];
    for (int i = 3; i <= 10; ++i) {
        std::snprintf(digits, sizeof digits, "%02X", block[i]);
        text += digits;
    }
    return text;
}

ProfileSizeReply ReadProfileSize(const uint8_t* block) {
    auto word = [block](int at) { return int(block[at]) | int(block[at + 1]) << 8; };
    return {word(3), word(5), word(7)};
}

bool IsVersionAboveFeatureThreshold(const wchar_t* version) {
    if (!version) return false;
    uint64_t value = 0;
    int significant = 0;
    for (const wchar_t* c = version; HexDigit(*c) >= 0; ++c) {
        value = value << 4 | uint64_t(HexDigit(*c));
        if (value != 0 && ++significant > kMaxVersionDigits) return true;
    }
    return value > kFeatureThreshold;
}

void CConnectionQuestions::Ask(IDevice& device, stGlobalParam& record, int model) {
    m_pDevice = &device;
    m_nModel = model;
    m_bSizeNamed = false;
    // The device library's own text: no question to the controller, and the pages that see the
    // arrival (and the registration the UUID's reply sends) need it.
    swprintf_s(record.sDeviceVer, L"%s", device.GetDeviceVersion());
    m_bWaiting = device.GetKVZRVersion();
    if (!m_bWaiting) LogPrintfA("the protocol code question was not sent");
    device.GetDeviceUUID();
    device.GetWirelessFlag();
    device.GetProfileSize();
    device.GetDeviceModeInfo();
}

CConnectionQuestions::Outcome CConnectionQuestions::OnProtocolCode(stGlobalParam& record) {
    // The device manager asked may be gone by the time its answer is handled (the record is cleared
    // when it is destroyed): only the manager still in the record is asked further.
    if (!m_bWaiting || !m_pDevice || record.pDevice != m_pDevice) return Outcome::NotWaiting;
    m_bWaiting = false;
    if (!m_bSizeNamed)
        if (int derived = ProfileSizeForProtocol(record.nProtocolCode)) record.nBaseProfileSize = derived;
    LogPrintfW(L"WebName(%s), Config Size(%d), KvzrVer(0x%02X)", CGlobal::GetInstance()->GetDeviceWebName(),
               record.nBaseProfileSize, record.nProtocolCode);
    if (m_nModel == VEXO_TORVY2) return Outcome::Ready;
    CProfileAdaptor::GetInstance()->RequestReport();
    return Outcome::ProfileRequested;
}

void StoreDeviceUUID(const uint8_t* block) {
    CGlobal::GetInstance()->SetDeviceUUID(FormatDeviceUUID(block));
}

bool StoreProfileSize(const uint8_t* block, stGlobalParam& record) {
    const ProfileSizeReply size = ReadProfileSize(block);
    if (!IsKnownProfileSize(size.profileLength)) {
        // A length the pages have no layout for would have them read past the profile.
        LogPrintfA("profile size (%d) refused", size.profileLength);
        return false;
    }
    CGlobal::GetInstance()->SetProfileSize(size.boardLength, size.profileLength, size.defLength);
    record.nBaseProfileSize = size.profileLength;
    return true;
}

void StoreProtocolCode(const uint8_t* block, stGlobalParam& record) {
    record.nProtocolCode = block[3];
}

void LogProfileReport(const uint8_t* block, int protocolCode) {
    const struct {
        int code;
        int offset;
        const char* form;
    } sensorKeys[] = {{0x35, 42, "240_v35"}, {0x36, 85, "280_v36"}, {0x37, 289, "484_v37"}};
    for (const auto& row : sensorKeys) {
        if (row.code != protocolCode) continue;
        for (int i = 0; i < 2; ++i)
            LogPrintfA("pstruct_DEV_PROTOCOL_GET_BASE_PROFILE_%s_RESP->set.pa.sensor_r_key[%d] (%d)",
                       row.form, i, block[row.offset + i]);
    }
}

} // namespace device_replies
