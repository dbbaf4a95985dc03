#include "draw_info_parse.h"

#include <algorithm>

#include "attribute_values.h"

namespace skinkit {
namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsPairSyntax(std::wstring_view text) {
    const size_t eq = text.find(L'=');
    if (eq == std::wstring_view::npos) return false;
    const std::wstring_view after = Trim(text.substr(eq + 1));
    return !after.empty() && (after.front() == L'\'' || after.front() == L'"');
}

void ApplyKey(std::wstring_view key, std::wstring_view value, DuiLib::TDrawInfo& info) {
    RECT rc;
    if (SameName(key, L"file") || SameName(key, L"res")) {
        info.sImageName = DuiLib::CDuiString(value);
    } else if (SameName(key, L"restype")) {
        info.sResType = DuiLib::CDuiString(value);
    } else if (SameName(key, L"dest")) {
        if (ParseRect(value, rc)) {
            info.rcDest = rc;
            info.bHasDest = true;
        }
    } else if (SameName(key, L"source")) {
        if (ParseRect(value, rc)) {
            info.rcSource = rc;
            info.bHasSource = true;
        }
    } else if (SameName(key, L"corner")) {
        if (ParseRect(value, rc)) info.rcCorner = rc;
    } else if (SameName(key, L"size")) {
        info.sSize = DuiLib::CDuiString(value);
    } else if (SameName(key, L"mask")) {
        info.dwMask = ParseColor(value);
    } else if (SameName(key, L"fade")) {
        info.uFade = static_cast<BYTE>(std::clamp(ParseInt(value), 0, 255));
    } else if (SameName(key, L"hole")) {
        info.bHole = ParseBool(value);
    } else if (SameName(key, L"xtiled")) {
        info.bTiledX = ParseBool(value);
    } else if (SameName(key, L"ytiled")) {
        info.bTiledY = ParseBool(value);
    }
}

} // namespace

void ApplyImageDescription(std::wstring_view text, DuiLib::TDrawInfo& info) {
    text = Trim(text);
    if (text.empty()) return;
    if (!IsPairSyntax(text)) {
        info.sImageName = DuiLib::CDuiString(text);
        return;
    }
    while (true) {
        text = Trim(text);
        if (text.empty()) return;
        const size_t eq = text.find(L'=');
        if (eq == std::wstring_view::npos) return;
        const std::wstring_view key = Trim(text.substr(0, eq));
        text = Trim(text.substr(eq + 1));
        if (text.empty() || (text.front() != L'\'' && text.front() != L'"')) return;
        const wchar_t quote = text.front();
        const size_t close = text.find(quote, 1);
        if (close == std::wstring_view::npos) return;
        ApplyKey(key, text.substr(1, close - 1), info);
        text.remove_prefix(close + 1);
    }
}

} // namespace skinkit
