#pragma once
// Code pages, the UTF-8 <-> UTF-32 converter and the CRT string helpers of the Windows runtime.
// wchar_t is a 32-bit code point here; the ANSI and OEM pages are UTF-8.
#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

#include "win32/errors.h"
#include "win32/types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_COMPOSITECHECK 0x00000200
#define WC_NO_BEST_FIT_CHARS 0x00000400


typedef const char* LPCCH;
typedef const wchar_t* LPCWCH;

// Pages CP_ACP, CP_OEMCP, CP_THREAD_ACP and CP_UTF8 are UTF-8; others go through iconv ("CP936" …).
// A length of -1 converts through the terminator and counts it; an output size of 0 asks for the size.
// Invalid input becomes U+FFFD per bad sequence unless MB_ERR_INVALID_CHARS (then 0 and 1113).
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH src, int srcLength, LPWSTR dst, int dstLength);
// To CP_UTF8 a default character or used-default flag is refused (87) and invalid code points become
// U+FFFD; to any other page an unconvertible character becomes the default character ('?') and sets
// *usedDefault. WC_ERR_INVALID_CHARS fails such a character with 1113 instead.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH src, int srcLength, LPSTR dst, int dstLength,
                        LPCCH defaultChar, LPBOOL usedDefault);

// CRT numbers: leading ASCII blanks, optional sign, decimal digits up to the first other character,
// 0 when there are none; out-of-range values saturate (errno ERANGE). _wtol keeps the Windows 32-bit
// range of long so that results stored in LONG never wrap.
int _wtoi(const wchar_t* s);
long _wtol(const wchar_t* s);
int64_t _wtoi64(const wchar_t* s);
int64_t _atoi64(const char* s);

// a·b/c with a 64-bit product, rounded half away from zero; -1 when c is 0 or the result overflows int.
int MulDiv(int a, int b, int c);

// Case-insensitive comparisons. Wide ones fold with the Unicode upper-case mapping whatever the
// process locale; narrow ones fold ASCII only (other bytes are UTF-8 units). Null → _NLSCMPERROR.
#define _NLSCMPERROR 0x7fffffff
int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);

int lstrlenW(LPCWSTR s);
LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src);
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int lstrcmpiW(LPCWSTR a, LPCWSTR b);

// Bounded copies: text that does not fit is cut to size-1 units and terminated, returning STRUNCATE
// (the sound form; the Windows runtime would empty the buffer and abort). A null or empty destination
// is EINVAL. A null source is EINVAL and leaves a copy's destination empty, an append's as it was; an
// append to a destination not terminated inside its size empties it (EINVAL). count = _TRUNCATE copies
// what fits.
typedef int errno_t;
#ifndef _TRUNCATE
#define _TRUNCATE ((size_t)-1)
#endif
#ifndef STRUNCATE
#define STRUNCATE 80
#endif
errno_t wcscpy_s(wchar_t* dst, size_t size, const wchar_t* src);
errno_t wcsncpy_s(wchar_t* dst, size_t size, const wchar_t* src, size_t count);
errno_t wcscat_s(wchar_t* dst, size_t size, const wchar_t* src);
errno_t strcpy_s(char* dst, size_t size, const char* src);
errno_t strncpy_s(char* dst, size_t size, const char* src, size_t count);
errno_t strcat_s(char* dst, size_t size, const char* src);

template <size_t N> errno_t wcscpy_s(wchar_t (&dst)[N], const wchar_t* src) {
    return wcscpy_s(dst, N, src);
}
template <size_t N> errno_t wcsncpy_s(wchar_t (&dst)[N], const wchar_t* src, size_t count) {
    return wcsncpy_s(dst, N, src, count);
}
template <size_t N> errno_t wcscat_s(wchar_t (&dst)[N], const wchar_t* src) {
    return wcscat_s(dst, N, src);
}
template <size_t N> errno_t strcpy_s(char (&dst)[N], const char* src) {
    return strcpy_s(dst, N, src);
}
template <size_t N> errno_t strncpy_s(char (&dst)[N], const char* src, size_t count) {
    return strncpy_s(dst, N, src, count);
}
template <size_t N> errno_t strcat_s(char (&dst)[N], const char* src) {
    return strcat_s(dst, N, src);
}

namespace platform::win32 {
// UTF-8 → UTF-32; each bad sequence becomes one U+FFFD.
std::wstring Utf8ToWide(std::string_view utf8);
// UTF-32 → UTF-8; surrogates and values above U+10FFFF become U+FFFD.
std::string WideToUtf8(std::wstring_view wide);
// The bytes unchanged when they are valid UTF-8, else with each bad sequence replaced by U+FFFD.
std::string ToValidUtf8(std::string_view bytes);
// Upper-case mapping of one character, independent of the process locale.
wchar_t ToUpperInvariant(wchar_t c);
} // namespace platform::win32
