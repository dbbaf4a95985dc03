// MultiByteToWideChar and WideCharToMultiByte: UTF-8 pages by the layer's codec, others by iconv.
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iconv.h>
#include <string>
#include <vector>

#include "text_utf8.h"
#include "win32/text.h"

namespace {

namespace utf8 = platform::win32::utf8;

bool IsUtf8Page(UINT page) {
    return page == CP_ACP || page == CP_OEMCP || page == CP_THREAD_ACP || page == CP_UTF8;
}

std::string IconvName(UINT page) {
    switch (page) {
    case 20127:
        return "ASCII";
    case 54936:
        return "GB18030";
    case 65000:
        return "UTF-7";
    default:
        break;
    }
    if (page >= 28591 && page <= 28599) return "ISO-8859-" + std::to_string(page - 28590);
    return "CP" + std::to_string(page);
}

const char* WideIconvName() {
    return std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";
}

// Open descriptors of this thread, one per (page, direction); iconv_t is not safe to share.
class IconvCache {
public:
    ~IconvCache() {
        for (auto& e : entries_)
            iconv_close(e.cd);
    }
    iconv_t Get(UINT page, bool toWide) {
        for (auto& e : entries_)
            if (e.page == page && e.toWide == toWide) {
                iconv(e.cd, nullptr, nullptr, nullptr, nullptr); // back to the initial shift state
                return e.cd;
            }
        std::string name = IconvName(page);
        iconv_t cd =
            toWide ? iconv_open(WideIconvName(), name.c_str()) : iconv_open(name.c_str(), WideIconvName());
        if (cd == reinterpret_cast<iconv_t>(-1)) return cd;
        entries_.push_back({page, toWide, cd});
        return cd;
    }

private:
    struct Entry {
        UINT page;
        bool toWide;
        iconv_t cd;
    };
    std::vector<Entry> entries_;
};

iconv_t Descriptor(UINT page, bool toWide) {
    thread_local IconvCache cache;
    return cache.Get(page, toWide);
}

enum class Outcome { Ok, Invalid, BadPage };

// Bytes of a non-UTF-8 page → code points; each undecodable byte (or a cut-off tail) is one U+FFFD.
Outcome IconvToWide(UINT page, const char* src, size_t n, bool strict, std::wstring& out) {
    iconv_t cd = Descriptor(page, true);
    if (cd == reinterpret_cast<iconv_t>(-1)) return Outcome::BadPage;
    char* in = const_cast<char*>(src);
    size_t inLeft = n;
    wchar_t chunk[512];
    for (;;) {
        bool flushing = inLeft == 0;
        char* op = reinterpret_cast<char*>(chunk);
        size_t outLeft = sizeof(chunk);
        size_t r =
            flushing ? iconv(cd, nullptr, nullptr, &op, &outLeft) : iconv(cd, &in, &inLeft, &op, &outLeft);
        int err = errno;
        out.append(chunk, (sizeof(chunk) - outLeft) / sizeof(wchar_t));
        if (r != static_cast<size_t>(-1)) {
            if (flushing && op == reinterpret_cast<char*>(chunk)) break;
            continue;
        }
        if (err == E2BIG) continue;
        if (strict) return Outcome::Invalid;
        out.push_back(static_cast<wchar_t>(utf8::kReplacement));
        if (err == EINVAL) break; // a sequence cut off at the end: one replacement for it
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return Outcome::Ok;
}

// Code points → bytes of a non-UTF-8 page; each unconvertible character becomes `fallback`.
Outcome IconvFromWide(UINT page, const wchar_t* src, size_t n, bool strict, char fallback, bool& usedDefault,
                      std::string& out) {
    iconv_t cd = Descriptor(page, false);
    if (cd == reinterpret_cast<iconv_t>(-1)) return Outcome::BadPage;
    char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(src));
    size_t inLeft = n * sizeof(wchar_t);
    char chunk[1024];
    for (;;) {
        bool flushing = inLeft == 0;
        char* op = chunk;
        size_t outLeft = sizeof(chunk);
        size_t r =
            flushing ? iconv(cd, nullptr, nullptr, &op, &outLeft) : iconv(cd, &in, &inLeft, &op, &outLeft);
        int err = errno;
        out.append(chunk, sizeof(chunk) - outLeft);
        if (r != static_cast<size_t>(-1)) {
            if (flushing && op == chunk) break; // input done and the shift state written
            continue;
        }
        if (err == E2BIG) continue;
        if (strict) return Outcome::Invalid;
        // Return to the initial shift state before the plain default byte, then skip the character.
        char* fp = chunk;
        size_t fl = sizeof(chunk);
        iconv(cd, nullptr, nullptr, &fp, &fl);
        out.append(chunk, sizeof(chunk) - fl);
        out.push_back(fallback);
        usedDefault = true;
        size_t skip = inLeft < sizeof(wchar_t) ? inLeft : sizeof(wchar_t);
        in += skip;
        inLeft -= skip;
    }
    return Outcome::Ok;
}

// Copies the result or reports its size: the Windows output protocol shared by both directions.
template <typename Ch> int Deliver(const Ch* data, size_t count, Ch* dst, int dstLength) {
    if (count > static_cast<size_t>(INT_MAX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (dstLength == 0) return static_cast<int>(count);
    if (count > static_cast<size_t>(dstLength)) {
        std::memcpy(dst, data, static_cast<size_t>(dstLength) * sizeof(Ch));
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(dst, data, count * sizeof(Ch));
    return static_cast<int>(count);
}

// UTF-8 → UTF-32 straight into the caller's buffer (or counted only when dstLength is 0).
int DecodeUtf8Into(const unsigned char* s, size_t n, bool strict, wchar_t* dst, int dstLength) {
    size_t i = 0, o = 0, cap = static_cast<size_t>(dstLength);
    while (i < n) {
        char32_t cp;
        bool ok = true;
        if (s[i] < 0x80)
            cp = s[i++];
        else
            i += utf8::Decode(s + i, n - i, cp, ok);
        if (!ok && strict) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        }
        if (cap) {
            if (o == cap) {
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
                return 0;
            }
            dst[o] = static_cast<wchar_t>(cp);
        }
        ++o;
    }
    return static_cast<int>(o);
}

// UTF-32 → UTF-8 into the caller's buffer. For CP_UTF8 a non-scalar becomes U+FFFD; for the ANSI and
// OEM pages (UTF-8 here too, but narrow pages to their callers) it becomes the default character.
int EncodeUtf8Into(const wchar_t* src, size_t n, bool strict, bool replaceWithDefault, char fallback,
                   bool& usedDefault, char* dst, int dstLength) {
    size_t o = 0, cap = static_cast<size_t>(dstLength);
    for (size_t i = 0; i < n; ++i) {
        auto cp = static_cast<uint32_t>(src[i]);
        char bytes[4];
        size_t len;
        if (utf8::IsScalar(cp)) {
            len = utf8::Encode(cp, bytes);
        } else if (strict) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        } else if (replaceWithDefault) {
            bytes[0] = fallback;
            len = 1;
            usedDefault = true;
        } else {
            len = utf8::Encode(utf8::kReplacement, bytes);
        }
        if (o > static_cast<size_t>(INT_MAX) - len) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        if (cap) {
            if (o + len > cap) {
                std::memcpy(dst + o, bytes, cap - o);
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
                return 0;
            }
            std::memcpy(dst + o, bytes, len);
        }
        o += len;
    }
    return static_cast<int>(o);
}

} // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH src, int srcLength, LPWSTR dst, int dstLength) {
    if (!src || srcLength == 0 || srcLength < -1 || dstLength < 0 || (dstLength > 0 && !dst)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DWORD allowed = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : (MB_PRECOMPOSED | MB_ERR_INVALID_CHARS);
    if (flags & ~allowed) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    bool strict = flags & MB_ERR_INVALID_CHARS;
    size_t n = srcLength == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLength);
    if (IsUtf8Page(codePage))
        return DecodeUtf8Into(reinterpret_cast<const unsigned char*>(src), n, strict, dst, dstLength);

    std::wstring wide;
    switch (IconvToWide(codePage, src, n, strict, wide)) {
    case Outcome::BadPage:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    case Outcome::Invalid:
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    case Outcome::Ok:
        break;
    }
    return Deliver(wide.data(), wide.size(), dst, dstLength);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH src, int srcLength, LPSTR dst, int dstLength,
                        LPCCH defaultChar, LPBOOL usedDefault) {
    if (!src || srcLength == 0 || srcLength < -1 || dstLength < 0 || (dstLength > 0 && !dst) ||
        (codePage == CP_UTF8 && (defaultChar || usedDefault))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DWORD allowed = codePage == CP_UTF8
                        ? WC_ERR_INVALID_CHARS
                        : (WC_DEFAULTCHAR | WC_ERR_INVALID_CHARS | WC_COMPOSITECHECK | WC_NO_BEST_FIT_CHARS);
    if (flags & ~allowed) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    bool strict = flags & WC_ERR_INVALID_CHARS;
    char fallback = defaultChar ? defaultChar[0] : '?';
    bool used = false;
    size_t n = srcLength == -1 ? std::wcslen(src) + 1 : static_cast<size_t>(srcLength);
    int result;
    if (IsUtf8Page(codePage)) {
        result = EncodeUtf8Into(src, n, strict, codePage != CP_UTF8, fallback, used, dst, dstLength);
    } else {
        std::string bytes;
        switch (IconvFromWide(codePage, src, n, strict, fallback, used, bytes)) {
        case Outcome::BadPage:
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        case Outcome::Invalid:
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        case Outcome::Ok:
            break;
        }
        result = Deliver(bytes.data(), bytes.size(), dst, dstLength);
    }
    if (usedDefault) *usedDefault = used ? TRUE : FALSE;
    return result;
}
