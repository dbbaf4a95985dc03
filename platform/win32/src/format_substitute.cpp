// Language texts used as formats: only the placeholders the caller fills are touched.
#include "win32/format.h"

namespace platform::win32 {

void PlaceholderValue::AppendTo(std::wstring& out) const {
    if (!isNumber_) {
        out.append(text_);
        return;
    }
    wchar_t digits[24];
    size_t n = 0;
    uint64_t m = magnitude_;
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + m % 10);
        m /= 10;
    } while (m);
    if (negative_) out.push_back(L'-');
    while (n)
        out.push_back(digits[--n]);
}

std::wstring SubstitutePlaceholders(std::wstring_view text, std::initializer_list<PlaceholderValue> values) {
    std::wstring out;
    out.reserve(text.size() + 16 * values.size());
    auto next = values.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c != L'%' || i + 1 == text.size()) {
            out.push_back(c);
            continue;
        }
        wchar_t letter = text[i + 1];
        if (letter == L'%') {
            out.push_back(L'%');
            ++i;
        } else if ((letter == L's' || letter == L'd') && next != values.end()) {
            (next++)->AppendTo(out);
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace platform::win32
