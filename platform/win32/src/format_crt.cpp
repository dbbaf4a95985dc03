// The formatter's entry points: the Windows runtime's buffer functions and the C++ helpers.
#include <cerrno>
#include <new>

#include "format_parse.h"

namespace platform::win32 {
namespace format_detail {
namespace {

constexpr size_t kWsprintfChars = 1024;

template <typename Ch>
ptrdiff_t ToBuffer(Ch* buf, size_t cap, const Ch* fmt, const FormatArg* args, size_t count) {
    try {
        ptrdiff_t n = Run(fmt, args, count, buf, cap, static_cast<std::basic_string<Ch>*>(nullptr));
        if (n < 0) errno = EINVAL;
        return n;
    } catch (const std::bad_alloc&) { // only a huge floating-point width allocates
        if (cap) buf[0] = 0;
        errno = ENOMEM;
        return -1;
    }
}

template <typename Ch> ptrdiff_t VToBuffer(Ch* buf, size_t cap, const Ch* fmt, va_list ap) {
    ArgList args;
    if (!CollectArgs(fmt, ap, args)) {
        if (cap) buf[0] = 0;
        errno = EINVAL;
        return -1;
    }
    return ToBuffer(buf, cap, fmt, args.Data(), args.Size());
}

bool BadTarget(const void* buf, size_t size, const void* fmt) {
    if (buf && size && fmt) return false;
    errno = EINVAL;
    return true;
}

// _s rule: the whole output or, when it does not fit, its head and -1.
int SResult(ptrdiff_t n, size_t size) {
    if (n < 0) return -1;
    if (static_cast<size_t>(n) >= size) {
        errno = ERANGE;
        return -1;
    }
    return static_cast<int>(n);
}

// _sn rule: at most maxCount characters (or what fits for _TRUNCATE); -1 when the output was cut.
size_t SnCap(size_t size, size_t maxCount) {
    return maxCount == _TRUNCATE || maxCount >= size ? size : maxCount + 1;
}

int SnResult(ptrdiff_t n, size_t cap) {
    if (n < 0 || static_cast<size_t>(n) >= cap) return -1;
    return static_cast<int>(n);
}

template <typename Ch>
bool Append(std::basic_string<Ch>& out, const Ch* fmt, const FormatArg* args, size_t count) {
    return Run(fmt, args, count, static_cast<Ch*>(nullptr), 0, &out) >= 0;
}

template <typename Ch> bool AppendV(std::basic_string<Ch>& out, const Ch* fmt, va_list ap) {
    ArgList args;
    return CollectArgs(fmt, ap, args) && Append(out, fmt, args.Data(), args.Size());
}

} // namespace

int PrintS(wchar_t* buf, size_t size, const wchar_t* fmt, const FormatArg* args, size_t count) {
    if (BadTarget(buf, size, fmt)) return -1;
    return SResult(ToBuffer(buf, size, fmt, args, count), size);
}

int PrintS(char* buf, size_t size, const char* fmt, const FormatArg* args, size_t count) {
    if (BadTarget(buf, size, fmt)) return -1;
    return SResult(ToBuffer(buf, size, fmt, args, count), size);
}

int PrintSn(wchar_t* buf, size_t size, size_t maxCount, const wchar_t* fmt, const FormatArg* args,
            size_t count) {
    if (BadTarget(buf, size, fmt)) return -1;
    size_t cap = SnCap(size, maxCount);
    return SnResult(ToBuffer(buf, cap, fmt, args, count), cap);
}

int PrintSn(char* buf, size_t size, size_t maxCount, const char* fmt, const FormatArg* args, size_t count) {
    if (BadTarget(buf, size, fmt)) return -1;
    size_t cap = SnCap(size, maxCount);
    return SnResult(ToBuffer(buf, cap, fmt, args, count), cap);
}

int PrintW(wchar_t* buf, const wchar_t* fmt, const FormatArg* args, size_t count) {
    if (BadTarget(buf, kWsprintfChars, fmt)) return -1;
    ptrdiff_t n = ToBuffer(buf, kWsprintfChars, fmt, args, count);
    if (n < 0) return -1;
    return static_cast<int>(static_cast<size_t>(n) < kWsprintfChars ? n : kWsprintfChars - 1);
}

} // namespace format_detail

bool AppendFormatArgs(std::wstring& out, const wchar_t* fmt, const FormatArg* args, size_t count) {
    return format_detail::Append(out, fmt, args, count);
}

bool AppendFormatArgs(std::string& out, const char* fmt, const FormatArg* args, size_t count) {
    return format_detail::Append(out, fmt, args, count);
}

bool AppendFormatV(std::wstring& out, const wchar_t* fmt, va_list ap) {
    return format_detail::AppendV(out, fmt, ap);
}

bool AppendFormatV(std::string& out, const char* fmt, va_list ap) {
    return format_detail::AppendV(out, fmt, ap);
}

} // namespace platform::win32

using namespace platform::win32::format_detail;

int vswprintf_s(wchar_t* buf, size_t size, const wchar_t* fmt, va_list ap) {
    if (BadTarget(buf, size, fmt)) return -1;
    return SResult(VToBuffer(buf, size, fmt, ap), size);
}

int vsprintf_s(char* buf, size_t size, const char* fmt, va_list ap) {
    if (BadTarget(buf, size, fmt)) return -1;
    return SResult(VToBuffer(buf, size, fmt, ap), size);
}

int _vsnwprintf_s(wchar_t* buf, size_t size, size_t count, const wchar_t* fmt, va_list ap) {
    if (BadTarget(buf, size, fmt)) return -1;
    size_t cap = SnCap(size, count);
    return SnResult(VToBuffer(buf, cap, fmt, ap), cap);
}

int _vsnprintf_s(char* buf, size_t size, size_t count, const char* fmt, va_list ap) {
    if (BadTarget(buf, size, fmt)) return -1;
    size_t cap = SnCap(size, count);
    return SnResult(VToBuffer(buf, cap, fmt, ap), cap);
}

int _vscwprintf(const wchar_t* fmt, va_list ap) {
    ptrdiff_t n = VToBuffer(static_cast<wchar_t*>(nullptr), 0, fmt, ap);
    return n < 0 ? -1 : static_cast<int>(n);
}

int _vscprintf(const char* fmt, va_list ap) {
    ptrdiff_t n = VToBuffer(static_cast<char*>(nullptr), 0, fmt, ap);
    return n < 0 ? -1 : static_cast<int>(n);
}
