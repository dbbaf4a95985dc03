#pragma once
// The layer's UTF-8 codec, shared by the code-page functions and the formatter.
#include <cstddef>
#include <cstdint>

namespace platform::win32::utf8 {

constexpr char32_t kReplacement = 0xFFFD;

inline bool IsScalar(uint32_t cp) {
    return cp < 0xD800 || (cp >= 0xE000 && cp <= 0x10FFFF);
}

// Decodes the sequence at s[0..n), n >= 1. Returns the bytes consumed; a bad sequence yields U+FFFD
// with ok = false and consumes its maximal valid prefix (at least one byte), so that every bad
// sequence gives exactly one replacement: overlongs, surrogates and values above U+10FFFF are
// rejected at the byte that makes them so.
inline size_t Decode(const unsigned char* s, size_t n, char32_t& cp, bool& ok) {
    unsigned c = s[0];
    if (c < 0x80) {
        cp = c;
        ok = true;
        return 1;
    }
    size_t need;
    char32_t v;
    unsigned lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
        v = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        v = c & 0x0F;
        if (c == 0xE0)
            lo = 0xA0; // overlong below U+0800
        else if (c == 0xED)
            hi = 0x9F; // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        v = c & 0x07;
        if (c == 0xF0)
            lo = 0x90; // overlong below U+10000
        else if (c == 0xF4)
            hi = 0x8F; // above U+10FFFF
    } else {
        cp = kReplacement;
        ok = false;
        return 1;
    }
    size_t i = 1;
    for (; i <= need && i < n; ++i) {
        unsigned b = s[i];
        if (b < lo || b > hi) break;
        lo = 0x80;
        hi = 0xBF;
        v = (v << 6) | (b & 0x3F);
    }
    if (i == need + 1) {
        cp = v;
        ok = true;
    } else {
        cp = kReplacement;
        ok = false;
    }
    return i;
}

// Bytes Encode() writes for cp (a non-scalar counts as U+FFFD).
inline size_t EncodedLength(uint32_t cp) {
    if (cp < 0x80) return 1;
    if (cp < 0x800) return 2;
    if (!IsScalar(cp) || cp < 0x10000) return 3;
    return 4;
}

// Writes cp as UTF-8 into out (room for 4 bytes); a non-scalar is written as U+FFFD.
inline size_t Encode(uint32_t cp, char* out) {
    if (!IsScalar(cp)) cp = kReplacement;
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

} // namespace platform::win32::utf8
