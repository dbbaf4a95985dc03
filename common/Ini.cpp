#include <cstdint>
#include <cwchar>
#include <cwctype>

#include "Ini.h"

namespace {

LPWSTR CopyText(LPCWSTR text) {
    size_t n = text ? wcslen(text) : 0;
    auto* copy = new wchar_t[n + 1];
    if (n) wmemcpy(copy, text, n);
    copy[n] = 0;
    return copy;
}

int DigitValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'z') return c - L'a' + 10;
    if (c >= L'A' && c <= L'Z') return c - L'A' + 10;
    return 99;
}

// The C runtime's unsigned 32-bit conversion: leading blanks, an optional sign (a minus negates the
// value modulo 2^32), digits of the base up to the first other character, a 0x prefix in base 16;
// an overflow gives the largest value.
uint32_t ParseUnsigned32(const wchar_t* text, int base) {
    const wchar_t* p = text;
    while (iswspace(static_cast<wint_t>(*p))) ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
    if (base == 16 && p[0] == L'0' && (p[1] == L'x' || p[1] == L'X') && DigitValue(p[2]) < 16) p += 2;
    uint64_t value = 0;
    bool overflow = false;
    for (; DigitValue(*p) < base; ++p) {
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(DigitValue(*p));
        if (value > UINT32_MAX) {
            overflow = true;
            value = UINT32_MAX;
        }
    }
    if (overflow) return UINT32_MAX;
    uint32_t result = static_cast<uint32_t>(value);
    return negative ? 0u - result : result;
}

void WriteFormatted(LPWSTR buffer, const wchar_t* format, unsigned int value) {
    swprintf_s(buffer, 65, format, value);
}

} // namespace

CIni::CIni(LPCWSTR pszPath) : m_pszPath(nullptr) { SetFilePath(pszPath); }

CIni::~CIni() { delete[] m_pszPath; }

void CIni::SetFilePath(LPCWSTR pszPath) {
    if (pszPath) {
        delete[] m_pszPath;
        m_pszPath = CopyText(pszPath);
    } else if (m_pszPath) {
        m_pszPath[0] = 0;
    }
}

LPWSTR CIni::ReadStringAlloc(LPCWSTR pszSection, LPCWSTR pszKey, LPCWSTR pszDefault) const {
    if (!pszSection || !pszKey) return CopyText(pszDefault);
    LPCWSTR path = m_pszPath ? m_pszPath : L"";
    LPCWSTR def = pszDefault ? pszDefault : L"";
    DWORD size = 512;
    auto* buffer = new wchar_t[size + 1];
    DWORD got = GetPrivateProfileStringW(pszSection, pszKey, def, buffer, size, path);
    // A value cut to size - 1 characters may have been longer: read again with more room.
    while (got + 1 >= size) {
        delete[] buffer;
        size += 512;
        buffer = new wchar_t[size + 1];
        got = GetPrivateProfileStringW(pszSection, pszKey, def, buffer, size, path);
    }
    return buffer;
}

int CIni::GetString(LPCWSTR pszSection, LPCWSTR pszKey, LPWSTR pszBuffer, DWORD dwBufferLength,
                    LPCWSTR pszDefault) const {
    if (pszBuffer && dwBufferLength) pszBuffer[0] = 0;
    LPWSTR value = ReadStringAlloc(pszSection, pszKey, pszDefault);
    int n = static_cast<int>(wcslen(value));
    if (pszBuffer) {
        int room = dwBufferLength ? static_cast<int>(dwBufferLength) - 1 : 0;
        if (n > room) n = room;
        if (dwBufferLength) {
            wmemcpy(pszBuffer, value, static_cast<size_t>(n));
            wmemset(pszBuffer + n, 0, dwBufferLength - static_cast<DWORD>(n));
        }
    }
    delete[] value;
    return n;
}

int CIni::WriteString(LPCWSTR pszSection, LPCWSTR pszKey, LPCWSTR pszValue) const {
    if (!pszSection || !pszKey) return 0;
    return WritePrivateProfileStringW(pszSection, pszKey, pszValue ? pszValue : L"", m_pszPath ? m_pszPath : L"");
}

int CIni::GetInt(LPCWSTR pszSection, LPCWSTR pszKey, int nDefault, int nBase) const {
    wchar_t value[65] = {};
    GetString(pszSection, pszKey, value, 65, nullptr);
    if (!value[0]) return nDefault;
    return static_cast<int>(ParseUnsigned32(value, CheckBase(nBase)));
}

int CIni::GetBool(LPCWSTR pszSection, LPCWSTR pszKey, int nDefault) const {
    wchar_t value[65] = {};
    GetString(pszSection, pszKey, value, 65, nullptr);
    return ParseBool(value, nDefault);
}

int CIni::WriteInt(LPCWSTR pszSection, LPCWSTR pszKey, int nValue, int nBase) const {
    wchar_t text[65] = {};
    FormatInt(nValue, text, nBase);
    return WriteString(pszSection, pszKey, text);
}

int CIni::CheckBase(int nBase) { return nBase == 2 || nBase == 8 || nBase == 16 ? nBase : 10; }

void CIni::FormatInt(int nValue, LPWSTR pszBuffer, int nBase) {
    if (nBase == 2 || nBase == 8 || nBase == 16)
        FormatUInt(static_cast<unsigned int>(nValue), pszBuffer, nBase);
    else
        swprintf_s(pszBuffer, 65, L"%d", nValue);
}

void CIni::FormatUInt(unsigned int uValue, LPWSTR pszBuffer, int nBase) {
    if (nBase == 2)
        FormatBinary(uValue, pszBuffer, 64);
    else
        WriteFormatted(pszBuffer, nBase == 8 ? L"%o" : nBase == 16 ? L"%X" : L"%u", uValue);
}

void CIni::FormatBinary(unsigned int uValue, LPWSTR pszBuffer, int nCount) {
    if (nCount <= 0) return;
    int n = 0;
    for (;;) {
        pszBuffer[n++] = static_cast<wchar_t>(L'0' + (uValue & 1));
        if (uValue <= 1 || n >= nCount) break;
        uValue >>= 1;
    }
    pszBuffer[n] = 0;
    for (int i = 0, j = n - 1; i < j; ++i, --j) {
        wchar_t c = pszBuffer[i];
        pszBuffer[i] = pszBuffer[j];
        pszBuffer[j] = c;
    }
}

int CIni::ParseBool(LPCWSTR pszText, int nDefault) {
    if (!pszText || !pszText[0]) return nDefault;
    if (_wcsicmp(pszText, L"true") == 0 || _wcsicmp(pszText, L"yes") == 0) return 1;
    return _wtoi(pszText) != 0 ? 1 : 0;
}
