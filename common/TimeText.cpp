#include <cstdint>
#include <cstdlib>
#include <string>

#include "StaticPubFunc.h"

namespace {

bool ValidBounds(int nMin, int nMax, int cLow, int cHigh) {
    return nMin > 0 && nMax >= nMin && cLow > 0 && cHigh >= cLow;
}

} // namespace

std::string CStaticPubFunc::GetLocalTimeStringA(int nFormat) {
    if (nFormat != 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    SYSTEMTIME st;
    GetLocalTime(&st);
    return platform::win32::FormatA("%4d-%02d-%02d %02d:%02d:%02d:%03d", st.wYear, st.wMonth, st.wDay, st.wHour,
                                    st.wMinute, st.wSecond, st.wMilliseconds);
}

std::wstring CStaticPubFunc::GetLocalTimeStringW(int nFormat) {
    return platform::win32::Utf8ToWide(GetLocalTimeStringA(nFormat));
}

std::string CStaticPubFunc::GetRandomStringA(int nMin, int nMax, int cLow, int cHigh) {
    if (!ValidBounds(nMin, nMax, cLow, cHigh)) return {};
    auto next = [] { return static_cast<uint64_t>(rand()) + GetTickCount64(); };
    int length = nMin + static_cast<int>(next() % static_cast<uint64_t>(nMax - nMin + 1));
    std::string out;
    for (int i = 0; i < length; ++i)
        out += static_cast<char>(cLow + static_cast<int>(next() % static_cast<uint64_t>(cHigh - cLow + 1)));
    return out;
}

std::wstring CStaticPubFunc::GetRandomStringW(int nMin, int nMax, int cLow, int cHigh) {
    if (!ValidBounds(nMin, nMax, cLow, cHigh)) return {};
    auto next = [] { return static_cast<uint32_t>(rand()) + GetTickCount(); };
    int length = nMin + static_cast<int>(next() % static_cast<uint32_t>(nMax - nMin + 1));
    std::wstring out;
    for (int i = 0; i < length; ++i)
        out += static_cast<wchar_t>(cLow + static_cast<int>(next() % static_cast<uint32_t>(cHigh - cLow + 1)));
    return out;
}

std::string CStaticPubFunc::CreateGuidString() {
    UUID id{};
    if (UuidCreate(&id) != RPC_S_OK || id == UUID{}) return {};
    return platform::win32::FormatA("{%08X-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X}", id.Data1, id.Data2,
                                    id.Data3, id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4],
                                    id.Data4[5], id.Data4[6], id.Data4[7]);
}
