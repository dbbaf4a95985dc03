// The formatter's engine: one pass over the format and a list of tagged arguments.
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <locale.h>
#include <string>

#include "format_parse.h"
#include "text_utf8.h"

namespace platform::win32::format_detail {
namespace {

namespace utf8 = platform::win32::utf8;
using Kind = FormatArg::Kind;

// Output into a bounded buffer (counting what does not fit) or onto a string.
template <typename Ch> class Sink {
public:
    Sink(Ch* buf, size_t cap, std::basic_string<Ch>* str) : buf_(buf), cap_(cap), str_(str) {}

    void Put(Ch c) {
        if (!Reserve(1)) return;
        if (str_)
            str_->push_back(c);
        else if (total_ + 1 < cap_)
            buf_[total_] = c;
        ++total_;
    }
    void Put(const Ch* s, size_t n) {
        if (!Reserve(n)) return;
        if (str_) {
            str_->append(s, n);
        } else if (total_ + 1 < cap_) {
            size_t room = cap_ - 1 - total_;
            std::memcpy(buf_ + total_, s, (n < room ? n : room) * sizeof(Ch));
        }
        total_ += n;
    }
    void Fill(Ch c, size_t n) {
        if (!Reserve(n)) return;
        if (str_) {
            str_->append(n, c);
        } else {
            for (size_t k = 0; k < n && total_ + k + 1 < cap_; ++k)
                buf_[total_ + k] = c;
        }
        total_ += n;
    }
    // A code point in this sink's encoding: UTF-8 for narrow output, as it is for wide.
    void PutCodePoint(uint32_t cp) {
        if constexpr (std::is_same_v<Ch, wchar_t>) {
            Put(static_cast<wchar_t>(cp));
        } else {
            char bytes[4];
            Put(bytes, utf8::Encode(cp, bytes));
        }
    }
    size_t Total() const { return total_; }
    bool Overflowed() const { return overflow_; }

private:
    // Output beyond INT_MAX characters cannot be reported by the int results: refuse it.
    bool Reserve(size_t n) {
        if (overflow_ || n > static_cast<size_t>(INT_MAX) - total_) {
            overflow_ = true;
            return false;
        }
        return true;
    }

    Ch* buf_;
    size_t cap_;
    std::basic_string<Ch>* str_;
    size_t total_ = 0;
    bool overflow_ = false;
};

// The bits a value had as the caller passed it, extended to 64 bits by its own signedness.
bool IntegerOf(const FormatArg& a, uint64_t& value, unsigned& width) {
    switch (a.kind) {
    case Kind::Signed:
        value = static_cast<uint64_t>(a.i);
        width = a.size;
        return true;
    case Kind::Unsigned:
        value = a.u;
        width = a.size;
        return true;
    case Kind::Narrow:
    case Kind::Wide:
    case Kind::Pointer:
        value = reinterpret_cast<uintptr_t>(a.p);
        width = sizeof(void*);
        return true;
    case Kind::Float:
        break;
    }
    return false;
}

uint64_t Truncate(uint64_t v, unsigned width) {
    return width >= 8 ? v : v & ((uint64_t(1) << (8 * width)) - 1);
}

int64_t SignExtend(uint64_t v, unsigned width) {
    if (width >= 8) return static_cast<int64_t>(v);
    unsigned shift = 64 - 8 * width;
    return static_cast<int64_t>(v << shift) >> shift;
}

// Width, precision or '*' value: an integer argument, clamped to int.
bool StarValue(const FormatArg* a, int& out) {
    if (!a || (a->kind != Kind::Signed && a->kind != Kind::Unsigned)) return false;
    int64_t s = a->kind == Kind::Signed ? a->i : static_cast<int64_t>(a->u > INT64_MAX ? INT64_MAX : a->u);
    out = s > INT_MAX ? INT_MAX : s < -INT_MAX ? -INT_MAX : static_cast<int>(s);
    return true;
}

template <typename Ch> void Pad(Sink<Ch>& out, const Spec& s, size_t length, bool before) {
    if (s.width > 0 && static_cast<size_t>(s.width) > length && s.minus != before)
        out.Fill(' ', static_cast<size_t>(s.width) - length);
}

template <typename Ch> bool EmitInteger(Sink<Ch>& out, const Spec& s, const FormatArg& a) {
    uint64_t raw;
    unsigned width;
    if (!IntegerOf(a, raw, width)) return false;
    // Promote as C does, widen for the 64-bit prefixes, cut for the narrow ones.
    uint64_t value =
        a.kind == Kind::Signed ? static_cast<uint64_t>(SignExtend(raw, width)) : Truncate(raw, width);
    unsigned w = width < 4 ? 4 : width;
    switch (s.prefix) {
    case Prefix::ll:
    case Prefix::I64:
    case Prefix::I:
    case Prefix::z:
    case Prefix::j:
    case Prefix::t:
        w = 8;
        break;
    case Prefix::hh:
        w = 1;
        break;
    case Prefix::h:
        w = 2;
        break;
    case Prefix::I32:
        w = 4;
        break;
    default:
        break;
    }
    bool isSigned = s.conv == 'd' || s.conv == 'i';
    bool negative = false;
    uint64_t mag;
    if (isSigned) {
        int64_t v = SignExtend(value, w);
        negative = v < 0;
        mag = negative ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    } else {
        mag = Truncate(value, w);
    }

    unsigned base = (s.conv == 'x' || s.conv == 'X') ? 16 : s.conv == 'o' ? 8 : 10;
    const char* digitSet = s.conv == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[24];
    size_t nd = 0;
    if (!(s.precision == 0 && mag == 0)) {
        for (uint64_t m = mag; nd == 0 || m; m /= base)
            digits[nd++] = digitSet[m % base];
    }
    size_t zeros =
        s.precision > 0 && static_cast<size_t>(s.precision) > nd ? static_cast<size_t>(s.precision) - nd : 0;
    if (s.hash && base == 8 && zeros == 0 && (nd == 0 || digits[nd - 1] != '0')) zeros = 1;
    char prefix[2];
    size_t np = 0;
    if (isSigned && negative)
        prefix[np++] = '-';
    else if (isSigned && s.plus)
        prefix[np++] = '+';
    else if (isSigned && s.space)
        prefix[np++] = ' ';
    if (s.hash && base == 16 && mag != 0) {
        prefix[np++] = '0';
        prefix[np++] = s.conv;
    }
    size_t length = np + zeros + nd;
    if (s.zero && !s.minus && s.precision < 0 && s.width > 0 && static_cast<size_t>(s.width) > length) {
        zeros += static_cast<size_t>(s.width) - length;
        length = static_cast<size_t>(s.width);
    }
    Pad(out, s, length, true);
    for (size_t k = 0; k < np; ++k)
        out.Put(static_cast<Ch>(prefix[k]));
    out.Fill('0', zeros);
    while (nd)
        out.Put(static_cast<Ch>(digits[--nd]));
    Pad(out, s, length, false);
    return true;
}

template <typename Ch> bool EmitPointer(Sink<Ch>& out, const Spec& s, const FormatArg& a) {
    uint64_t raw;
    unsigned width;
    if (!IntegerOf(a, raw, width)) return false;
    uint64_t v =
        a.kind == Kind::Signed ? static_cast<uint64_t>(SignExtend(raw, width)) : Truncate(raw, width);
    constexpr size_t kDigits = 2 * sizeof(void*);
    Pad(out, s, kDigits, true);
    for (size_t k = kDigits; k-- > 0;)
        out.Put(static_cast<Ch>("0123456789ABCDEF"[(v >> (4 * k)) & 0xF]));
    Pad(out, s, kDigits, false);
    return true;
}

locale_t ClassicLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

template <typename... T> int CFormat(char* buf, size_t size, const char* f, T... values) {
    locale_t loc = ClassicLocale();
    locale_t previous = loc ? uselocale(loc) : static_cast<locale_t>(nullptr);
    int n = std::snprintf(buf, size, f, values...);
    if (loc) uselocale(previous);
    return n;
}

template <typename Ch> bool EmitFloat(Sink<Ch>& out, const Spec& s, const FormatArg& a) {
    double v;
    if (a.kind == Kind::Float) {
        v = a.d;
    } else {
        uint64_t raw;
        unsigned width;
        if (!IntegerOf(a, raw, width)) return false;
        v = a.kind == Kind::Signed ? static_cast<double>(SignExtend(raw, width))
                                   : static_cast<double>(Truncate(raw, width));
    }
    char f[16];
    size_t k = 0;
    f[k++] = '%';
    if (s.minus) f[k++] = '-';
    if (s.plus) f[k++] = '+';
    if (s.space) f[k++] = ' ';
    if (s.hash) f[k++] = '#';
    if (s.zero) f[k++] = '0';
    f[k++] = '*';
    f[k++] = '.';
    f[k++] = '*';
    f[k++] = s.conv;
    f[k] = 0;
    // The digits come from the C library, in the C locale; a negative precision means none.
    int precision = s.precision;
    char small[128];
    int n = CFormat(small, sizeof(small), f, s.width, precision, v);
    if (n < 0) return false;
    const char* text = small;
    std::string big;
    if (static_cast<size_t>(n) >= sizeof(small)) {
        big.resize(static_cast<size_t>(n) + 1);
        CFormat(big.data(), big.size(), f, s.width, precision, v);
        text = big.data();
    }
    if constexpr (std::is_same_v<Ch, char>) {
        out.Put(text, static_cast<size_t>(n));
    } else {
        for (int c = 0; c < n; ++c)
            out.Put(static_cast<wchar_t>(static_cast<unsigned char>(text[c])));
    }
    return true;
}

template <typename Ch> bool EmitChar(Sink<Ch>& out, const Spec& s, const FormatArg& a) {
    if (a.kind != Kind::Signed && a.kind != Kind::Unsigned) return false;
    bool narrow = a.charWidth == 1 || (a.charWidth == 0 && !TakesWide<Ch>(s));
    auto value = static_cast<uint32_t>(a.u);
    if (narrow) {
        auto byte = static_cast<unsigned char>(value & 0xFF);
        size_t length = 1;
        Pad(out, s, length, true);
        if constexpr (std::is_same_v<Ch, char>)
            out.Put(static_cast<char>(byte));
        else
            out.Put(static_cast<wchar_t>(byte < 0x80 ? byte : utf8::kReplacement)); // half a UTF-8 character
        Pad(out, s, length, false);
        return true;
    }
    size_t length = std::is_same_v<Ch, char> ? utf8::EncodedLength(value) : 1;
    Pad(out, s, length, true);
    if constexpr (std::is_same_v<Ch, char>)
        out.PutCodePoint(value);
    else
        out.Put(static_cast<wchar_t>(value));
    Pad(out, s, length, false);
    return true;
}

// Walks a string argument as output units of Ch, stopping at `limit` units (a converted character
// is never split); emit(unit or code point) is called per piece. Returns the units produced.
template <typename Ch, typename Src, typename Emit>
size_t WalkString(const Src* src, size_t length, size_t limit, Emit emit) {
    size_t produced = 0;
    auto more = [&](size_t i) { return length == FormatArg::npos ? src[i] != 0 : i < length; };
    if constexpr (std::is_same_v<Ch, Src>) {
        size_t i = 0;
        while (produced < limit && more(i)) {
            emit(static_cast<uint32_t>(src[i++]), true);
            ++produced;
        }
    } else if constexpr (std::is_same_v<Src, char>) { // UTF-8 into wide output
        const auto* s = reinterpret_cast<const unsigned char*>(src);
        size_t i = 0;
        while (produced < limit && more(i)) {
            char32_t cp;
            bool ok = true;
            if (s[i] < 0x80) cp = s[i++];
            // A NUL is never a continuation byte, so decoding stops at the terminator.
            else
                i += utf8::Decode(s + i, length == FormatArg::npos ? SIZE_MAX - i : length - i, cp, ok);
            emit(cp, false);
            ++produced;
        }
    } else { // wide text into UTF-8 output
        size_t i = 0;
        while (more(i)) {
            auto cp = static_cast<uint32_t>(src[i]);
            size_t n = utf8::EncodedLength(cp);
            if (produced + n > limit) break;
            emit(cp, false);
            produced += n;
            ++i;
        }
    }
    return produced;
}

template <typename Ch, typename Src>
void EmitText(Sink<Ch>& out, const Spec& s, const Src* src, size_t length) {
    size_t limit = s.precision < 0 ? SIZE_MAX : static_cast<size_t>(s.precision);
    auto put = [&](uint32_t unit, bool raw) {
        if (raw)
            out.Put(static_cast<Ch>(unit));
        else
            out.PutCodePoint(unit);
    };
    if (s.width > 0 && !s.minus) {
        size_t units = WalkString<Ch>(src, length, limit, [](uint32_t, bool) {});
        Pad(out, s, units, true);
        WalkString<Ch>(src, length, limit, put);
    } else {
        size_t units = WalkString<Ch>(src, length, limit, put);
        Pad(out, s, units, false);
    }
}

template <typename Ch> bool EmitString(Sink<Ch>& out, const Spec& s, const FormatArg& a) {
    switch (a.kind) {
    case Kind::Narrow:
        if (!a.s) break;
        EmitText(out, s, a.s, a.length);
        return true;
    case Kind::Wide:
        if (!a.w) break;
        EmitText(out, s, a.w, a.length);
        return true;
    case Kind::Pointer:
        if (a.p) return false;
        break;
    case Kind::Signed:
    case Kind::Unsigned:
        if (a.u != 0) return false; // a number is no string; NULL given as an integer is
        break;
    case Kind::Float:
        return false;
    }
    EmitText(out, s, "(null)", FormatArg::npos);
    return true;
}

template <typename Ch> ptrdiff_t RunImpl(const Ch* fmt, const FormatArg* args, size_t count, Sink<Ch>& out) {
    if (!fmt) return -1;
    size_t next = 0;
    auto take = [&]() -> const FormatArg* { return next < count ? &args[next++] : nullptr; };
    size_t i = 0;
    while (fmt[i]) {
        size_t start = i;
        while (fmt[i] && fmt[i] != '%')
            ++i;
        if (i > start) out.Put(fmt + start, i - start);
        if (!fmt[i]) break;
        ++i;
        Spec s;
        if (!ParseSpec(fmt, i, s)) return -1;
        if (s.cls == Class::Percent) {
            out.Put(static_cast<Ch>('%'));
            continue;
        }
        if (s.widthStar) {
            int w;
            if (!StarValue(take(), w)) return -1;
            if (w < 0) {
                s.minus = true;
                w = -w;
            }
            s.width = w;
        }
        if (s.precisionStar) {
            int p;
            if (!StarValue(take(), p)) return -1;
            s.precision = p < 0 ? -1 : p;
        }
        const FormatArg* a = take();
        if (!a) return -1;
        bool ok = false;
        switch (s.cls) {
        case Class::Integer:
            ok = EmitInteger(out, s, *a);
            break;
        case Class::Float:
            ok = EmitFloat(out, s, *a);
            break;
        case Class::Char:
            ok = EmitChar(out, s, *a);
            break;
        case Class::String:
            ok = EmitString(out, s, *a);
            break;
        case Class::Pointer:
            ok = EmitPointer(out, s, *a);
            break;
        case Class::Percent:
            break;
        }
        if (!ok) return -1;
    }
    if (out.Overflowed()) return -1;
    return static_cast<ptrdiff_t>(out.Total());
}

// Length of s[0..n) without a UTF-8 character cut off at its end.
size_t WholeCharacters(const char* s, size_t n) {
    for (size_t k = 1; k <= 3 && k <= n; ++k) {
        auto b = static_cast<unsigned char>(s[n - k]);
        if ((b & 0xC0) == 0x80) continue;
        size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return need > k ? n - k : n;
    }
    return n;
}

template <typename Ch>
ptrdiff_t RunAny(const Ch* fmt, const FormatArg* args, size_t count, Ch* buf, size_t cap,
                 std::basic_string<Ch>* str) {
    size_t before = str ? str->size() : 0;
    Sink<Ch> sink(buf, cap, str);
    ptrdiff_t n = RunImpl(fmt, args, count, sink);
    if (str) {
        if (n < 0) str->resize(before);
    } else if (cap) {
        size_t end = n < 0 ? 0 : (static_cast<size_t>(n) < cap ? static_cast<size_t>(n) : cap - 1);
        if constexpr (std::is_same_v<Ch, char>) {
            if (n >= 0 && static_cast<size_t>(n) >= cap) end = WholeCharacters(buf, end);
        }
        buf[end] = 0;
    }
    return n;
}

} // namespace

ptrdiff_t Run(const wchar_t* fmt, const FormatArg* args, size_t count, wchar_t* buf, size_t cap,
              std::wstring* str) {
    return RunAny(fmt, args, count, buf, cap, str);
}

ptrdiff_t Run(const char* fmt, const FormatArg* args, size_t count, char* buf, size_t cap, std::string* str) {
    return RunAny(fmt, args, count, buf, cap, str);
}

} // namespace platform::win32::format_detail
