#pragma once
// The conversion-spec parser shared by the formatter's engine and its va_list reader.
#include <climits>
#include <cstdarg>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "win32/format.h"

namespace platform::win32::format_detail {

enum class Prefix : uint8_t { None, hh, h, l, ll, L, I32, I64, I, z, j, t, w };
enum class Class : uint8_t { Percent, Integer, Float, Char, String, Pointer };

struct Spec {
    bool minus = false, plus = false, space = false, hash = false, zero = false;
    bool widthStar = false, precisionStar = false;
    int width = 0;
    int precision = -1; // -1: none
    Prefix prefix = Prefix::None;
    char conv = 0;
    Class cls = Class::Percent;
};

template <typename Ch> bool ParseNumber(const Ch* fmt, size_t& i, int& out) {
    long long v = 0;
    while (fmt[i] >= '0' && fmt[i] <= '9') {
        v = v * 10 + (fmt[i++] - '0');
        if (v > INT_MAX) return false;
    }
    out = static_cast<int>(v);
    return true;
}

// Parses the spec after a '%' starting at fmt[i] and leaves i past it. False for a malformed spec,
// an unknown conversion, a size prefix the conversion does not take, and %n.
template <typename Ch> bool ParseSpec(const Ch* fmt, size_t& i, Spec& s) {
    for (;; ++i) {
        Ch c = fmt[i];
        if (c == '-')
            s.minus = true;
        else if (c == '+')
            s.plus = true;
        else if (c == ' ')
            s.space = true;
        else if (c == '#')
            s.hash = true;
        else if (c == '0')
            s.zero = true;
        else
            break;
    }
    if (fmt[i] == '*') {
        s.widthStar = true;
        ++i;
    } else if (!ParseNumber(fmt, i, s.width)) {
        return false;
    }
    if (fmt[i] == '.') {
        ++i;
        if (fmt[i] == '*') {
            s.precisionStar = true;
            ++i;
        } else if (!ParseNumber(fmt, i, s.precision)) {
            return false;
        }
    }
    switch (fmt[i]) {
    case 'h':
        s.prefix = fmt[i + 1] == 'h' ? Prefix::hh : Prefix::h;
        i += s.prefix == Prefix::hh ? 2 : 1;
        break;
    case 'l':
        s.prefix = fmt[i + 1] == 'l' ? Prefix::ll : Prefix::l;
        i += s.prefix == Prefix::ll ? 2 : 1;
        break;
    case 'L':
        s.prefix = Prefix::L;
        ++i;
        break;
    case 'w':
        s.prefix = Prefix::w;
        ++i;
        break;
    case 'z':
        s.prefix = Prefix::z;
        ++i;
        break;
    case 'j':
        s.prefix = Prefix::j;
        ++i;
        break;
    case 't':
        s.prefix = Prefix::t;
        ++i;
        break;
    case 'I':
        if (fmt[i + 1] == '3' && fmt[i + 2] == '2') {
            s.prefix = Prefix::I32;
            i += 3;
        } else if (fmt[i + 1] == '6' && fmt[i + 2] == '4') {
            s.prefix = Prefix::I64;
            i += 3;
        } else {
            s.prefix = Prefix::I;
            ++i;
        }
        break;
    default:
        break;
    }
    Ch c = fmt[i];
    if (c == 0 || c > 0x7F) return false;
    s.conv = static_cast<char>(c);
    ++i;
    switch (s.conv) {
    case '%':
        s.cls = Class::Percent;
        return s.prefix == Prefix::None;
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        s.cls = Class::Integer;
        return s.prefix != Prefix::L && s.prefix != Prefix::w;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        s.cls = Class::Float;
        return s.prefix == Prefix::None || s.prefix == Prefix::l || s.prefix == Prefix::L;
    case 'c':
    case 'C':
        s.cls = Class::Char;
        break;
    case 's':
    case 'S':
        s.cls = Class::String;
        break;
    case 'p':
        s.cls = Class::Pointer;
        return s.prefix == Prefix::None;
    default:
        return false; // %n among them: writing through an argument is refused
    }
    return s.prefix == Prefix::None || s.prefix == Prefix::h || s.prefix == Prefix::l ||
           s.prefix == Prefix::w;
}

// Whether a character or string conversion takes wide text in a format of Ch.
template <typename Ch> bool TakesWide(const Spec& s) {
    if (s.prefix == Prefix::h) return false;
    if (s.prefix == Prefix::l || s.prefix == Prefix::w) return true;
    bool lower = s.conv == 's' || s.conv == 'c';
    return std::is_same_v<Ch, wchar_t> ? lower : !lower;
}

// Arguments read from a va_list, kept inline for the usual short formats.
class ArgList {
public:
    void Push(const FormatArg& a) {
        if (heap_.empty() && count_ < kInline) {
            inline_[count_++] = a;
            return;
        }
        if (heap_.empty()) heap_.assign(inline_, inline_ + count_);
        heap_.push_back(a);
        ++count_;
    }
    const FormatArg* Data() const { return heap_.empty() ? inline_ : heap_.data(); }
    size_t Size() const { return count_; }

private:
    static constexpr size_t kInline = 24;
    FormatArg inline_[kInline];
    std::vector<FormatArg> heap_;
    size_t count_ = 0;
};

// Reads the arguments fmt asks for, by the C promotion rules. False for a refused format.
bool CollectArgs(const wchar_t* fmt, va_list ap, ArgList& out);
bool CollectArgs(const char* fmt, va_list ap, ArgList& out);

// The engine: formats into buf (cap as FormatToBuffer) or appends to *str when it is given.
// Returns the output length or -1 for a refused format.
ptrdiff_t Run(const wchar_t* fmt, const FormatArg* args, size_t count, wchar_t* buf, size_t cap,
              std::wstring* str);
ptrdiff_t Run(const char* fmt, const FormatArg* args, size_t count, char* buf, size_t cap, std::string* str);

} // namespace platform::win32::format_detail
