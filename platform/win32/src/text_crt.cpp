// The CRT string helpers of the Windows runtime that glibc lacks or gives another meaning.
#include <climits>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <locale.h>

#include "win32/text.h"

namespace {

bool IsBlank(unsigned c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Leading blanks, sign, digits; the magnitude saturates at max (or max+1 for a minus sign).
template <typename Ch, typename Int> Int ParseDecimal(const Ch* s) {
    if (!s) {
        errno = EINVAL;
        return 0;
    }
    while (IsBlank(static_cast<unsigned>(s[0])))
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    using Wide = unsigned long long;
    const Wide limit =
        negative ? Wide(std::numeric_limits<Int>::max()) + 1 : Wide(std::numeric_limits<Int>::max());
    Wide value = 0;
    bool saturated = false;
    for (; *s >= '0' && *s <= '9'; ++s) {
        unsigned digit = static_cast<unsigned>(*s - '0');
        if (saturated) continue;
        if (value > (limit - digit) / 10) {
            value = limit;
            saturated = true;
        } else {
            value = value * 10 + digit;
        }
    }
    if (saturated) errno = ERANGE;
    if (!negative) return static_cast<Int>(value);
    return value == limit ? std::numeric_limits<Int>::min() : static_cast<Int>(-static_cast<Int>(value));
}

// A Unicode-aware locale for case folding that does not follow setlocale(); ASCII when it is missing.
locale_t FoldLocale() {
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return loc;
}

unsigned char FoldAscii(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

template <typename Ch, typename Fold> int CompareFolded(const Ch* a, const Ch* b, size_t count, Fold fold) {
    if (!a || !b) {
        errno = EINVAL;
        return _NLSCMPERROR;
    }
    for (size_t i = 0; i < count; ++i) {
        auto ca = fold(a[i]), cb = fold(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (a[i] == 0) return 0;
    }
    return 0;
}

long long FoldWide(wchar_t c) {
    return static_cast<long long>(platform::win32::ToUpperInvariant(c));
}

int FoldNarrow(char c) {
    return FoldAscii(static_cast<unsigned char>(c));
}

// Copies up to `count` units of src into dst[0..size), terminating; STRUNCATE when src was cut.
template <typename Ch> errno_t BoundedCopy(Ch* dst, size_t size, size_t at, const Ch* src, size_t count) {
    if (!src) {
        dst[0] = 0;
        return EINVAL;
    }
    size_t room = size - 1 - at, i = 0;
    for (; i < count && src[i]; ++i) {
        if (i == room) {
            dst[at + i] = 0;
            return STRUNCATE;
        }
        dst[at + i] = src[i];
    }
    dst[at + i] = 0;
    return 0;
}

template <typename Ch> errno_t BoundedAppend(Ch* dst, size_t size, const Ch* src) {
    if (!dst || size == 0) return EINVAL;
    size_t at = 0;
    while (at < size && dst[at])
        ++at;
    if (at == size) { // the destination was not terminated inside its buffer
        dst[0] = 0;
        return EINVAL;
    }
    if (!src) return EINVAL;
    return BoundedCopy(dst, size, at, src, static_cast<size_t>(-1));
}

} // namespace

int _wtoi(const wchar_t* s) {
    return ParseDecimal<wchar_t, int>(s);
}

long _wtol(const wchar_t* s) {
    return ParseDecimal<wchar_t, int32_t>(s);
}

int64_t _wtoi64(const wchar_t* s) {
    return ParseDecimal<wchar_t, int64_t>(s);
}

int64_t _atoi64(const char* s) {
    return ParseDecimal<char, int64_t>(s);
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    int64_t product = int64_t(a) * b;
    bool negative = (product < 0) != (c < 0);
    uint64_t num = product < 0 ? uint64_t(0) - uint64_t(product) : uint64_t(product);
    uint64_t den = c < 0 ? uint64_t(0) - uint64_t(int64_t(c)) : uint64_t(c);
    uint64_t q = (num + den / 2) / den; // num < 2^62, no overflow
    if (q > (negative ? uint64_t(INT_MAX) + 1 : uint64_t(INT_MAX))) return -1;
    return negative ? static_cast<int>(-static_cast<int64_t>(q)) : static_cast<int>(q);
}

int _wcsicmp(const wchar_t* a, const wchar_t* b) {
    return CompareFolded(a, b, static_cast<size_t>(-1), FoldWide);
}

int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count) {
    return CompareFolded(a, b, count, FoldWide);
}

int _stricmp(const char* a, const char* b) {
    return CompareFolded(a, b, static_cast<size_t>(-1), FoldNarrow);
}

int _strnicmp(const char* a, const char* b, size_t count) {
    return CompareFolded(a, b, count, FoldNarrow);
}

int lstrlenW(LPCWSTR s) {
    return s ? static_cast<int>(std::wcslen(s)) : 0;
}

LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src) {
    if (!dst || !src) return nullptr;
    return std::wcscpy(dst, src);
}

int lstrcmpW(LPCWSTR a, LPCWSTR b) {
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    int r = std::wcscmp(a, b);
    return (r > 0) - (r < 0);
}

int lstrcmpiW(LPCWSTR a, LPCWSTR b) {
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    return _wcsicmp(a, b);
}

errno_t wcscpy_s(wchar_t* dst, size_t size, const wchar_t* src) {
    if (!dst || size == 0) return EINVAL;
    return BoundedCopy(dst, size, 0, src, static_cast<size_t>(-1));
}

errno_t wcsncpy_s(wchar_t* dst, size_t size, const wchar_t* src, size_t count) {
    if (!dst || size == 0) return EINVAL;
    return BoundedCopy(dst, size, 0, src, count);
}

errno_t wcscat_s(wchar_t* dst, size_t size, const wchar_t* src) {
    return BoundedAppend(dst, size, src);
}

errno_t strcpy_s(char* dst, size_t size, const char* src) {
    if (!dst || size == 0) return EINVAL;
    return BoundedCopy(dst, size, 0, src, static_cast<size_t>(-1));
}

errno_t strncpy_s(char* dst, size_t size, const char* src, size_t count) {
    if (!dst || size == 0) return EINVAL;
    return BoundedCopy(dst, size, 0, src, count);
}

errno_t strcat_s(char* dst, size_t size, const char* src) {
    return BoundedAppend(dst, size, src);
}

namespace platform::win32 {

wchar_t ToUpperInvariant(wchar_t c) {
    if (static_cast<unsigned>(c) < 0x80)
        return static_cast<wchar_t>(FoldAscii(static_cast<unsigned char>(c)));
    locale_t loc = FoldLocale();
    return loc ? static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), loc)) : c;
}

} // namespace platform::win32
