#include <string>
#include <vector>

#include "Log.h"
#include "PathSep.h"
#include "StaticPubFunc.h"

using common_path::IsSeparator;
using common_path::LastSeparator;

std::wstring GetDirOfPath(const std::wstring& strPath) {
    size_t at = LastSeparator(strPath);
    return at == std::wstring::npos ? std::wstring() : strPath.substr(0, at + 1);
}

std::wstring GetFileExtOfPath(const std::wstring& strPath, bool bWithDot) {
    size_t dot = strPath.rfind(L'.');
    if (dot == std::wstring::npos) return {};
    return strPath.substr(bWithDot ? dot : dot + 1);
}

bool FileIsExist(const std::wstring& strPath) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(strPath.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    return true;
}

bool IsFileExistByFind(const std::wstring& strPath) { return FileIsExist(strPath); }

bool IsPathExist(const std::wstring& strPath) {
    std::wstring path = strPath;
    if (path.size() > 1 && IsSeparator(path.back())) path.pop_back();
    return !path.empty() && _waccess_s(path.c_str(), 0) == 0;
}

std::wstring SetTrailingBackslash(const std::wstring& strPath, bool bAdd) {
    if (strPath.empty()) return strPath;
    bool ends = IsSeparator(strPath.back());
    if (bAdd) return ends ? strPath : strPath + L'/';
    return ends ? strPath.substr(0, strPath.size() - 1) : strPath;
}

std::wstring GetExeDir() { return GetDirOfPath(GetModuleFullPathW()); }

std::wstring GetTempDir() {
    wchar_t buffer[MAX_PATH + 1] = {};
    DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    return n > 0 && n <= MAX_PATH ? std::wstring(buffer, n) : std::wstring();
}

DWORD GetFileSizeOfPath(const std::wstring& strPath) {
    HANDLE file = CreateFileW(strPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    DWORD size = GetFileSize(file, nullptr);
    CloseHandle(file);
    return size == INVALID_FILE_SIZE ? 0 : size;
}

bool CreateDirTree(const std::wstring& strPath) {
    std::wstring path = SetTrailingBackslash(strPath, true);
    if (path.empty()) return false;
    for (size_t i = 0; i < path.size(); ++i) {
        if (!IsSeparator(path[i]) || i == 0) continue;
        std::wstring level = path.substr(0, i);
        // Default permissions (the umask decides), never a folder open to everyone.
        if (!IsPathExist(level)) CreateDirectoryW(level.c_str(), nullptr);
    }
    return true;
}

std::wstring GetProgramIniPath() {
    const std::wstring& exe = GetModuleFullPathW();
    size_t slash = exe.rfind(L'/');
    size_t dot = exe.rfind(L'.');
    bool hasExtension = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash + 1);
    return (hasExtension ? exe.substr(0, dot) : exe) + L".ini";
}

std::wstring CStaticPubFunc::GetExeFullPath() { return GetModuleFullPathW(); }

std::wstring CStaticPubFunc::GetExeDirectory() { return GetModuleDirW(); }

std::wstring CStaticPubFunc::GetExeFileName() { return GetModuleNameW(); }

bool CStaticPubFunc::CreateFileDirectory(const std::wstring& strFilePath) {
    size_t last = LastSeparator(strFilePath);
    if (strFilePath.empty() || last == std::wstring::npos) return false;
    // One request per level, left to right; levels that exist already simply fail.
    for (size_t i = 1; i <= last; ++i) {
        if (IsSeparator(strFilePath[i])) CreateDirectoryW(strFilePath.substr(0, i).c_str(), nullptr);
    }
    return true;
}

std::string CStaticPubFunc::GetUrlFileName(const std::string& strUrl) {
    size_t slash = strUrl.rfind('/');
    return slash == std::string::npos ? strUrl : strUrl.substr(slash + 1);
}

void CStaticPubFunc::OpenFolderAndSelect(const std::wstring& strPath) {
    std::wstring params = L"/select," + strPath;
    ShellExecuteW(nullptr, L"open", L"explorer.exe", params.c_str(), nullptr, SW_SHOWNORMAL);
}
