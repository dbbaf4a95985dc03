#include "app/DeviceReplies.h"

#include <cstdio>
#include <cwctype>

#include "DeviceTypes.h"
#include "IDevice.h"
#include "Log.h"
#include "app/DeviceBlocks.h"
#include "core/Global.h"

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

bool AskControllerAtConnection(IDevice& device, stGlobalParam& record, int model) {
    uint8_t protocol = 0;
    const bool known = device.GetKvzrVersion(protocol);
    record.nProtocolCode = protocol;
    bool ready = false;
    if (known) {
        uint32_t board = 0, profile = 0, def = 0;
        if (device.GetProfileSize(board, profile, def) && IsKnownProfileSize(int(profile)))
            record.nBaseProfileSize = int(profile);
        else if (int derived = ProfileSizeForProtocol(protocol))
            record.nBaseProfileSize = derived;
        swprintf_s(record.sDeviceVer, L"%s", device.GetDeviceVersion());
        if (model == VEXO_TORVY2)
            ready = true;
        else
            device.GetBaseProfile();
        LogPrintfW(L"WebName(%s), Config Size(%d), KvzrVer(0x%02X)",
                   CGlobal::GetInstance()->GetDeviceWebName(), record.nBaseProfileSize, record.nProtocolCode);
    }
    device.GetDeviceUUID();
    device.GetWirelessFlag();
    device.GetProfileSize();
    device.GetKVZRVersion();
    device.GetDeviceModeInfo();
    return ready;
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
