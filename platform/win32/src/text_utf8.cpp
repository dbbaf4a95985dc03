#include "text_utf8.h"

#include "win32/text.h"

namespace platform::win32 {

std::wstring Utf8ToWide(std::string_view utf8) {
    std::wstring out;
    out.resize(utf8.size()); // never more code points than bytes
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t n = utf8.size(), i = 0, o = 0;
    while (i < n) {
        if (s[i] < 0x80) {
            out[o++] = static_cast<wchar_t>(s[i++]);
            continue;
        }
        char32_t cp;
        bool ok;
        i += utf8::Decode(s + i, n - i, cp, ok);
        out[o++] = static_cast<wchar_t>(cp);
    }
    out.resize(o);
    return out;
}

std::string WideToUtf8(std::wstring_view wide) {
    size_t bytes = 0;
    for (wchar_t c : wide)
        bytes += utf8::EncodedLength(static_cast<uint32_t>(c));
    std::string out(bytes, '\0');
    char* p = out.data();
    for (wchar_t c : wide) {
        auto cp = static_cast<uint32_t>(c);
        if (cp < 0x80)
            *p++ = static_cast<char>(cp);
        else
            p += utf8::Encode(cp, p);
    }
    return out;
}

std::string ToValidUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size(), i = 0;
    // Fast path: most text is valid, and then it is returned as it came.
    while (i < n) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        char32_t cp;
        bool ok;
        size_t used = utf8::Decode(s + i, n - i, cp, ok);
        if (!ok) break;
        i += used;
    }
    if (i == n) return std::string(bytes);
    std::string out(bytes.substr(0, i));
    out.reserve(n + 8);
    while (i < n) {
        char32_t cp;
        bool ok;
        size_t used = utf8::Decode(s + i, n - i, cp, ok);
        if (ok)
            out.append(bytes.data() + i, used);
        else
            out.append("\xEF\xBF\xBD");
        i += used;
    }
    return out;
}

} // namespace platform::win32
