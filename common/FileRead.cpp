#include <cstring>
#include <new>
#include <string>

#include "StaticPubFunc.h"

namespace {

void SetError(std::wstring* error, const wchar_t* step, const std::wstring& path, DWORD code) {
    if (error)
        *error = platform::win32::FormatW(L"%s failed, path(%s), ErrorCode : %d", step, path, static_cast<int>(code));
}

// The whole file and one zero byte behind it.
bool ReadWhole(const std::wstring& path, DWORD share, BYTE** buffer, DWORD* size, std::wstring* error) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        SetError(error, L"CreateFile", path, GetLastError());
        return false;
    }
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    if ((low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) || high != 0) {
        // Files of 4 GiB and more are not read.
        SetError(error, L"GetFileSize", path, high ? ERROR_NOT_SUPPORTED : GetLastError());
        CloseHandle(file);
        return false;
    }
    BYTE* data = new (std::nothrow) BYTE[static_cast<size_t>(low) + 1];
    if (!data) {
        SetError(error, L"Memory allocation", path, ERROR_NOT_ENOUGH_MEMORY);
        CloseHandle(file);
        return false;
    }
    memset(data, 0, static_cast<size_t>(low) + 1);
    DWORD done = 0;
    while (done < low) {
        DWORD got = 0;
        if (!ReadFile(file, data + done, low - done, &got, nullptr) || got == 0) {
            SetError(error, L"ReadFile", path, got == 0 ? ERROR_HANDLE_EOF : GetLastError());
            delete[] data;
            CloseHandle(file);
            return false;
        }
        done += got;
    }
    CloseHandle(file);
    *buffer = data;
    *size = low;
    return true;
}

} // namespace

bool CStaticPubFunc::ReadFileToBuffer(const std::wstring& strPath, BYTE** ppBuffer, DWORD* pdwSize,
                                      std::wstring* pstrError) {
    if (!ppBuffer || !pdwSize) {
        if (pstrError) *pstrError = L"ReadFileToBuffer: the buffer or size pointer is null";
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    *ppBuffer = nullptr;
    *pdwSize = 0;
    return ReadWhole(strPath, FILE_SHARE_READ, ppBuffer, pdwSize, pstrError);
}

bool CStaticPubFunc::ReadTextFileToWide(const std::wstring& strPath, wchar_t** ppszText, DWORD* pdwSize,
                                        std::wstring* pstrError) {
    if (!ppszText || !pdwSize) {
        if (pstrError) *pstrError = L"ReadTextFileToWide: the text or size pointer is null";
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    *ppszText = nullptr;
    *pdwSize = 0;
    BYTE* bytes = nullptr;
    DWORD size = 0;
    if (!ReadWhole(strPath, FILE_SHARE_READ | FILE_SHARE_WRITE, &bytes, &size, pstrError)) return false;
    wchar_t* text = pcharTopwcharEx(reinterpret_cast<const char*>(bytes));
    delete[] bytes;
    if (!text) {
        SetError(pstrError, L"Conversion from the ANSI code page", strPath, GetLastError());
        return false;
    }
    *ppszText = text;
    *pdwSize = size;
    return true;
}
