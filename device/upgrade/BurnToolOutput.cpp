#include "upgrade/BurnToolOutput.h"

#include <cwctype>

namespace burntool {

bool Succeeded(const std::wstring& output) { return output.find(L"All images burn successfully") != std::wstring::npos; }

bool ReportsError(const std::wstring& output) { return output.find(L"Error") != std::wstring::npos; }

std::wstring ErrorDetail(const std::wstring& output) {
    static const std::wstring kStart = L"Error during download (";
    const size_t start = output.find(kStart);
    if (start == std::wstring::npos) return {};
    const size_t from = start + kStart.size();
    const size_t end = output.find(L')', from);
    if (end == std::wstring::npos) return {};
    return output.substr(from, end - from);
}

std::optional<int> Progress(const std::wstring& output) {
    const size_t last = output.rfind(L']');
    if (last == std::wstring::npos || last < 3) return std::nullopt;
    const std::wstring tail = output.substr(last - 3);
    const size_t open = tail.find(L']');
    const size_t close = tail.find(L"% ", open + 1);
    // A line the tool has not finished writing carries no progress yet.
    if (close == std::wstring::npos) return std::nullopt;
    std::wstring text = tail.substr(open + 1, close - open - 1);
    const size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(L' ') - first + 1);
    bool negative = false;
    size_t i = 0;
    if (text[0] == L'-' || text[0] == L'+') {
        negative = text[0] == L'-';
        i = 1;
    }
    if (i >= text.size() || !std::iswdigit(text[i])) return std::nullopt;
    long value = 0;
    for (; i < text.size() && std::iswdigit(text[i]) && value <= 1000; ++i)
        value = value * 10 + (text[i] - L'0');
    if (negative || value > 100) return std::nullopt;
    return int(value);
}

} // namespace burntool
