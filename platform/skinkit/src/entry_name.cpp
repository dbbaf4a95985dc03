#include "entry_name.h"

#include "win32/text.h"

namespace skinkit {

std::string NormaliseEntryName(std::wstring_view name) {
    std::string utf8 = platform::win32::WideToUtf8(name);
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i <= utf8.size()) {
        size_t end = i;
        while (end < utf8.size() && utf8[end] != '/' && utf8[end] != '\\') ++end;
        const std::string_view segment(utf8.data() + i, end - i);
        if (!segment.empty() && segment != ".") {
            if (!out.empty()) out += '/';
            out += segment;
        }
        i = end + 1;
    }
    return out;
}

std::string FoldEntryName(std::string_view utf8) {
    std::wstring wide = platform::win32::Utf8ToWide(utf8);
    for (wchar_t& c : wide) c = platform::win32::ToUpperInvariant(c);
    return platform::win32::WideToUtf8(wide);
}

bool HasParentSegment(std::string_view normalised) {
    size_t i = 0;
    while (i <= normalised.size()) {
        size_t end = normalised.find('/', i);
        if (end == std::string_view::npos) end = normalised.size();
        if (normalised.substr(i, end - i) == "..") return true;
        i = end + 1;
    }
    return false;
}

} // namespace skinkit
