#include "html_text.h"

#include <cwctype>

#include "attribute_values.h"
#include "win32/text.h"

namespace skinkit {
namespace {

bool KindOfTag(std::wstring_view tag, HtmlSpan::Kind& kind) {
    if (SameName(tag, L"b")) kind = HtmlSpan::kBold;
    else if (SameName(tag, L"i")) kind = HtmlSpan::kItalic;
    else if (SameName(tag, L"u")) kind = HtmlSpan::kUnderline;
    else if (SameName(tag, L"c")) kind = HtmlSpan::kColor;
    else if (SameName(tag, L"f")) kind = HtmlSpan::kFont;
    else return false;
    return true;
}

DWORD ParseMarkupColor(std::wstring_view value) {
    while (!value.empty() && value.front() == L' ') value.remove_prefix(1);
    if (!value.empty() && value.front() == L'#') value.remove_prefix(1);
    size_t digits = 0;
    while (digits < value.size() && iswxdigit(static_cast<wint_t>(value[digits]))) ++digits;
    const DWORD color = ParseColor(value);
    return digits <= 6 ? (color | 0xFF000000u) : color;
}

} // namespace

HtmlText ParseHtmlText(std::wstring_view text) {
    HtmlText out;
    std::vector<size_t> open; // indexes into out.spans of spans not closed yet
    std::wstring plain;
    auto flush = [&out, &plain] {
        out.utf8 += platform::win32::WideToUtf8(plain);
        plain.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        const wchar_t c = text[i];
        const size_t close = c == L'<' ? text.find(L'>', i + 1) : std::wstring_view::npos;
        if (close == std::wstring_view::npos) {
            plain += c;
            ++i;
            continue;
        }
        std::wstring_view body = text.substr(i + 1, close - i - 1);
        i = close + 1;
        flush();
        const bool closing = !body.empty() && body.front() == L'/';
        if (closing) body.remove_prefix(1);
        const size_t blank = body.find(L' ');
        const std::wstring_view name = body.substr(0, blank);
        const std::wstring_view arg = blank == std::wstring_view::npos ? std::wstring_view() : body.substr(blank + 1);
        if (!closing && (SameName(name, L"n") || SameName(name, L"br"))) {
            out.utf8 += '\n';
            continue;
        }
        if (!closing && SameName(name, L"p")) {
            if (!out.utf8.empty() && out.utf8.back() != '\n') out.utf8 += '\n';
            continue;
        }
        HtmlSpan::Kind kind;
        if (!KindOfTag(name, kind)) continue;
        if (closing) {
            for (size_t k = open.size(); k-- > 0;) {
                if (out.spans[open[k]].kind == kind) {
                    out.spans[open[k]].end = out.utf8.size();
                    open.erase(open.begin() + static_cast<long>(k));
                    break;
                }
            }
            continue;
        }
        HtmlSpan span{kind, out.utf8.size(), std::string::npos, 0, -1};
        if (kind == HtmlSpan::kColor) span.color = ParseMarkupColor(arg);
        if (kind == HtmlSpan::kFont) span.font = ParseInt(arg);
        open.push_back(out.spans.size());
        out.spans.push_back(span);
    }
    flush();
    for (size_t k : open) out.spans[k].end = out.utf8.size();
    return out;
}

} // namespace skinkit
