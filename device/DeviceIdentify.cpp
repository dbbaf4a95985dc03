#include "DeviceIdentify.h"

#include <cwctype>

#include "DeviceTypes.h"
#include "Ini.h"
#include "StaticPubFunc.h"

namespace device_identify {
namespace {

constexpr UsbIdRow kUsbIds[] = {
#define USB_DEVICE(vendor, product, kind, type) {vendor, product, UsbKind::kind, type},
#include "UsbIdTable.inc"
#undef USB_DEVICE
};

constexpr UsbIdPair kStartupPairs[] = {
    {0x413D, 0x2104}, {0x413D, 0x2106}, {0x413D, 0x2114}, {0x057E, 0x2009}, {0x054C, 0x05C4},
    {0x054C, 0x0DF2}, {0x412D, 0x2104}, {0x4C4A, 0x2342}, {0x4C4A, 0x3442}, {0x8087, 0x1024},
};

constexpr ModelRow kModels[] = {
    {0, L"VQ-WQZ8", VEXO_VANDREL, L"CDeviceVandrel"},
    {0, L"VQ-KQ7LD", VEXO_TORVY2_DONGLE, L"CDeviceTORVY2"},
    {0, L"VQ-KQ7L", VEXO_TORVY2, L"CDeviceTORVY2"},
    {0, L"VQ-FENK_L", VEXO_FENK_HALL, L"CDeviceFenkHall"},
    {0, L"VQ-FENK", VEXO_FENK, L"CDeviceFenk"},
    {0, L"VQ-Ambrie", VEXO_AMBRIEL2_SE, L"CDeviceAmbriel2SE"},
    {0, L"VQ-AMBREL", VEXO_AMBRIEL2_SE, L"CDeviceAmbriel2SE"},
    {0, L"VQ-Nv4pro", VEXO_AMBRIEL2_PRO, L"CDeviceAmbriel2Pro"},
    {1, L"VQ-PELMA_", VEXO_TOLK, L"CDeviceTolk"},
};

struct ProductCodeRow {
    int32_t edition;
    const char* code;
    int32_t type; // DT_KQ7R_UDISK: decided by the library that recognised the disk
};

constexpr ProductCodeRow kProductCodes[] = {
    {1, "TOLK", DT_TOLK_UDISK},          {1, "KW35", DT_TOLK_DONGLE},
    {0, "JPL5", DT_KORBIX_UDISK},        {0, "JL5-", DT_KORBIX_UDISK_B},
    {0, "YH38", DT_KORBIX_PRO_UDISK},    {0, "JP5-", DT_KORBIX_PRO_UDISK_B},
    {0, "0.01", DT_KORBIX_DONGLE},       {0, "JPD-", DT_KORBIX_DONGLE_B},
    {0, "KQ7R", DT_KQ7R_UDISK},          {0, "KQ7H", DT_KQ7H_UDISK},
    {0, "NV4R", DT_AMBRIEL2_PRO_UDISK},  {0, "NV4D", DT_AMBRIEL2_PRO_DONGLE},
    {0, "FENK", DT_FENK_UDISK},          {0, "T217", DT_FENK_DONGLE},
    {0, "OWMK", DT_FENK_HALL_UDISK},     {0, "EMQ6", DT_AMBRIEL2_SE_UDISK},
    {0, "W58", DT_AMBRIEL2_SE_DONGLE},   {0, "KQ7I", DT_PRILL_UDISK},
    {0, "KQ7L", DT_TORVY2_UDISK},        {0, "WQZ8", DT_VANDREL_UDISK},
    {0, "HJ94", DT_VANDREL_DONGLE},
};

constexpr int32_t kAnnouncedTypes[] = {
    DT_AMBRIEL2_PRO_UDISK, DT_AMBRIEL2_PRO_DONGLE, DT_FENK_UDISK,      DT_FENK_DONGLE,
    DT_AMBRIEL2_SE_UDISK,  DT_AMBRIEL2_SE_DONGLE,  DT_TOLK_UDISK,      DT_TOLK_DONGLE,
    DT_FENK_HALL_UDISK,    DT_FENK_HALL_DONGLE,    DT_TORVY2_UDISK,    DT_VANDREL_UDISK,
    DT_VANDREL_DONGLE,
};

constexpr IdentifyPass kPasses[] = {
    {L"libBTUpgrade_HX.so", 1005, true}, {L"libBTUpgrade_HX.so", 1004, true}, {L"libBTUpgrade_HX.so", 1002, true},
    {L"libBTUpgrade.so", 1003, false},   {L"libBTUpgrade.so", 1001, false},
};

bool HexDigits(const std::wstring& text, size_t at, size_t count) {
    if (at + count > text.size()) return false;
    for (size_t i = at; i < at + count; ++i)
        if (!std::iswxdigit(wint_t(text[i]))) return false;
    return true;
}

// Compares the letters without regard to case: the system writes "VID_", some stacks "vid_".
bool MatchesAt(const std::wstring& text, size_t at, const wchar_t* word) {
    for (size_t i = 0; word[i]; ++i)
        if (at + i >= text.size() || std::towupper(wint_t(text[at + i])) != wint_t(word[i])) return false;
    return true;
}

uint16_t HexValue(const std::wstring& text, size_t at) {
    uint16_t value = 0;
    for (size_t i = at; i < at + 4; ++i) {
        const wchar_t c = text[i];
        const int digit = c <= L'9' ? c - L'0' : (c | 0x20) - L'a' + 10;
        value = uint16_t(value << 4 | digit);
    }
    return value;
}

std::wstring Hex(std::initializer_list<uint8_t> bytes) {
    static const wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring text;
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

} // namespace

std::span<const UsbIdRow> UsbIdTable() { return kUsbIds; }

const UsbIdRow* FindUsbId(uint16_t vendorId, uint16_t productId) {
    for (const UsbIdRow& row : kUsbIds)
        if (row.vendorId == vendorId && row.productId == productId) return &row;
    return nullptr;
}

std::vector<UsbIdPair> StartupSearchPairs() { return {std::begin(kStartupPairs), std::end(kStartupPairs)}; }

// The form "#VID_xxxx&PID_xxxx#" anywhere in the name (letters and digits of either case); the first
// such form counts.
bool ParseUsbDeviceName(const wchar_t* name, uint16_t& vendorId, uint16_t& productId) {
    if (!name) return false;
    std::wstring text(name);
    if (text.size() > 260) text.resize(260);
    if (text.size() <= 3) return false;
    for (size_t at = text.find(L'#'); at != std::wstring::npos; at = text.find(L'#', at + 1)) {
        if (!MatchesAt(text, at + 1, L"VID_") || !HexDigits(text, at + 5, 4)) continue;
        if (!MatchesAt(text, at + 9, L"&PID_") || !HexDigits(text, at + 14, 4)) continue;
        if (at + 18 >= text.size() || text[at + 18] != L'#') continue;
        vendorId = HexValue(text, at + 5);
        productId = HexValue(text, at + 14);
        return true;
    }
    return false;
}

std::wstring SkinIniPath() { return GetExeDir() + L"Skin.ini"; }

int32_t ReadEdition(const std::wstring& skinIniPath) {
    CIni ini(skinIniPath.c_str());
    return ini.GetInt(L"General", L"Skin", 0);
}

const ModelRow* FindModelByMark(int32_t edition, const std::wstring& mark) {
    for (const ModelRow& row : kModels)
        if (row.edition == edition && mark == row.mark) return &row;
    return nullptr;
}

std::wstring ModeReplyVersion(int32_t model, std::span<const uint8_t> reply) {
    if (reply.size() < 5) return {};
    if (model == VEXO_FENK_HALL || model == VEXO_TORVY2_DONGLE || model == VEXO_VANDREL) return Hex({reply[3]});
    return Hex({reply[3], reply[4]});
}

std::wstring ModeReply2Version(std::span<const uint8_t> reply) {
    if (reply.size() < 8) return {};
    return Hex({reply[3], reply[5], reply[7]});
}

bool ModeReplyAccepted(std::span<const uint8_t> reply) { return reply.size() >= 5 && (reply[3] || reply[4]); }

bool ModeReply2Accepted(std::span<const uint8_t> reply) {
    return reply.size() >= 8 && (reply[3] || reply[5] || reply[7]);
}

int32_t DeviceTypeOfProductCode(int32_t edition, const std::string& code, bool secondLibraryOnly) {
    for (const ProductCodeRow& row : kProductCodes) {
        if (row.edition != edition || code != row.code) continue;
        if (row.type == DT_KQ7R_UDISK) return secondLibraryOnly ? DT_KQ7R_UDISK : DT_KQ7H_UDISK;
        return row.type;
    }
    return -1;
}

bool TypeAnnouncedOnArrival(int32_t type) {
    for (int32_t t : kAnnouncedTypes)
        if (t == type) return true;
    return false;
}

std::span<const IdentifyPass> IdentifyPasses() { return kPasses; }

const char* DeviceEventName(uint32_t event) {
    switch (event) {
    case 0x0007: return "DBT_DEVNODES_CHANGED";
    case 0x0017: return "DBT_QUERYCHANGECONFIG";
    case 0x0018: return "DBT_CONFIGCHANGED";
    case 0x0019: return "DBT_CONFIGCHANGECANCELED";
    case 0x8000: return "DBT_DEVICEARRIVAL";
    case 0x8001: return "DBT_DEVICEQUERYREMOVE";
    case 0x8002: return "DBT_DEVICEQUERYREMOVEFAILED";
    case 0x8003: return "DBT_DEVICEREMOVEPENDING";
    case 0x8004: return "DBT_DEVICEREMOVECOMPLETE";
    case 0x8005: return "DBT_DEVICETYPESPECIFIC";
    case 0x8006: return "DBT_CUSTOMEVENT";
    case 0xFFFF: return "DBT_USERDEFINED";
    default: return "";
    }
}

const char* DeviceHeaderTypeName(uint32_t type) {
    switch (type) {
    case 0: return "DBT_DEVTYP_OEM";
    case 2: return "DBT_DEVTYP_VOLUME";
    case 3: return "DBT_DEVTYP_PORT";
    case 5: return "DBT_DEVTYP_DEVICEINTERFACE";
    case 6: return "DBT_DEVTYP_HANDLE";
    default: return "";
    }
}

} // namespace device_identify
