#pragma once
// One ini file read and written through the profile-string functions.
#include <windows.h>

class CIni {
public:
    explicit CIni(LPCWSTR pszPath = nullptr);
    virtual ~CIni();
    CIni(const CIni&) = delete;
    CIni& operator=(const CIni&) = delete;

    // A path replaces the held copy; null empties the held copy (when there is one).
    void SetFilePath(LPCWSTR pszPath);
    LPCWSTR GetFilePath() const { return m_pszPath; }

    // Copies the value (the default, or an empty text, when it is missing) into the buffer, cut to
    // bufferLength - 1 characters and always terminated, the rest of the buffer zero-filled; returns
    // the characters copied. Without a buffer, returns the value's length.
    int GetString(LPCWSTR pszSection, LPCWSTR pszKey, LPWSTR pszBuffer, DWORD dwBufferLength,
                  LPCWSTR pszDefault = nullptr) const;
    // Non-zero on success; a null section or key writes nothing and gives 0; a null value writes an
    // empty one (nothing is ever deleted).
    int WriteString(LPCWSTR pszSection, LPCWSTR pszKey, LPCWSTR pszValue) const;
    // The first 64 characters of the value as an unsigned 32-bit number in base 2, 8, 16 (a 0x prefix
    // allowed) or 10 (any other base), returned as int; the default when the value is empty.
    int GetInt(LPCWSTR pszSection, LPCWSTR pszKey, int nDefault, int nBase = 10) const;
    // ParseBool of the value.
    int GetBool(LPCWSTR pszSection, LPCWSTR pszKey, int nDefault) const;
    // FormatInt of the value, written with WriteString.
    int WriteInt(LPCWSTR pszSection, LPCWSTR pszKey, int nValue, int nBase = 10) const;
    // The whole value in a new array the caller frees with delete[]; the default (or an empty text)
    // when missing, and without reading the file when the section or key is null.
    LPWSTR ReadStringAlloc(LPCWSTR pszSection, LPCWSTR pszKey, LPCWSTR pszDefault = nullptr) const;

    // 2, 8 and 16 stay; every other base is 10.
    static int CheckBase(int nBase);
    // Base 2, 8 or 16 as FormatUInt of the value's 32 bits; otherwise signed decimal. The buffer holds
    // at least 65 characters.
    static void FormatInt(int nValue, LPWSTR pszBuffer, int nBase);
    // Base 2 in binary digits, 8 in octal, 16 in capital hexadecimal, otherwise unsigned decimal.
    static void FormatUInt(unsigned int uValue, LPWSTR pszBuffer, int nBase);
    // At most nCount binary digits, most significant first, no leading zeros ("0" for 0); nothing is
    // written for a count of 0.
    static void FormatBinary(unsigned int uValue, LPWSTR pszBuffer, int nCount);
    // Null or empty: the default; "true" or "yes" in any case: 1; otherwise 1 when the leading decimal
    // number is non-zero, else 0.
    static int ParseBool(LPCWSTR pszText, int nDefault);

private:
    LPWSTR m_pszPath;
};
