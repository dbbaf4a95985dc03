#include "page_text.h"

#include <cwctype>

#include "attribute_values.h"

namespace skinkit {
namespace {

bool IsBlockTag(std::wstring_view name) {
    static const wchar_t* const kBlocks[] = {L"br", L"p", L"div", L"li", L"ul", L"ol", L"tr", L"table", L"h1",
                                             L"h2", L"h3", L"h4", L"h5", L"h6", L"hr", L"pre", L"blockquote",
                                             L"section", L"article", L"header", L"footer", L"dt", L"dd"};
    for (const wchar_t* block : kBlocks)
        if (SameName(name, block)) return true;
    return false;
}

// Content of these is not page text.
bool IsHiddenTag(std::wstring_view name) {
    return SameName(name, L"head") || SameName(name, L"script") || SameName(name, L"style") ||
           SameName(name, L"title");
}

// "&amp;" and friends at html[pos] (pos at '&'); appends the character and returns the length used,
// or 0 when it is no reference (the '&' is then text).
size_t DecodeReference(std::wstring_view html, size_t pos, std::wstring& out) {
    const size_t end = html.find(L';', pos);
    if (end == std::wstring_view::npos || end - pos > 10) return 0;
    const std::wstring_view ref = html.substr(pos + 1, end - pos - 1);
    static const struct {
        const wchar_t* name;
        wchar_t ch;
    } kNamed[] = {{L"amp", L'&'}, {L"lt", L'<'}, {L"gt", L'>'}, {L"quot", L'"'}, {L"apos", L'\''}, {L"nbsp", L' '}};
    for (const auto& named : kNamed) {
        if (ref == named.name) {
            out += named.ch;
            return end - pos + 1;
        }
    }
    if (ref.size() >= 2 && ref[0] == L'#') {
        const bool hex = ref[1] == L'x' || ref[1] == L'X';
        unsigned long value = 0;
        const std::wstring_view digits = ref.substr(hex ? 2 : 1);
        if (digits.empty()) return 0;
        for (wchar_t c : digits) {
            if (!(hex ? std::iswxdigit(c) : std::iswdigit(c))) return 0;
            value = value * (hex ? 16 : 10) + (std::iswdigit(c) ? c - L'0' : (std::towlower(c) - L'a' + 10));
            if (value > 0x10FFFF) return 0;
        }
        out += value == 0 ? L'\uFFFD' : static_cast<wchar_t>(value);
        return end - pos + 1;
    }
    return 0;
}

} // namespace

std::wstring HtmlToText(std::wstring_view html) {
    std::wstring out;
    bool pendingSpace = false;
    std::wstring hiddenUntil; // the closing tag that ends hidden content
    auto breakLine = [&out, &pendingSpace] {
        pendingSpace = false;
        if (!out.empty() && out.back() != L'\n') out += L'\n';
    };
    for (size_t i = 0; i < html.size();) {
        const wchar_t c = html[i];
        if (c == L'<') {
            const size_t close = html.find(L'>', i);
            if (close == std::wstring_view::npos) break;
            std::wstring_view tag = html.substr(i + 1, close - i - 1);
            i = close + 1;
            if (tag.starts_with(L"!--")) { // a comment may hold '>': skip to its end
                const size_t end = html.find(L"-->", close - tag.size() + 3);
                i = end == std::wstring_view::npos ? html.size() : end + 3;
                continue;
            }
            const bool closing = !tag.empty() && tag.front() == L'/';
            if (closing) tag.remove_prefix(1);
            size_t n = 0;
            while (n < tag.size() && (std::iswalnum(tag[n]))) ++n;
            const std::wstring_view name = tag.substr(0, n);
            if (!hiddenUntil.empty()) {
                if (closing && SameName(name, hiddenUntil)) hiddenUntil.clear();
                continue;
            }
            if (!closing && IsHiddenTag(name) && !tag.ends_with(L"/")) {
                hiddenUntil = std::wstring(name);
                continue;
            }
            if (IsBlockTag(name)) breakLine();
            continue;
        }
        if (!hiddenUntil.empty()) {
            ++i;
            continue;
        }
        if (std::iswspace(c)) {
            pendingSpace = !out.empty() && out.back() != L'\n';
            ++i;
            continue;
        }
        if (pendingSpace) out += L' ';
        pendingSpace = false;
        if (c == L'&') {
            if (const size_t used = DecodeReference(html, i, out)) {
                i += used;
                continue;
            }
        }
        out += c;
        ++i;
    }
    while (!out.empty() && (out.back() == L'\n' || out.back() == L' ')) out.pop_back();
    return out;
}

} // namespace skinkit
