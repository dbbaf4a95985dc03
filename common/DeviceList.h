#pragma once
// The present devices of the setup functions, and the count of the controller's receivers among them
// (the firmware pages refuse to upgrade while more than one is plugged in).
#include <cstddef>
#include <cstdint>

#include <setupapi.h>
#include <windows.h>

// One device-information set walked member by member.
class CDeviceInfoSet {
public:
    CDeviceInfoSet(HWND hWnd, DWORD dwFlags, const GUID* pClassGuid, PCWSTR pszEnumerator);
    ~CDeviceInfoSet();
    CDeviceInfoSet(const CDeviceInfoSet&) = delete;
    CDeviceInfoSet& operator=(const CDeviceInfoSet&) = delete;

    // Moves to the next member (the first one on the first call); FALSE after the last or when the set
    // could not be built.
    BOOL Next();
    // The current member's property as text into the buffer of `dwChars` characters.
    BOOL GetProperty(DWORD dwProperty, LPWSTR pszBuffer, DWORD dwChars);
    template <size_t N> BOOL GetProperty(DWORD dwProperty, wchar_t (&szBuffer)[N]) {
        return GetProperty(dwProperty, szBuffer, static_cast<DWORD>(N));
    }

private:
    HDEVINFO m_hDevInfo;
    SP_DEVINFO_DATA m_devInfoData;
    int32_t m_nResult;
    int16_t m_nIndex;
};

// Present HID collections of the receiver (vendor 413D, product 2104) with the vendor usage page FFB1
// and usage 0001. The listing of every present device is sent to the debugger output.
int GetNearLinkDeviceCount();
