#include "attribute_values.h"

#include <algorithm>

#include "win32/text.h"

namespace skinkit {
namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

void SkipBlanks(std::wstring_view& text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
}

// Reads an optionally signed decimal number; false when no digit follows.
bool ReadNumber(std::wstring_view& text, int& value) {
    SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < L'0' || text.front() > L'9') return false;
    long long v = 0;
    while (!text.empty() && text.front() >= L'0' && text.front() <= L'9') {
        if (v < 0x7FFFFFFF) v = v * 10 + (text.front() - L'0');
        text.remove_prefix(1);
    }
    if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
    value = static_cast<int>(negative ? -v : v);
    return true;
}

int ClampLength(int value) {
    return std::clamp(value, -kMaxLength, kMaxLength);
}

} // namespace

DWORD ParseColor(std::wstring_view text) {
    SkipBlanks(text);
    if (!text.empty() && text.front() == L'#') text.remove_prefix(1);
    else if (text.size() >= 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) text.remove_prefix(2);
    DWORD value = 0;
    for (wchar_t c : text) {
        int digit;
        if (c >= L'0' && c <= L'9') digit = c - L'0';
        else if (c >= L'a' && c <= L'f') digit = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F') digit = c - L'A' + 10;
        else break;
        value = (value << 4) | static_cast<DWORD>(digit);
    }
    return value;
}

int ParseInt(std::wstring_view text) {
    int value = 0;
    return ReadNumber(text, value) ? value : 0;
}

int ParseLength(std::wstring_view text) {
    return ClampLength(ParseInt(text));
}

int ParseInts(std::wstring_view text, int* out, int count) {
    int read = 0;
    while (read < count) {
        int value = 0;
        if (!ReadNumber(text, value)) break;
        out[read++] = value;
        SkipBlanks(text);
        if (text.empty() || text.front() != L',') break;
        text.remove_prefix(1);
    }
    return read;
}

bool ParseRect(std::wstring_view text, RECT& out) {
    int v[4];
    if (ParseInts(text, v, 4) != 4) return false;
    out = RECT{ClampLength(v[0]), ClampLength(v[1]), ClampLength(v[2]), ClampLength(v[3])};
    return true;
}

bool ParseSize(std::wstring_view text, SIZE& out) {
    int v[2];
    if (ParseInts(text, v, 2) != 2) return false;
    out = SIZE{ClampLength(v[0]), ClampLength(v[1])};
    return true;
}

bool ParseBool(std::wstring_view text) {
    SkipBlanks(text);
    if (SameName(text, L"true")) return true;
    return ParseInt(text) != 0;
}

bool SameName(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && platform::win32::ToUpperInvariant(a[i]) != platform::win32::ToUpperInvariant(b[i]))
            return false;
    return true;
}

} // namespace skinkit
