// Writes the DefaultConfig.ini the program ships: for every model web name, and for the fallback name
// "Default", the byte-array text of the profile defaults in each of the four image forms.
//
// Usage: make_default_config <output path>
#include <cstdio>
#include <set>
#include <string>

#include <windows.h>

#include "Ini.h"
#include "StaticPubFunc.h"
#include "core/Global.h"
#include "profile/ProfileAdaptor.h"

namespace {

constexpr int kLastDeviceType = DT_VANDREL_DONGLE;
constexpr int kLastModel = VEXO_VANDREL;

// Every web name the device types and models give, in a fixed order.
std::set<std::wstring> WebNames(stGlobalParam& param) {
    std::set<std::wstring> names;
    for (int type = DT_VORBO_SERIES; type <= kLastDeviceType; ++type) {
        for (int model = VEXO_DEVICE_UNK; model <= (type == DT_VORBO_SERIES ? kLastModel : 0); ++model) {
            param.nDeviceType = type;
            param.nDeviceSubType = model;
            std::wstring name = CGlobal::GetInstance()->GetDeviceWebName();
            if (!name.empty()) names.insert(name);
        }
    }
    return names;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output path>\n", argv[0]);
        return 2;
    }
    std::wstring path = AnsiToUnicode(argv[1]);
    DeleteFileW(path.c_str()); // start from an empty file; a missing one is fine

    stGlobalParam& param = *CGlobal::GetInstance()->GetGlobalParam();
    std::set<std::wstring> names = WebNames(param);
    param.nDeviceType = DT_VORBO_SERIES;
    param.nDeviceSubType = VEXO_DEVICE_UNK;

    CProfileAdaptor adaptor;
    adaptor.SetGlobalParam(&param);
    CIni ini(path.c_str());
    const std::pair<int, int> forms[] = {{240, 0x34}, {240, 0x35}, {280, 0x36}, {484, 0x37}};
    for (auto [nSize, nProtocol] : forms) {
        param.nBaseProfileSize = nSize;
        param.nProtocolCode = nProtocol;
        stProfile defaults;
        std::string text;
        if (!adaptor.Convert2BaseProfileBytesJson(&defaults, &text)) {
            std::fprintf(stderr, "no default image for %d bytes, protocol 0x%02X\n", nSize, nProtocol);
            return 1;
        }
        std::wstring value = AnsiToUnicode(text);
        wchar_t suffix[32];
        swprintf_s(suffix, L"_%d_0x%02X", nSize, nProtocol);
        for (const std::wstring& name : names)
            if (!ini.WriteString(L"DefaultConfig", (name + suffix).c_str(), value.c_str())) return 1;
        if (!ini.WriteString(L"DefaultConfig", (std::wstring(L"Default") + suffix).c_str(), value.c_str()))
            return 1;
    }
    return 0;
}
