#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "StaticPubFunc.h"

// The standard output has no reader in the program; the lines only matter when run from a terminal.
bool CStaticPubFunc::GetLogicalDriveList(std::vector<std::string>& vecDrives) {
    vecDrives.clear();
    DWORD length = GetLogicalDriveStringsW(0, nullptr);
    if (length == 0) {
        std::cout << "Error: " << GetLastError() << std::endl;
        return false;
    }
    auto* buffer = new (std::nothrow) wchar_t[length + 1];
    if (!buffer) {
        std::cout << "Error: Unable to allocate memory" << std::endl;
        return false;
    }
    DWORD got = GetLogicalDriveStringsW(length + 1, buffer);
    if (got == 0 || got > length) {
        std::cout << "Error: " << GetLastError() << std::endl;
        delete[] buffer;
        return false;
    }
    for (const wchar_t* root = buffer; *root; root += std::wcslen(root) + 1) {
        vecDrives.push_back(UnicodeToAnsi(root));
        std::cout << vecDrives.back() << std::endl;
    }
    delete[] buffer;
    return true;
}
