#include <cwchar>
#include <new>
#include <string>
#include <vector>

#include "Log.h"
#include "StaticPubFunc.h"

// The program has no console to write these lines to; on a terminal they would only clutter it, so
// they go to the log.
bool CStaticPubFunc::GetLogicalDriveList(std::vector<std::string>& vecDrives) {
    vecDrives.clear();
    DWORD length = GetLogicalDriveStringsW(0, nullptr);
    if (length == 0) {
        LogPrintfA("Error: %lu", static_cast<unsigned long>(GetLastError()));
        return false;
    }
    auto* buffer = new (std::nothrow) wchar_t[length + 1];
    if (!buffer) {
        LogPrintfA("Error: Unable to allocate memory");
        return false;
    }
    DWORD got = GetLogicalDriveStringsW(length + 1, buffer);
    if (got == 0 || got > length) {
        LogPrintfA("Error: %lu", static_cast<unsigned long>(GetLastError()));
        delete[] buffer;
        return false;
    }
    for (const wchar_t* root = buffer; *root; root += std::wcslen(root) + 1) {
        vecDrives.push_back(UnicodeToAnsi(root));
        LogPrintfA("%s", vecDrives.back().c_str());
    }
    delete[] buffer;
    return true;
}
