#include "DeviceList.h"

#include <climits>
#include <cwchar>
#include <string>

#include "StaticPubFunc.h"

CDeviceInfoSet::CDeviceInfoSet(HWND hWnd, DWORD dwFlags, const GUID* pClassGuid, PCWSTR pszEnumerator)
    : m_hDevInfo(SetupDiGetClassDevsW(pClassGuid, pszEnumerator, hWnd, dwFlags)), m_devInfoData{},
      m_nResult(0), m_nIndex(-1) {
    m_nResult = m_hDevInfo != INVALID_HANDLE_VALUE;
}

CDeviceInfoSet::~CDeviceInfoSet() {
    if (m_hDevInfo != INVALID_HANDLE_VALUE) SetupDiDestroyDeviceInfoList(m_hDevInfo);
}

BOOL CDeviceInfoSet::Next() {
    if (m_hDevInfo == INVALID_HANDLE_VALUE || m_nIndex == INT16_MAX) {
        m_nResult = FALSE;
        return FALSE;
    }
    ++m_nIndex;
    m_devInfoData = SP_DEVINFO_DATA{};
    m_devInfoData.cbSize = sizeof m_devInfoData;
    m_nResult = SetupDiEnumDeviceInfo(m_hDevInfo, static_cast<DWORD>(m_nIndex), &m_devInfoData);
    return m_nResult;
}

BOOL CDeviceInfoSet::GetProperty(DWORD dwProperty, LPWSTR pszBuffer, DWORD dwChars) {
    if (m_hDevInfo == INVALID_HANDLE_VALUE || m_nIndex < 0 || !pszBuffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        m_nResult = FALSE;
        return FALSE;
    }
    m_devInfoData.cbSize = sizeof m_devInfoData;
    m_nResult = SetupDiGetDeviceRegistryPropertyW(m_hDevInfo, &m_devInfoData, dwProperty, nullptr,
                                                  reinterpret_cast<PBYTE>(pszBuffer),
                                                  static_cast<DWORD>(dwChars * sizeof(wchar_t)), nullptr);
    return m_nResult;
}

std::wstring CStaticPubFunc::MultiSzToString(const wchar_t* pszList, int nMaxLength,
                                             const std::wstring& strSeparator) {
    std::wstring joined;
    if (!pszList || nMaxLength <= 0) return joined;
    const size_t max = static_cast<size_t>(nMaxLength);
    for (size_t at = 0; at < max && pszList[at];) {
        // A text cut by the maximum is taken up to it.
        size_t length = wcsnlen(pszList + at, max - at);
        joined.append(pszList + at, length);
        joined += strSeparator;
        at += length + 1;
    }
    return joined;
}

int GetNearLinkDeviceCount() {
    int count = 0;
    std::wstring dump;
    CDeviceInfoSet set(nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT, nullptr, nullptr);
    for (int number = 1; set.Next(); ++number) {
        wchar_t szClass[260] = {};
        set.GetProperty(SPDRP_CLASS, szClass);
        dump += platform::win32::FormatW(L"%d\tSPDRP_CLASS:%s\t\t", number, szClass);

        wchar_t szIds[780] = {};
        set.GetProperty(SPDRP_HARDWAREID, szIds);
        const std::wstring ids = CStaticPubFunc::MultiSzToString(szIds, 780, L"\u25CF");
        dump += L"SPDRP_HARDWAREID:" + ids + L"\t\t\r\n";

        if (ids.find(L"VID_413D") != std::wstring::npos && ids.find(L"PID_2104") != std::wstring::npos &&
            ids.find(L"UP:FFB1") != std::wstring::npos && ids.find(L"U:0001") != std::wstring::npos)
            ++count;
    }
    OutputDebugStringW(dump.c_str());
    return count;
}
