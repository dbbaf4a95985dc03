#include "Version.h"

#include <vector>

#include <windows.h>

#include "StaticPubFunc.h"

std::wstring GetExeFileVersion() {
    wchar_t path[520] = {};
    if (GetModuleFileNameW(nullptr, path, 520) == 0) return std::wstring();
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0) return std::wstring();
    std::vector<BYTE> info(size);
    if (!GetFileVersionInfoW(path, handle, size, info.data())) return std::wstring();
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), L"\\", reinterpret_cast<LPVOID*>(&fixed), &length) || !fixed ||
        length < sizeof(VS_FIXEDFILEINFO))
        return std::wstring();
    return platform::win32::FormatW(L"%d.%d.%d.%d", HIWORD(fixed->dwFileVersionMS),
                                    LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                                    LOWORD(fixed->dwFileVersionLS));
}

namespace {

// The first four numbers of the text; false with fewer than four pieces.
bool FourNumbers(const std::wstring& text, int (&numbers)[4]) {
    std::vector<std::wstring> pieces;
    CStaticPubFunc::SplitStringW(text, pieces, L".");
    if (pieces.size() < 4) return false;
    for (int i = 0; i < 4; ++i)
        numbers[i] = _wtoi(pieces[i].c_str());
    return true;
}

} // namespace

int CompareVersion(const std::wstring& strVersionA, const std::wstring& strVersionB) {
    int a[4], b[4];
    if (!FourNumbers(strVersionA, a) || !FourNumbers(strVersionB, b)) return -100;
    for (int i = 0; i < 4; ++i) {
        if (a[i] > b[i]) return 1;
        if (a[i] < b[i]) return -1;
    }
    return 0;
}
