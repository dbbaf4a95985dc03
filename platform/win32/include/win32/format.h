#pragma once
// Printf-style formatting with the Windows meaning of the conversions.
//
// Strings and characters: in a wide format %s and %c take wide arguments and %S and %C narrow ones; in
// a narrow format the reverse; %hs/%hc are narrow and %ls/%lc/%ws/%wc wide in both. Narrow text is
// UTF-8 and is converted to or from the format's width (bad sequences become U+FFFD). A precision
// limits the units written and never splits a converted character. A null string prints "(null)".
//
// Conversions d i u x X o c s S C p e E f F g G a A and %%, flags - + space # 0, width, precision and
// '*', size prefixes hh h l ll I32 I64 I z j t (and w for strings). l is 32 bits, as on Windows. %p
// prints 16 upper-case hexadecimal digits without "0x". Floating point ignores the process locale.
// %n, unknown conversions, a size prefix the conversion does not take, a missing argument and an
// argument of the wrong kind (for %s a number or non-string pointer other than a null one, for %c a
// string, for an integer conversion a floating-point value) refuse the whole format: the entry points
// below then return -1 with errno EINVAL.
//
// The variadic entry points see each argument's type:
//  - an integer conversion prints the argument's whole value: "0x%08X" given a 64-bit pointer or
//    handle prints all 16 digits, %d given an unsigned 64-bit value reads it at 64 bits. Values are
//    promoted as C promotes them (at least int); hh, h and I32 cut to 8, 16 and 32 bits; ll, I64, z,
//    I, j and t widen a narrower argument by its own signedness;
//  - a string conversion formats the string the caller passed, narrow or wide, whatever the letter
//    asks for (a narrow argument to a wide %s is converted, not misread); std::string(_view),
//    std::wstring(_view) and classes converting to a string pointer are strings;
//  - %c takes the width of a char or wchar_t argument, and the letter's width for other integers;
//  - a floating conversion given an integer prints its value.
// The va_list entry points read each argument by its conversion and size prefix under the C
// promotion rules (char and short as int, float as double).
//
// Return values (characters are units of the format's width, terminator excluded):
//  - swprintf_s, sprintf_s, vswprintf_s, vsprintf_s: the characters written; output that does not fit
//    is cut to size-1 characters and terminated, and -1 is returned (errno ERANGE). The Windows
//    runtime would empty the buffer instead; keeping the head loses less. A narrow cut never leaves
//    half a UTF-8 character.
//  - _snwprintf_s, _snprintf_s, _vsnwprintf_s, _vsnprintf_s: at most `count` characters, or as many
//    as fit when count is _TRUNCATE (a count that does not fit is cut to the buffer). The characters
//    written, or -1 when the output was cut.
//  - wsprintfW: the buffer holds 1024 characters; longer output is cut to 1023, which is returned.
//  - _vscwprintf, _vscprintf: the characters the output needs.
//  - A null buffer, a zero size or a null format: -1 with errno EINVAL; a refused format: -1, errno
//    EINVAL and an empty buffer.
#include <array>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "win32/text.h"
#include "win32/types.h"

namespace platform::win32 {

// One argument of the formatter, tagged with the kind of value the caller passed.
struct FormatArg {
    enum class Kind : uint8_t { Signed, Unsigned, Float, Narrow, Wide, Pointer };
    static constexpr size_t npos = static_cast<size_t>(-1);

    Kind kind = Kind::Signed;
    uint8_t size = sizeof(int); // bytes of the caller's integer type
    uint8_t charWidth = 0;      // 1 for a char, 4 for a wide character type, 0 for other integers
    union {
        int64_t i = 0;
        uint64_t u;
        double d;
        const char* s;
        const wchar_t* w;
        const void* p;
    };
    size_t length = npos; // string units, npos for NUL-terminated text
};

namespace format_detail {

template <typename> inline constexpr bool kUnsupported = false;

template <typename T> constexpr bool IsByte() {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
        return sizeof(T) == 1;
    else
        return false;
}

template <typename T> FormatArg MakeArg(const T& value) {
    using D = std::decay_t<const T>; // arrays become pointers to const
    FormatArg a;
    if constexpr (std::is_same_v<D, bool>) {
        a.i = value ? 1 : 0;
    } else if constexpr (std::is_enum_v<D>) {
        return MakeArg(static_cast<std::underlying_type_t<D>>(value));
    } else if constexpr (std::is_integral_v<D>) {
        a.size = sizeof(D);
        if constexpr (std::is_signed_v<D>) {
            a.kind = FormatArg::Kind::Signed;
            a.i = static_cast<int64_t>(value);
        } else {
            a.kind = FormatArg::Kind::Unsigned;
            a.u = static_cast<uint64_t>(value);
        }
        if constexpr (std::is_same_v<D, char> || std::is_same_v<D, char8_t>) a.charWidth = 1;
        if constexpr (std::is_same_v<D, wchar_t> || std::is_same_v<D, char16_t> ||
                      std::is_same_v<D, char32_t>)
            a.charWidth = 4;
    } else if constexpr (std::is_floating_point_v<D>) {
        a.kind = FormatArg::Kind::Float;
        a.d = static_cast<double>(value);
    } else if constexpr (std::is_same_v<D, char*> || std::is_same_v<D, const char*>) {
        a.kind = FormatArg::Kind::Narrow;
        a.s = value;
    } else if constexpr (std::is_pointer_v<D> && IsByte<std::remove_cv_t<std::remove_pointer_t<D>>>()) {
        // Byte buffers (BYTE*, char8_t*) are narrow text to %s, as on Windows, and addresses to %p.
        a.kind = FormatArg::Kind::Narrow;
        a.s = static_cast<const char*>(
            const_cast<const void*>(static_cast<const volatile void*>(static_cast<D>(value))));
    } else if constexpr (std::is_same_v<D, wchar_t*> || std::is_same_v<D, const wchar_t*>) {
        a.kind = FormatArg::Kind::Wide;
        a.w = value;
    } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
        a.kind = FormatArg::Kind::Pointer;
        a.p = nullptr;
    } else if constexpr (std::is_pointer_v<D>) {
        a.kind = FormatArg::Kind::Pointer;
        if constexpr (std::is_function_v<std::remove_pointer_t<D>>)
            a.p = reinterpret_cast<const void*>(value);
        else
            a.p = const_cast<const void*>(static_cast<const volatile void*>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        std::string_view v = value;
        a.kind = FormatArg::Kind::Narrow;
        a.s = v.data();
        a.length = v.size();
    } else if constexpr (std::is_convertible_v<const T&, std::wstring_view>) {
        std::wstring_view v = value;
        a.kind = FormatArg::Kind::Wide;
        a.w = v.data();
        a.length = v.size();
    } else if constexpr (std::is_convertible_v<const T&, const wchar_t*>) {
        a.kind = FormatArg::Kind::Wide;
        a.w = static_cast<const wchar_t*>(value);
    } else if constexpr (std::is_convertible_v<const T&, const char*>) {
        a.kind = FormatArg::Kind::Narrow;
        a.s = static_cast<const char*>(value);
    } else {
        static_assert(kUnsupported<T>, "this type cannot be formatted");
    }
    return a;
}

template <typename... A> std::array<FormatArg, sizeof...(A)> Pack(const A&... args) {
    return {{MakeArg(args)...}};
}

// Behind the variadic entry points below (return rules at the top of this header).
int PrintS(wchar_t* buf, size_t size, const wchar_t* fmt, const FormatArg* args, size_t count);
int PrintS(char* buf, size_t size, const char* fmt, const FormatArg* args, size_t count);
int PrintSn(wchar_t* buf, size_t size, size_t maxCount, const wchar_t* fmt, const FormatArg* args,
            size_t count);
int PrintSn(char* buf, size_t size, size_t maxCount, const char* fmt, const FormatArg* args, size_t count);
int PrintW(wchar_t* buf, const wchar_t* fmt, const FormatArg* args, size_t count);

} // namespace format_detail

// Appends the formatted text to out; false (out unchanged) for a refused format.
bool AppendFormatArgs(std::wstring& out, const wchar_t* fmt, const FormatArg* args, size_t count);
bool AppendFormatArgs(std::string& out, const char* fmt, const FormatArg* args, size_t count);
bool AppendFormatV(std::wstring& out, const wchar_t* fmt, va_list ap);
bool AppendFormatV(std::string& out, const char* fmt, va_list ap);

template <typename... A> bool AppendFormat(std::wstring& out, const wchar_t* fmt, const A&... args) {
    auto packed = format_detail::Pack(args...);
    return AppendFormatArgs(out, fmt, packed.data(), packed.size());
}

template <typename... A> bool AppendFormat(std::string& out, const char* fmt, const A&... args) {
    auto packed = format_detail::Pack(args...);
    return AppendFormatArgs(out, fmt, packed.data(), packed.size());
}

// The formatted text; empty for a refused format.
template <typename... A> std::wstring FormatW(const wchar_t* fmt, const A&... args) {
    std::wstring out;
    AppendFormat(out, fmt, args...);
    return out;
}

template <typename... A> std::string FormatA(const char* fmt, const A&... args) {
    std::string out;
    AppendFormat(out, fmt, args...);
    return out;
}

// A value for SubstitutePlaceholders: a text or an integer.
class PlaceholderValue {
public:
    PlaceholderValue(const wchar_t* text)
        : text_(text ? std::wstring_view(text) : std::wstring_view(L"(null)")) {}
    PlaceholderValue(std::wstring_view text) : text_(text) {}
    PlaceholderValue(const std::wstring& text) : text_(text) {}
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    PlaceholderValue(T number) : isNumber_(true), negative_(number < 0) {
        magnitude_ = negative_ ? uint64_t(0) - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    }

    void AppendTo(std::wstring& out) const;

private:
    bool isNumber_ = false;
    bool negative_ = false;
    uint64_t magnitude_ = 0;
    std::wstring_view text_;
};

// For language texts used as formats: replaces the "%s" and "%d" placeholders of text, in order, by
// the values (each formatted by its own type, whichever of the two letters holds its place). "%%"
// becomes '%', as in the format the text was written for. Every other '%' stays as it is, and so do
// placeholders beyond the last value; values beyond the last placeholder are ignored.
std::wstring SubstitutePlaceholders(std::wstring_view text, std::initializer_list<PlaceholderValue> values);

} // namespace platform::win32

// --- The Windows runtime's entry points ---

template <typename... A> int wsprintfW(LPWSTR buf, LPCWSTR fmt, const A&... args) {
    auto packed = platform::win32::format_detail::Pack(args...);
    return platform::win32::format_detail::PrintW(buf, fmt, packed.data(), packed.size());
}

template <typename... A> int swprintf_s(wchar_t* buf, size_t size, const wchar_t* fmt, const A&... args) {
    auto packed = platform::win32::format_detail::Pack(args...);
    return platform::win32::format_detail::PrintS(buf, size, fmt, packed.data(), packed.size());
}

template <size_t N, typename... A> int swprintf_s(wchar_t (&buf)[N], const wchar_t* fmt, const A&... args) {
    return swprintf_s(static_cast<wchar_t*>(buf), N, fmt, args...);
}

template <typename... A>
int _snwprintf_s(wchar_t* buf, size_t size, size_t count, const wchar_t* fmt, const A&... args) {
    auto packed = platform::win32::format_detail::Pack(args...);
    return platform::win32::format_detail::PrintSn(buf, size, count, fmt, packed.data(), packed.size());
}

template <size_t N, typename... A>
int _snwprintf_s(wchar_t (&buf)[N], size_t count, const wchar_t* fmt, const A&... args) {
    return _snwprintf_s(static_cast<wchar_t*>(buf), N, count, fmt, args...);
}

template <typename... A> int sprintf_s(char* buf, size_t size, const char* fmt, const A&... args) {
    auto packed = platform::win32::format_detail::Pack(args...);
    return platform::win32::format_detail::PrintS(buf, size, fmt, packed.data(), packed.size());
}

template <size_t N, typename... A> int sprintf_s(char (&buf)[N], const char* fmt, const A&... args) {
    return sprintf_s(static_cast<char*>(buf), N, fmt, args...);
}

template <typename... A>
int _snprintf_s(char* buf, size_t size, size_t count, const char* fmt, const A&... args) {
    auto packed = platform::win32::format_detail::Pack(args...);
    return platform::win32::format_detail::PrintSn(buf, size, count, fmt, packed.data(), packed.size());
}

template <size_t N, typename... A>
int _snprintf_s(char (&buf)[N], size_t count, const char* fmt, const A&... args) {
    return _snprintf_s(static_cast<char*>(buf), N, count, fmt, args...);
}

int vswprintf_s(wchar_t* buf, size_t size, const wchar_t* fmt, va_list ap);
int _vsnwprintf_s(wchar_t* buf, size_t size, size_t count, const wchar_t* fmt, va_list ap);
int _vscwprintf(const wchar_t* fmt, va_list ap);
int vsprintf_s(char* buf, size_t size, const char* fmt, va_list ap);
int _vsnprintf_s(char* buf, size_t size, size_t count, const char* fmt, va_list ap);
int _vscprintf(const char* fmt, va_list ap);
