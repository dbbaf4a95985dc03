// The standard attributes every control understands.
#include <string_view>

#include "attribute_values.h"
#include "skinkit/control.h"
#include "win32/text.h"

namespace DuiLib {

using skinkit::ParseBool;
using skinkit::ParseColor;
using skinkit::ParseInt;
using skinkit::ParseLength;
using skinkit::SameName;

namespace {

// "auto" (any case) is -2, anything else a number.
int ParseExtent(std::wstring_view value) {
    while (!value.empty() && value.front() == L' ') value.remove_prefix(1);
    if (SameName(value, L"auto")) return -2;
    return ParseLength(value);
}

} // namespace

void CControlUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (!pstrName) return;
    const std::wstring_view name(pstrName);
    const std::wstring_view value(pstrValue ? pstrValue : L"");
    RECT rc{0, 0, 0, 0};
    SIZE sz{0, 0};
    if (SameName(name, L"name")) SetName(pstrValue);
    else if (SameName(name, L"text")) SetText(pstrValue);
    else if (SameName(name, L"tooltip")) SetToolTip(pstrValue);
    else if (SameName(name, L"userdata")) SetUserData(pstrValue);
    else if (SameName(name, L"tag")) SetTag(static_cast<UINT_PTR>(_wtoi64(pstrValue ? pstrValue : L"0")));
    else if (SameName(name, L"visible")) SetVisible(ParseBool(value));
    else if (SameName(name, L"enabled")) SetEnabled(ParseBool(value));
    else if (SameName(name, L"mouse")) SetMouseEnabled(ParseBool(value));
    else if (SameName(name, L"keyboard")) SetKeyboardEnabled(ParseBool(value));
    else if (SameName(name, L"float")) SetFloat(ParseBool(value));
    else if (SameName(name, L"pos")) {
        if (skinkit::ParseRect(value, rc)) SetFloatPos(rc);
    } else if (SameName(name, L"width")) SetFixedWidth(ParseExtent(value));
    else if (SameName(name, L"height")) SetFixedHeight(ParseExtent(value));
    else if (SameName(name, L"minwidth")) SetMinWidth(ParseLength(value));
    else if (SameName(name, L"maxwidth")) SetMaxWidth(ParseLength(value));
    else if (SameName(name, L"minheight")) SetMinHeight(ParseLength(value));
    else if (SameName(name, L"maxheight")) SetMaxHeight(ParseLength(value));
    else if (SameName(name, L"padding")) {
        if (skinkit::ParseRect(value, rc)) SetPadding(rc);
    } else if (SameName(name, L"bkcolor")) SetBkColor(ParseColor(value));
    else if (SameName(name, L"bkimage")) SetBkImage(pstrValue);
    else if (SameName(name, L"foreimage")) SetForeImage(pstrValue);
    else if (SameName(name, L"bordercolor")) SetBorderColor(ParseColor(value));
    else if (SameName(name, L"bordersize")) {
        if (value.find(L',') != std::wstring_view::npos) {
            if (skinkit::ParseRect(value, rc)) SetBorderSize(rc);
        } else {
            SetBorderSize(ParseLength(value));
        }
    } else if (SameName(name, L"borderround")) {
        if (skinkit::ParseSize(value, sz)) SetBorderRound(sz);
    } else if (SameName(name, L"borderstyle")) SetBorderStyle(ParseInt(value));
    else if (SameName(name, L"virtualwnd")) SetVirtualWnd(pstrValue);
    else if (SameName(name, L"resourcetext")) SetResourceText(ParseBool(value));
    else if (SameName(name, L"richevent")) m_bRichEvent = ParseBool(value);
    else if (SameName(name, L"menu")) m_bMenuUsed = ParseBool(value);
    else AddCustomAttribute(pstrName, pstrValue);
}

void CControlUI::ApplyAttributeList(LPCTSTR list) {
    if (!list) return;
    std::wstring_view text(list);
    auto skipBlanks = [&text] {
        while (!text.empty() && (text.front() == L' ' || text.front() == L'\t' || text.front() == L'\r' ||
                                 text.front() == L'\n'))
            text.remove_prefix(1);
    };
    while (true) {
        skipBlanks();
        const size_t eq = text.find(L'=');
        if (text.empty() || eq == std::wstring_view::npos) return;
        std::wstring name(text.substr(0, eq));
        while (!name.empty() && name.back() == L' ') name.pop_back();
        text.remove_prefix(eq + 1);
        skipBlanks();
        if (text.empty() || (text.front() != L'"' && text.front() != L'\'')) return;
        const wchar_t quote = text.front();
        const size_t close = text.find(quote, 1);
        if (close == std::wstring_view::npos) return;
        const std::wstring value(text.substr(1, close - 1));
        text.remove_prefix(close + 1);
        if (!name.empty()) SetAttribute(name.c_str(), value.c_str());
    }
}

} // namespace DuiLib
