// Reads a va_list into tagged arguments, by each conversion and its size prefix.
#include <cstdint>
#include <cwchar>

#include "format_parse.h"

namespace platform::win32::format_detail {
namespace {

using Kind = FormatArg::Kind;

FormatArg Signed(int64_t v, size_t size) {
    FormatArg a;
    a.kind = Kind::Signed;
    a.size = static_cast<uint8_t>(size);
    a.i = v;
    return a;
}

FormatArg Unsigned(uint64_t v, size_t size) {
    FormatArg a;
    a.kind = Kind::Unsigned;
    a.size = static_cast<uint8_t>(size);
    a.u = v;
    return a;
}

// The va_list is taken by pointer so that every helper advances the caller's copy.
void ReadInteger(const Spec& s, va_list* ap, FormatArg& a) {
    bool isSigned = s.conv == 'd' || s.conv == 'i';
    switch (s.prefix) {
    case Prefix::ll:
    case Prefix::I64:
        a = isSigned ? Signed(va_arg(*ap, long long), 8) : Unsigned(va_arg(*ap, unsigned long long), 8);
        return;
    case Prefix::I:
    case Prefix::z:
    case Prefix::t:
        a = isSigned ? Signed(va_arg(*ap, ptrdiff_t), sizeof(ptrdiff_t))
                     : Unsigned(va_arg(*ap, size_t), sizeof(size_t));
        return;
    case Prefix::j:
        a = isSigned ? Signed(va_arg(*ap, intmax_t), sizeof(intmax_t))
                     : Unsigned(va_arg(*ap, uintmax_t), sizeof(uintmax_t));
        return;
    default: // none, l (32 bits, as Windows' long), I32, and h/hh promoted to int
        a = isSigned ? Signed(va_arg(*ap, int), sizeof(int))
                     : Unsigned(va_arg(*ap, unsigned), sizeof(unsigned));
        return;
    }
}

template <typename Ch> bool Collect(const Ch* fmt, va_list* ap, ArgList& out) {
    if (!fmt) return false;
    size_t i = 0;
    while (fmt[i]) {
        if (fmt[i++] != '%') continue;
        Spec s;
        if (!ParseSpec(fmt, i, s)) return false;
        if (s.cls == Class::Percent) continue;
        if (s.widthStar) out.Push(Signed(va_arg(*ap, int), sizeof(int)));
        if (s.precisionStar) out.Push(Signed(va_arg(*ap, int), sizeof(int)));
        FormatArg a;
        switch (s.cls) {
        case Class::Integer:
            ReadInteger(s, ap, a);
            break;
        case Class::Float:
            if (s.prefix == Prefix::L)
                a.d = static_cast<double>(va_arg(*ap, long double));
            else
                a.d = va_arg(*ap, double);
            a.kind = Kind::Float;
            break;
        case Class::Char: {
            bool wide = TakesWide<Ch>(s);
            a = wide ? Unsigned(va_arg(*ap, wint_t), sizeof(wint_t)) : Signed(va_arg(*ap, int), sizeof(int));
            a.charWidth = wide ? 4 : 1;
            break;
        }
        case Class::String:
            if (TakesWide<Ch>(s)) {
                a.kind = Kind::Wide;
                a.w = va_arg(*ap, const wchar_t*);
            } else {
                a.kind = Kind::Narrow;
                a.s = va_arg(*ap, const char*);
            }
            break;
        case Class::Pointer:
            a.kind = Kind::Pointer;
            a.p = va_arg(*ap, const void*);
            break;
        case Class::Percent:
            break;
        }
        out.Push(a);
    }
    return true;
}

} // namespace

bool CollectArgs(const wchar_t* fmt, va_list ap, ArgList& out) {
    va_list copy;
    va_copy(copy, ap);
    bool ok = Collect(fmt, &copy, out);
    va_end(copy);
    return ok;
}

bool CollectArgs(const char* fmt, va_list ap, ArgList& out) {
    va_list copy;
    va_copy(copy, ap);
    bool ok = Collect(fmt, &copy, out);
    va_end(copy);
    return ok;
}

} // namespace platform::win32::format_detail
